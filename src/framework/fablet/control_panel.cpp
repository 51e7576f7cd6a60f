/*
 * Connects the buttons of the reader's control panel to actions on the story. One table pairs each
 * button with its handler, and the panel adds those handlers when it wakes and removes them when
 * it is destroyed. The handlers look up the script player and the UI manager at each click and do
 * nothing when the one they need is absent. Hiding the story's UIs and tapping the story work as a
 * pair: the panel remembers what it hid, and the next tap brings it back instead of advancing the
 * story.
 */
#include "framework/fablet/control_panel.h"

#include "framework/fablet/printers.h"
#include "framework/fablet/script_player.h"
#include "runtime/reflect/reflect.h"
#include "runtime/scene/game_object.h"
#include "runtime/toolkit/controls/button.h"

namespace Fablet {

using namespace Runtime;

// Awake and OnDestroy both walk this table, so what is added is also what is removed. A new button
// needs an entry here and a Saved line in the reflection below.
const std::vector<ControlPanelUI::Binding>& ControlPanelUI::Bindings() {
  static const std::vector<Binding> kBindings = {{&ControlPanelUI::m_LogButton, &ControlPanelUI::ToggleLog},
                                                 {&ControlPanelUI::m_HideButton, &ControlPanelUI::HideStoryUIs},
                                                 {&ControlPanelUI::m_SpeedButton, &ControlPanelUI::ToggleSpeed},
                                                 {&ControlPanelUI::m_AutoButton, &ControlPanelUI::ToggleAutoPlay},
                                                 {&ControlPanelUI::m_SkipButton, &ControlPanelUI::ToggleSkip},
                                                 {&ControlPanelUI::m_SkipContentButton, &ControlPanelUI::SkipContent},
                                                 {&ControlPanelUI::m_MenuButton, &ControlPanelUI::ToggleMenu}};
  return kBindings;
}

void ControlPanelUI::Awake() {
  CustomUI::Awake();
  for (const auto& [button, click] : Bindings()) {
    // A button that the layout leaves unset is passed over, so a panel may have fewer controls.
    if (this->*button) (this->*button)->OnClick.Add({this, click});
  }
  CloseMenu();
}

void ControlPanelUI::OnDestroy() {
  for (const auto& [button, click] : Bindings()) {
    // Removal goes by the same pair of panel and method that Awake added, so no button is left
    // calling a destroyed panel.
    if (this->*button) (this->*button)->OnClick.Remove({this, click});
  }
  CustomUI::OnDestroy();
}

void ControlPanelUI::Report(const std::string& key) {
  if (const auto player = Engine::GetService<ScriptPlayer>()) player->OnStoryClicked.RaiseGuarded(key);
}

void ControlPanelUI::ToggleLog() {
  const auto ui = Engine::GetService<UIManager>();
  const auto backlog = ui ? ui->GetUI<BacklogUI>() : nullptr;
  if (!backlog) return;
  // Opening and closing both report the same key, "log", so a listener cannot tell them apart by
  // it.
  backlog->IsVisible() ? backlog->Hide() : backlog->Show();
  Report("log");
}

void ControlPanelUI::HideStoryUIs() {
  const auto ui = Engine::GetService<UIManager>();
  if (!ui) return;
  for (const auto& story : ui->UIs()) {
    // Only printers and this panel are hidden, and only those now visible are remembered, so a
    // printer that was already hidden does not appear on restoring. The panel hides itself too,
    // which is why the way back is a tap on the story.
    if (story && story->IsVisible() && (story.As<TextPrinterPanel>() || story == Handle<CustomUI>(this))) {
      m_Hidden.push_back(story);
      story->Hide();
    }
  }
  Report("hide");
}

bool ControlPanelUI::RestoreStoryUIs() {
  if (m_Hidden.empty()) return false;
  // The list is emptied before anything is shown, so the next tap finds nothing to restore and
  // returns false. A UI destroyed in the meantime is skipped.
  for (const auto& story : std::exchange(m_Hidden, {})) {
    if (story) story->Show();
  }
  return true;
}

void ControlPanelUI::ToggleSpeed() {
  // The current time scale decides the direction: 1 is below 2, so it becomes 2 and reports
  // "speed_on"; 2 is not, so it returns to 1 and reports "speed_off". The player gets the same
  // speed, which PrintText divides its reveal delay by.
  const bool fast = Engine::Time().TimeScale() < kFastSpeed;
  const float speed = fast ? kFastSpeed : 1;
  Engine::Time().SetTimeScale(speed);
  if (const auto player = Engine::GetService<ScriptPlayer>()) player->SetPlaySpeed(speed);
  Report(fast ? "speed_on" : "speed_off");
}

void ControlPanelUI::ToggleAutoPlay() {
  const auto player = Engine::GetService<ScriptPlayer>();
  if (!player) return;
  player->SetAutoPlayEnabled(!player->AutoPlayActive());
  // The state is read back after the change, so the key tells what the player took on, not what
  // was asked for.
  Report(player->AutoPlayActive() ? "auto_on" : "auto_off");
}

void ControlPanelUI::ToggleSkip() {
  const auto player = Engine::GetService<ScriptPlayer>();
  if (!player) return;
  player->SetSkipEnabled(!player->SkipActive());
  // Raised only when skipping is on after the click; turning it off raises nothing.
  if (player->SkipActive()) player->OnSkipClicked.RaiseGuarded();
}

void ControlPanelUI::SkipContent() {
  const auto ui = Engine::GetService<UIManager>();
  if (!ui) return;
  for (const auto& story : ui->UIs()) {
    // The overview is found by its interface, whatever UI class implements it, and only the first
    // one is asked. The answer is not read here, so acting on it is left to the overview itself.
    if (auto* overview = dynamic_cast<IChapterOverviewUI*>(story.Get())) {
      overview->Confirm({}).KeepQuiet();
      return;
    }
  }
}

void ControlPanelUI::ToggleMenu() {
  if (m_Menu) m_Menu->SetActive(!m_Menu->IsActiveSelf());
}

void ControlPanelUI::CloseMenu() {
  if (m_Menu) m_Menu->SetActive(false);
}

void StoryInput::OnPointerClick(PointerEventData&) {
  const auto ui = Engine::GetService<UIManager>();
  const auto panel = ui ? ui->GetUI<ControlPanelUI>() : nullptr;
  // A tap that brings the UIs back is used up by that; otherwise the reader would also move past a
  // line they had hidden.
  if (panel && panel->RestoreStoryUIs()) return;
  if (const auto player = Engine::GetService<ScriptPlayer>()) player->Continue();
}

// The list of hidden UIs is not saved with the panel, as it matters only while the story runs.
REFLECT(ControlPanelUI, type) {
  type.Saved("m_LogButton", &ControlPanelUI::m_LogButton);
  type.Saved("m_HideButton", &ControlPanelUI::m_HideButton);
  type.Saved("m_SpeedButton", &ControlPanelUI::m_SpeedButton);
  type.Saved("m_AutoButton", &ControlPanelUI::m_AutoButton);
  type.Saved("m_SkipButton", &ControlPanelUI::m_SkipButton);
  type.Saved("m_SkipContentButton", &ControlPanelUI::m_SkipContentButton);
  type.Saved("m_MenuButton", &ControlPanelUI::m_MenuButton);
  type.Saved("m_Menu", &ControlPanelUI::m_Menu);
  type.Method("ToggleLog", &ControlPanelUI::ToggleLog);
  type.Method("HideStoryUIs", &ControlPanelUI::HideStoryUIs);
  type.Method("ToggleSpeed", &ControlPanelUI::ToggleSpeed);
  type.Method("ToggleAutoPlay", &ControlPanelUI::ToggleAutoPlay);
  type.Method("ToggleSkip", &ControlPanelUI::ToggleSkip);
  type.Method("SkipContent", &ControlPanelUI::SkipContent);
  type.Method("CloseMenu", &ControlPanelUI::CloseMenu);
}

REFLECT(StoryInput, type) {}

}  // namespace Fablet
