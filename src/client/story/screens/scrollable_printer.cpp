/*
 * Prints a story's messages as a scrolling log and works out when the played script has shown its
 * last line. The player's play event sets how many reveals to expect and zeroes the count; each
 * finished reveal adds one, and on reaching the expected number a routine fades in the overlay and
 * then brings up the close button. The counters belong to the script and not to the panel's
 * visibility, so disabling and enabling the printer does not restart them. Close and skip share
 * one dialog, and accepting it jumps to the label set through SetJumpLabel.
 */
#include "client/story/screens/scrollable_printer.h"

#include <algorithm>

#include "client/services/localisation/loc.h"
#include "client/shell/builtin/ui_dialog.h"
#include "client/ui/framework/widgets/ui_icon.h"
#include "client/ui/framework/widgets/ui_text.h"
#include "framework/fablet/print_text.h"
#include "framework/fablet/script.h"
#include "framework/fablet/script_player.h"
#include "framework/fablet/variables.h"
#include "runtime/reflect/reflect.h"
#include "runtime/scene/game_object.h"
#include "runtime/scene/rect_transform.h"
#include "runtime/scene/time.h"
#include "runtime/toolkit/canvas/canvas_group.h"
#include "runtime/toolkit/controls/button.h"
#include "runtime/toolkit/controls/scroll_rect.h"
#include "runtime/toolkit/graphics/image.h"
#include "runtime/toolkit/layout/layout.h"
#include "runtime/toolkit/text/text_mesh.h"

namespace GamePlay {

using namespace Runtime;
using Fablet::Engine;

namespace {

// Looked up afresh at each use. It can come back null, so callers test it first.
std::shared_ptr<Fablet::ScriptPlayer> Player() { return Engine::GetService<Fablet::ScriptPlayer>(); }

}  // namespace

void ScrollablePrinter::Awake() {
  TextPrinterPanel::Awake();
  DisableRaycastTargets();
  if (m_AutoButton) m_AutoButton->OnClick.Add({this, &ScrollablePrinter::ToggleAutoPlay});
  if (m_CloseButton) m_CloseButton->OnClick.Add({this, &ScrollablePrinter::OnClose});
  if (m_SkipButton) m_SkipButton->OnClick.Add({this, &ScrollablePrinter::OnSkip});
}

// Close and skip differ only in the question they ask; both answers arrive at OnDialogClosed.
void ScrollablePrinter::OnClose() { ShowDialog(::Engine::Loc::GetString("tip_story_clear")); }
void ScrollablePrinter::OnSkip() { ShowDialog(::Engine::Loc::GetString("tip_story_end")); }

// Only the buttons and the scroll view take pointers; the story's tap goes through the rest.
void ScrollablePrinter::DisableRaycastTargets() {
  if (const auto text = RevealableText()) {
    if (const auto image = text->GetGameObject()->GetComponent<Image>()) image->SetRaycastTarget(false);
  }
  for (const auto& image : GetGameObject()->GetComponentsInChildren<Image>(true)) {
    const auto object = image->GetGameObject();
    // The test looks at the image's own object, not its parents: a button's own background keeps
    // taking pointers, while an icon nested under it stops.
    if (!object->GetComponent<Button>() && !object->GetComponent<ScrollRect>()) image->SetRaycastTarget(false);
  }
}

void ScrollablePrinter::OnEnable() {
  TextPrinterPanel::OnEnable();
  if (const auto player = Player()) {
    const Callback<void(std::shared_ptr<Fablet::Script>)> handler{this, &ScrollablePrinter::HandleScriptPlay};
    // Removing before adding leaves a single subscription. With two, each play event would run the
    // handler twice.
    player->OnPlay.Remove(handler);
    player->OnPlay.Add(handler);
    // Catches up with a script that began while the printer was disabled. The same path means the
    // counts still hold: after 2 of 3 lines, disabling and enabling must leave the count at 2, or
    // the end would not be reached.
    if (player->PlayedScript() && player->PlayedScript()->Path() != m_CurrentScriptPath) {
      HandleScriptPlay(player->PlayedScript());
    }
    // The player holds the real auto-play state, which may have changed while this printer was
    // disabled.
    m_IsAutoPlayActive = player->AutoPlayActive();
  }
  UpdateAutoButtonState();
  LoadCharacterInfo();
}

void ScrollablePrinter::OnDisable() {
  TextPrinterPanel::OnDisable();
  if (const auto player = Player()) player->OnPlay.Remove({this, &ScrollablePrinter::HandleScriptPlay});
}

// A null script gives an empty path and an expected count of 0, and with 0 CountReveal does not
// start the ending.
void ScrollablePrinter::HandleScriptPlay(std::shared_ptr<Fablet::Script> script) {
  m_CurrentScriptPath = script ? script->Path() : std::string();
  m_CurrentScriptRevealCalls = 0;
  m_CurrentScriptExpectedRevealCalls = CountExpectedRevealCalls(script);
  m_ScriptTextFinishedInvoked = false;
}

// Counts commands by type, so classes derived from PrintText count too and null entries are passed
// over. A playlist of five commands, two of them PrintText, gives 2.
int ScrollablePrinter::CountExpectedRevealCalls(const std::shared_ptr<Fablet::Script>& script) {
  if (!script) return 0;
  return static_cast<int>(std::ranges::count_if(script->Playlist(), [](const auto& command) {
    return command && dynamic_cast<const Fablet::PrintText*>(command.get());
  }));
}

void ScrollablePrinter::AddMessage(Fablet::PrintedMessage message) {
  TextPrinterPanel::AddMessage(std::move(message));
  if (!m_ScrollView) return;
  // The scroll position is a fraction of the content's height, so the layout must take in the new
  // message before the view is moved; otherwise 0, the bottom, would be that of the old height.
  if (const auto content = m_ScrollView->Content()) Layout::RebuildNow(*content);
  m_ScrollView->SetVerticalNormalizedPosition(0);
}

// A multiplier of 2 turns a delay of 0.1 into 0.05, and 0.5 turns it into 0.2.
Task<> ScrollablePrinter::RevealMessages(float delay, Fablet::AsyncToken token) {
  const bool adjusted = m_SpeedMultiplier > 0 && m_SpeedMultiplier != 1;
  return RevealAndCount(this, adjusted ? delay / m_SpeedMultiplier : delay, token);
}

// Static, with a handle in place of this, because the printer may be destroyed while the reveal is
// awaited; the handle then tests false and nothing is counted.
Task<> ScrollablePrinter::RevealAndCount(Handle<ScrollablePrinter> self, float delay, Fablet::AsyncToken token) {
  co_await self->TextPrinterPanel::RevealMessages(delay, token);
  if (self) self->CountReveal();
}

void ScrollablePrinter::CountReveal() {
  const auto player = Player();
  if (!player || !player->PlayedScript()) return;
  ++m_CurrentScriptRevealCalls;
  // The flag lets the ending start once per play event, though the count may run on past the
  // expected number. With 3 expected, the third reveal starts it and a fourth only raises the
  // count.
  if (!m_ScriptTextFinishedInvoked && m_CurrentScriptExpectedRevealCalls >= 1 &&
      m_CurrentScriptRevealCalls >= m_CurrentScriptExpectedRevealCalls) {
    m_ScriptTextFinishedInvoked = true;
    OnScriptTextFinishedInternal();
  }
}

void ScrollablePrinter::OnScriptTextFinishedInternal() {
  // A fade still running is stopped first, so that two routines do not set the same overlay's
  // alpha.
  std::exchange(m_StoryClearFadeCo, {}).Stop();
  if (m_SkipButton) m_SkipButton->GetGameObject()->SetActive(false);
  m_StoryClearFadeCo = StartRoutine(StoryClearSequenceCo(this));
}

Routine ScrollablePrinter::StoryClearSequenceCo(Handle<ScrollablePrinter> self) {
  if (const auto overlay = self->m_StoryClear) {
    float elapsed = 0;
    do {
      // Time is added before the alpha is set, so the loop can end only after a pass with elapsed
      // above 2, where the clamp has given exactly 1. Half a second in, the alpha is 0.25.
      elapsed += Runtime::Time::Delta();
      overlay->SetAlpha(std::clamp(elapsed / kClearFadeSeconds, 0.0f, 1.0f));
      co_await Wait::NextFrame();
      // Either object may have gone during the frame's wait, so both are tested before the next
      // pass touches them.
      if (!self || !overlay) co_return;
    } while (elapsed <= kClearFadeSeconds);
  }
  // Reached after the full fade, or at once when no overlay is set.
  if (self->m_CloseButton) self->m_CloseButton->GetGameObject()->SetActive(true);
  self->m_StoryClearFadeCo = {};
}

void ScrollablePrinter::SetJumpLabel(std::string label) {
  // The label is copied to the base class, not moved, as it is read again below.
  TextPrinterPanel::SetJumpLabel(label);
  if (!m_SkipButton) return;
  const auto player = Player();
  // The skip button shows only if the script being played has the label, so it is hidden when no
  // script is playing.
  const bool known = player && player->PlayedScript() && player->PlayedScript()->HasLabel(label);
  m_SkipButton->GetGameObject()->SetActive(known);
}

void ScrollablePrinter::SetSpeedMultiplier(float multiplier) { m_SpeedMultiplier = std::max(multiplier, 0.01f); }

// The leading :: is needed, since plain Engine means Fablet::Engine in this namespace.
void ScrollablePrinter::ShowDialog(std::string content) {
  using ::Engine::Loc;
  UIDialog::Show(Loc::GetString("itemtips9"), std::move(content), Loc::GetString("button_2"),
                 Loc::GetString("button_1"), {this, &ScrollablePrinter::OnDialogClosed}, false, "System");
}

void ScrollablePrinter::OnDialogClosed(int button) {
  // Any other answer leaves the story where it is.
  if (button != 3) return;
  // The wait for input is lifted before the jump, so that it does not carry over to the place
  // jumped to.
  if (const auto player = Player()) player->SetWaitingForInput(false);
  GoToJumpLabel();
}

// Without a player only the local flag and its image change, and the next OnEnable that finds a
// player takes over the player's value.
void ScrollablePrinter::ToggleAutoPlay() {
  m_IsAutoPlayActive = !m_IsAutoPlayActive;
  if (const auto player = Player()) player->SetAutoPlayEnabled(m_IsAutoPlayActive);
  UpdateAutoButtonState();
}

void ScrollablePrinter::UpdateAutoButtonState() {
  if (m_AutoButton && m_AutoImg) m_AutoImg->GetGameObject()->SetActive(m_IsAutoPlayActive);
}

void ScrollablePrinter::LoadCharacterInfo() {
  try {
    const auto& variables = Engine::GetServiceOrErr<Fablet::CustomVariableManager>();
    const auto text = [&](std::string_view name) -> std::optional<std::string> {
      const auto value = variables.GetVariableValue(name);
      // A missing variable and one that is not a string are treated alike: that widget is left as
      // it was, and the other two are still filled in.
      if (!value || value->Type() != Fablet::CustomVariableValueType::String) return std::nullopt;
      return value->String();
    };
    if (const auto name = text("name"); name && m_CharacterName) m_CharacterName->SetKey(*name);
    if (const auto organization = text("organization"); organization && m_CharacterOrg) {
      m_CharacterOrg->LoadIcon(*organization, false);
    }
    if (const auto card = text("card"); card && m_CharacterCard) m_CharacterCard->SetKey(*card);
  } catch (const std::exception&) {
    // The header keeps what it showed.
  }
}

// No method here assigns these handles; they are bound through the saved names, so a changed
// string would leave its widget unset.
REFLECT(ScrollablePrinter, type) {
  type.Saved("m_AutoButton", &ScrollablePrinter::m_AutoButton);
  type.Saved("m_AutoImg", &ScrollablePrinter::m_AutoImg);
  type.Saved("m_CloseButton", &ScrollablePrinter::m_CloseButton);
  type.Saved("m_SkipButton", &ScrollablePrinter::m_SkipButton);
  type.Saved("m_ScrollView", &ScrollablePrinter::m_ScrollView);
  type.Saved("m_CharacterName", &ScrollablePrinter::m_CharacterName);
  type.Saved("m_CharacterCard", &ScrollablePrinter::m_CharacterCard);
  type.Saved("m_CharacterOrg", &ScrollablePrinter::m_CharacterOrg);
  type.Saved("m_StoryClear", &ScrollablePrinter::m_StoryClear);
  type.Method("SetSpeedMultiplier", &ScrollablePrinter::SetSpeedMultiplier);
  type.Method("ToggleAutoPlay", &ScrollablePrinter::ToggleAutoPlay);
}

}  // namespace GamePlay
