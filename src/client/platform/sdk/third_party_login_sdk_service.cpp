/*
 * Carries redirect links from the application to the login script and the outcome of a sign-in
 * back to whoever set the completion callback. Links arrive by the deepLink event or as the launch
 * link, and both ways meet in ForwardOAuthDeepLinkToLua. There the link is masked for the log,
 * concealed, put into a Lua global and picked up by a fixed chunk. Outcomes, from the script or
 * from the Apple methods, end in Succeed or Fail, which build the result record.
 */
#include "client/platform/sdk/third_party_login_sdk_service.h"

#include "client/scripting/lua_component.h"
#include "client/shell/game_main.h"
#include "framework/base/log.h"
#include "runtime/core/secrets.h"
#include "runtime/reflect/reflect.h"
#include "runtime/scene/application.h"

namespace Engine {

using namespace Runtime;
using GamePlay::GameMain;
namespace Log = Framework::Log;

namespace {

constexpr int AppleProvider = static_cast<int>(ThirdPartyLoginProvider::Apple);
constexpr size_t LongestLoggedUrl = 160;

// Anyone can send a link, so it travels in a global and is never part of the code.
constexpr char UrlGlobal[] = "__zuvi_oauth_url";
// Clears the global before it loads the module, so the link does not linger there when loading or
// handling fails. A module without onDeepLink ignores the link.
constexpr char HandOverChunk[] =
    "local u = __zuvi_oauth_url __zuvi_oauth_url = nil local M = require('Login.ThirdPartyLogin') "
    "if M and M.onDeepLink then M.onDeepLink(u) end";

}  // namespace

Task<> ThirdPartyLoginSDKService::InitAsync() {
  // Both SDKComponent and scripts can call this, and the exchange lets only the first call
  // subscribe. OnDestroy does not reset the flag.
  if (!std::exchange(m_Inited, true)) {
    // weak_from_this is empty unless a shared_ptr owns the object, as the one made in
    // SDKComponent::Register does.
    Application::On().deepLink.Add({weak_from_this(), &ThirdPartyLoginSDKService::OnDeepLinkActivated});
  }
  return Task<>::Completed();
}

void ThirdPartyLoginSDKService::OnDestroy() {
  Application::On().deepLink.Remove({weak_from_this(), &ThirdPartyLoginSDKService::OnDeepLinkActivated});
}

void ThirdPartyLoginSDKService::NotifyOAuthCompleteFromLua(int provider, bool success, const std::string& idToken,
                                                           const std::string& errorCode,
                                                           const std::string& errorMessage) const {
  // A success drops the error texts, and a failure drops the token. The provider number is passed
  // on as it came, even if the enum has no such entry.
  if (success) return Succeed(provider, idToken);
  Log::Error("{} OAuth fail provider={} code={} msg={}", LOG_TAG,
             EnumName(static_cast<ThirdPartyLoginProvider>(provider)), errorCode, errorMessage);
  Fail(provider, errorCode, errorMessage);
}

void ThirdPartyLoginSDKService::StartAppleWebOAuth() const {
  Log::Warning("{} StartAppleWebOAuth skip (not iOS device build)", AppleAuthLogTag);
  // The caller hears of the refusal through the completion callback, like any other failed
  // sign-in.
  FailApple("UNSUPPORTED_ENV", "Apple Sign-In is only supported on iOS devices");
}

void ThirdPartyLoginSDKService::FailApple(const std::string& errorCode, const std::string& errorMessage) const {
  Log::Error("{} FailApple code={} msg={} hasOnComplete={}", AppleAuthLogTag, errorCode, errorMessage, HasOnComplete());
  Fail(AppleProvider, errorCode, errorMessage);
}

void ThirdPartyLoginSDKService::SuccessApple(const std::string& identityToken) const {
  // Only the token's length goes into the log, never the token itself.
  Log::Info("{} SuccessApple tokenLen={} hasOnComplete={}", AppleAuthLogTag, Utf16Length(identityToken),
            HasOnComplete());
  Succeed(AppleProvider, identityToken);
}

void ThirdPartyLoginSDKService::Succeed(int provider, const std::string& idToken) const {
  // The values follow the order of the struct's fields. The last three have the same type, so the
  // compiler would not notice a swap.
  m_OnComplete(std::make_shared<ThirdPartyLoginResult>(true, provider, std::nullopt, std::nullopt, idToken));
}

void ThirdPartyLoginSDKService::Fail(int provider, const std::string& errorCode,
                                     const std::string& errorMessage) const {
  m_OnComplete(std::make_shared<ThirdPartyLoginResult>(false, provider, errorCode, errorMessage, std::nullopt));
}

void ThirdPartyLoginSDKService::ForwardOAuthDeepLinkToLua(const std::string& url) {
  // Lets TryForwardLaunchDeepLink pass the launch link on without asking whether there was one.
  if (url.empty()) return;
  const std::string masked = MaskOAuthUrlForLog(url);
  if (!GameMain::Lua || !GameMain::Lua->IsLuaEnvReady()) {
    return Log::Warning("{} Lua not ready, skip deep link. {}", LOG_TAG, masked);
  }
  Log::Info("{} ForwardOAuthDeepLinkToLua -> Lua {}", LOG_TAG, masked);
  const auto environment = GameMain::Lua->GetLuaEnv();
  if (!environment) return Log::Warning("{} GetLuaEnv returned null, skip deep link. {}", LOG_TAG, masked);
  // A script may well quote the link, in an error or a log line, now or when its token request has failed.
  Secrets::Conceal(url, masked);
  // An error in the script ends here as a log line and does not reach the event or the routine
  // that brought the link.
  try {
    environment->Globals().Set(UrlGlobal, url);
    environment->DoString(HandOverChunk, "oauth_deeplink");
  } catch (const std::exception& error) {
    Log::Error("{} ForwardOAuthDeepLinkToLua failed: {}", LOG_TAG, error.what());
  }
}

void ThirdPartyLoginSDKService::TryForwardLaunchDeepLink() { ForwardOAuthDeepLinkToLua(Application::LaunchUrl()); }

// Keeps the text up to and including the first '?' or '#', and gives the length of the rest with
// that mark counted: "cb?code=abc" becomes "cb?<query len=9>".
std::string ThirdPartyLoginSDKService::MaskOAuthUrlForLog(std::string_view url) {
  if (const size_t mark = url.find_first_of("?#"); mark != url.npos) {
    return fmt::format("{}<query len={}>", url.substr(0, mark + 1), Utf16Length(url.substr(mark)));
  }
  // Without a query the limit counts UTF-16 units: 160 pass unchanged, while 161 are cut to 160
  // and "..." is added.
  const std::u16string units = ToUtf16(url);
  return units.size() <= LongestLoggedUrl ? std::string(url) : FromUtf16(units.substr(0, LongestLoggedUrl)) + "...";
}

REFLECT_OPEN_ENUM(ThirdPartyLoginProvider, Unknown, Google, X, Apple)

REFLECT(ThirdPartyLoginResult, type) {
  type.Constructor<>();
  type.Field("Success", &ThirdPartyLoginResult::Success);
  type.Field("Provider", &ThirdPartyLoginResult::Provider);
  type.Field("ErrorCode", &ThirdPartyLoginResult::ErrorCode);
  type.Field("ErrorMessage", &ThirdPartyLoginResult::ErrorMessage);
  type.Field("IdToken", &ThirdPartyLoginResult::IdToken);
}

REFLECT(ThirdPartyLoginSDKService, type) {
  using Self = ThirdPartyLoginSDKService;
  // The task is already complete when InitAsync returns, so dropping it loses nothing.
  type.Method("InitAsync", [](Self& self) { self.InitAsync(); });
  type.Method("CreatePkceState", &Self::CreatePkceState);
  type.Method("CreatePkceVerifier", &Self::CreatePkceVerifier);
  type.Method("CreatePkceChallengeS256", &Self::CreatePkceChallengeS256);
  type.Method("SetCompleteCallback", &Self::SetCompleteCallback);
  // The defaults cover the token and both error texts, so a script may report with the provider
  // and the success alone.
  type.Method("NotifyOAuthCompleteFromLua", &Self::NotifyOAuthCompleteFromLua, Defaults("", "", ""));
  type.Method("IsAppleLoginAvailable", &Self::IsAppleLoginAvailable);
  type.Method("StartAppleWebOAuth", &Self::StartAppleWebOAuth);
}

}  // namespace Engine
