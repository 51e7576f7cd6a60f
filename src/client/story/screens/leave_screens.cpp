/*
 * Covers the ways out of a story and the title script that frames the title screen. The chapter
 * overview asks by showing itself and checking each frame for an answer, which its buttons store
 * in Confirmed. The title screen plays the title script before it appears, and the exit button
 * plays that script's exit label, saves the global state, leaves the story and hides the title
 * screens. Objects that can vanish during a wait are checked or looked up again after it.
 */
#include "client/story/screens/leave_screens.h"

#include "client/shell/game_main.h"
#include "client/story/fablet_component.h"
#include "framework/fablet/script.h"
#include "framework/fablet/script_player.h"
#include "framework/fablet/state.h"
#include "runtime/core/console.h"
#include "runtime/reflect/reflect.h"
#include "runtime/scene/game_object.h"
#include "runtime/toolkit/controls/button.h"
#include "runtime/toolkit/text/text_mesh.h"

namespace GamePlay {

using namespace Runtime;
using Fablet::Engine;

namespace {

constexpr char kExitLabel[] = "OnExit";

// Does nothing when the game has no story component.
void LeaveStory() {
  if (GameMain::Fablet) GameMain::Fablet->OnLeave();
}

}  // namespace

// ---- The chapter overview ----

void ChapterOverviewUI::Awake() {
  CustomUI::Awake();
  // All three buttons are required because OnEnable, OnDisable and Ask use them without a check.
  RequireObjects({{"confirmButton", bool(confirmButton)},
                  {"cancelButton", bool(cancelButton)},
                  {"closeButton", bool(closeButton)}});
}

void ChapterOverviewUI::OnEnable() {
  CustomUI::OnEnable();
  // Confirm has two overloads, and the one without parameters is meant here. OnDisable must remove
  // exactly the pairs added here, or a button would call its handler twice after the screen is
  // enabled again.
  confirmButton->OnClick.Add({this, Overloaded<>(&ChapterOverviewUI::Confirm)});
  cancelButton->OnClick.Add({this, &ChapterOverviewUI::Cancel});
  closeButton->OnClick.Add({this, &ChapterOverviewUI::Cancel});
}

void ChapterOverviewUI::OnDisable() {
  CustomUI::OnDisable();
  confirmButton->OnClick.Remove({this, Overloaded<>(&ChapterOverviewUI::Confirm)});
  cancelButton->OnClick.Remove({this, &ChapterOverviewUI::Cancel});
  closeButton->OnClick.Remove({this, &ChapterOverviewUI::Cancel});
}

void ChapterOverviewUI::AddMessage(Fablet::LocalizableText title, Fablet::LocalizableText content) {
  m_Title.Release(this);
  m_Content.Release(this);
  m_Title = std::move(title);
  m_Content = std::move(content);
  if (m_TitleMessageText) m_TitleMessageText->SetText(m_Title.ToString());
  if (m_ContentMessageText) m_ContentMessageText->SetText(m_Content.ToString());
}

Task<bool> ChapterOverviewUI::Confirm(Fablet::LocalizableText message) { return Ask(this, std::move(message), false); }

Task<> ChapterOverviewUI::Notify(Fablet::LocalizableText message) {
  const Task<bool> asked = Ask(this, std::move(message), true);
  // Turns the yes-or-no task into one without a value: the answer is dropped, but Result throws if
  // the question failed, and that error is passed on to the caller.
  const Task<>::Source done;
  asked.Then([asked, done] {
    try {
      asked.Result();
      done.Complete();
    } catch (const std::exception&) {
      done.Fail(std::current_exception());
    }
  });
  return done.GetTask();
}

Task<bool> ChapterOverviewUI::Ask(Handle<ChapterOverviewUI> self, Fablet::LocalizableText message, bool notice) {
  // A request made while the screen is up leaves the shown message alone and returns false, which
  // the caller cannot tell from a cancel.
  if (self->IsVisible()) co_return false;
  // A question offers confirm and cancel, a notice only the close button, which counts as a
  // cancel.
  self->confirmButton->GetGameObject()->SetActive(!notice);
  self->cancelButton->GetGameObject()->SetActive(!notice);
  self->closeButton->GetGameObject()->SetActive(notice);
  self->SetMessage(message);
  self->Show();
  while (self && !self->Confirmed) co_await Wait::EndOfFrame();
  // The screen was destroyed while it waited, which counts as a no.
  if (!self) co_return false;
  // Reads the answer and clears it in one step; an answer left behind would end the next question
  // as soon as it was shown.
  const bool answer = *std::exchange(self->Confirmed, std::nullopt);
  self->Hide();
  co_return answer;
}

void ChapterOverviewUI::Confirm() {
  // A click on a hidden screen must not store an answer, since the next question would take it for
  // its own.
  if (!IsVisible()) return;
  Confirmed = true;
  // The story is left within the click, while Ask sees the answer only at its next check, so the
  // screen may be gone by then.
  LeaveStory();
}

void ChapterOverviewUI::Cancel() {
  if (IsVisible()) Confirmed = false;
}

void ChapterOverviewUI::HandleVisibilityChanged(bool visible) {
  // The script player is set to wait for input for as long as the overview is up.
  if (const auto player = Engine::GetService<Fablet::ScriptPlayer>()) player->SetWaitingForInput(visible);
}

// ---- The title screen ----

void ZuviCustomQuitUI::Awake() {
  CustomUI::Awake();
  if (Engine::HasConfig()) titleScriptPath = Engine::Config().titleScript;
}

Task<> ZuviCustomQuitUI::ChangeVisibility(bool visible, std::optional<float> duration, Fablet::AsyncToken token) {
  // Hiding never plays the script, and without a title script the screen is shown directly.
  if (!visible || titleScriptPath.empty()) return CustomUI::ChangeVisibility(visible, duration, token);
  return ShowAfterTitle(this, duration, token);
}

Task<> ZuviCustomQuitUI::ShowAfterTitle(Handle<ZuviCustomQuitUI> self, std::optional<float> duration,
                                        Fablet::AsyncToken token) {
  {
    // Input is blocked only while the script plays: the scope ends before the screen is shown, and
    // also when the script throws.
    const Fablet::InteractionBlocker blocker;
    co_await PlayTitleScript(token);
  }
  if (self) co_await self->CustomUI::ChangeVisibility(true, duration, token);
}

Task<> ZuviCustomQuitUI::PlayTitleScript(Fablet::AsyncToken token) {
  while (Engine::Initializing()) co_await Wait::EndOfFrame();
  if (!Engine::HasConfig() || Engine::Config().titleScript.empty()) co_return;
  auto& player = Engine::GetServiceOrErr<Fablet::ScriptPlayer>();
  co_await player.LoadAndPlay(Engine::Config().titleScript);
  // A cancellation throws out of ShowAfterTitle as well, so the screen is not shown.
  token.ThrowIfCanceled();
  while (true) {
    // The player is looked up each frame because it may go away during the wait; having none ends
    // the wait like a finished script.
    const auto playing = Engine::GetService<Fablet::ScriptPlayer>();
    if (!playing || !playing->IsPlaying()) break;
    co_await Wait::EndOfFrame();
  }
  token.ThrowIfCanceled();
}

void TitleZuviExitButton::OnButtonClick() {
  const Task<> exit = Exit();
  // A click handler cannot await, so a failed exit is reported from this continuation.
  exit.Then([exit] {
    try {
      exit.Result();
    } catch (const std::exception& error) {
      Console::Exception(error);
    }
  });
  exit.KeepQuiet();
}

Task<> TitleZuviExitButton::Exit() {
  // Holds input back until the whole exit is done, so a second click cannot start another one.
  const Fablet::InteractionBlocker blocker;
  co_await PlayTitleExit();
  // The save is awaited before the story is left; if it throws, the story is not left and the
  // title screens stay.
  co_await Engine::GetServiceOrErr<Fablet::StateManager>().SaveGlobalAsync();
  LeaveStory();
  // Leaving may have taken the manager away, so unlike the services above it is allowed to be
  // absent.
  if (const auto ui = Engine::GetService<Fablet::UIManager>()) {
    for (const auto& screen : ui->UIs()) {
      if (screen && dynamic_cast<Fablet::ITitleUI*>(screen.Get())) screen->Hide();
    }
  }
}

Task<> TitleZuviExitButton::PlayTitleExit() {
  if (!Engine::HasConfig() || Engine::Config().titleScript.empty()) co_return;
  const std::string path = Engine::Config().titleScript;
  const auto script = co_await Engine::GetServiceOrErr<Fablet::ScriptManager>().LoadScriptAsync(path);
  // A title script without this label has no farewell to play, and the exit simply goes on.
  if (!script->HasLabel(kExitLabel)) co_return;
  auto& player = Engine::GetServiceOrErr<Fablet::ScriptPlayer>();
  // The player is reset before it starts at the label, as it may still be busy with the title
  // script.
  player.ResetService();
  co_await player.LoadAndPlayAtLabel(path, kExitLabel);
  while (true) {
    const auto playing = Engine::GetService<Fablet::ScriptPlayer>();
    if (!playing || !playing->IsPlaying()) break;
    co_await Wait::NextFrame();
  }
}

REFLECT(ChapterOverviewUI, type) {
  type.Saved("m_TitleMessageText", &ChapterOverviewUI::m_TitleMessageText);
  type.Saved("m_ContentMessageText", &ChapterOverviewUI::m_ContentMessageText);
  type.Saved("confirmButton", &ChapterOverviewUI::confirmButton);
  type.Saved("cancelButton", &ChapterOverviewUI::cancelButton);
  type.Saved("closeButton", &ChapterOverviewUI::closeButton);
  type.Method("Confirm", Overloaded<>(&ChapterOverviewUI::Confirm));
  type.Method("Cancel", &ChapterOverviewUI::Cancel);
}

REFLECT(ZuviCustomQuitUI, type) {}
REFLECT(TitleZuviExitButton, type) {}

}  // namespace GamePlay
