/*
 * Keeps one cached line of text describing the client and rebuilds it lazily. Bootstrap hooks
 * Invalidate to language changes and registers GetValue as the provider of a default HTTP header.
 * Invalidate only marks the cache, and the next GetValue does the rebuilding.
 */
#include "client/net/client_context_provider.h"

#include <ctime>

#include "client/net/http/http_headers.h"
#include "client/platform/platform_component.h"
#include "client/services/localisation/loc.h"
#include "client/shell/game_main.h"
#include "client/shell/global_data_component.h"
#include "framework/base/log.h"
#include "runtime/core/scoped.h"
#include "runtime/reflect/type.h"

namespace GamePlay::ClientContextProvider {

using namespace Runtime;

namespace {

struct Cache {
  std::string value;
  bool dirty = true;
};

// Without daylight saving.
long StandardHoursEastOfUtc() {
  tzset();
  // `timezone` counts seconds west of UTC, hence the minus. UTC+8 holds -28800 and gives 8;
  // UTC+5:30 holds -19800 and gives 5, as the division drops the half hour.
  return -timezone / 3600;
}

void TryRefresh(Cache& cache) {
  // Returning here leaves the cache dirty, so the next GetValue tries again.
  if (!GameMain::Platform || !GameMain::GlobalData) return;
  try {
    cache.value = fmt::format("Language: {}, TimeZone: {}, Version: {}.{}, Platform: {}",
                              EnumName(Engine::Loc::Instance()->CurrentLang), StandardHoursEastOfUtc(),
                              GameMain::AppFullVersion(), GameMain::GlobalData->ServerVersionInfo->VersionCode,
                              GameMain::Platform->GetName());
    // Cleared only once the whole text is built. If a part throws, the former text stays in use
    // and the next call retries.
    cache.dirty = false;
  } catch (const std::exception& error) {
    Framework::Log::Warning("ClientContextProvider refresh failed: {}", error.what());
  }
}

const bool kBootstrapped = (Bootstrap(), true);

}  // namespace

void Bootstrap() {
  // Removing first keeps a repeated Bootstrap from registering the handler twice.
  Engine::Loc::OnLanguageChanged().Remove(&Invalidate);
  Engine::Loc::OnLanguageChanged().Add(&Invalidate);
  HttpHeaders::SetDefault(HttpHeaderKey, HttpHeaders::Provider(&GetValue));
}

const std::string& GetValue() {
  // The reference answered is to the cache's own string, so a later refresh changes the text under
  // whoever still holds it.
  auto& cache = Immortal<Cache>();
  if (cache.dirty) TryRefresh(cache);
  return cache.value;
}

void Invalidate() { Immortal<Cache>().dirty = true; }

}  // namespace GamePlay::ClientContextProvider
