/*
 * Fills the framework's string table with one language at a time and reports the outcome to
 * whoever asked. Each Load gets a number that travels with the read as its user data, and the
 * events bring it back to Finish, which ignores all but the latest.
 */
#include "client/services/localisation/localizer.h"

#include "client/shell/game_main.h"
#include "framework/events/event_component.h"
#include "runtime/core/console.h"

namespace Engine {

using namespace Runtime;
using GamePlay::GameMain;

bool Localizer::HasValue(const std::string& key) const {
  return GameMain::Localization && GameMain::Localization->HasRawString(key);
}

std::string Localizer::GetValue(const std::string& key) const {
  return GameMain::Localization ? GameMain::Localization->GetRawString(key) : "";
}

void Localizer::Load(const std::string& langAsset, Callback<void(bool)> completeCallback) {
  if (!GameMain::Localization) return completeCallback(false);
  const auto self = shared_from_this();
  // Checking the success handler is enough, since both are subscribed together.
  if (!GameMain::Event->Check(self, &Localizer::OnLoadDictionarySuccess)) {
    GameMain::Event->Subscribe(self, &Localizer::OnLoadDictionarySuccess);
    GameMain::Event->Subscribe(self, &Localizer::OnLoadDictionaryFailure);
  }
  m_CompleteCallbacks.push_back(std::move(completeCallback));
  GameMain::Localization->DropPendingReads();
  // Emptied before the read, so that no text of the previous language remains among the new ones.
  GameMain::Localization->RemoveAllRawStrings();
  GameMain::Localization->ReadData("Assets/Main/Lang/" + langAsset + ".json", ++m_LatestLoad);
}

void Localizer::Finish(const Value& load, bool succeeded) {
  // The event of a superseded load may have been queued already.
  if (load != Value(m_LatestLoad)) return;
  // If load 2 starts before load 1 has ended, the event of 1 is dropped and that of 2 answers both
  // callbacks. The list is taken out first, so a callback that calls Load adds to a fresh list.
  for (const auto& callback : std::exchange(m_CompleteCallbacks, {})) Guarded([&] { callback(succeeded); });
}

}  // namespace Engine
