/*
 * Keeps the text of printers and of the backlog in step with their message lists, and finds
 * printers by name. A panel stores a message, Compose writes the list into the text mesh, and
 * ShowRevealed limits how much of it is visible; RevealMessages then raises that limit frame by
 * frame. Saved state carries the messages but not the progress of a reveal, so a loaded panel
 * shows its text in full.
 */
#include "framework/fablet/printers.h"

#include <cmath>

#include "framework/fablet/script.h"
#include "framework/fablet/script_player.h"
#include "runtime/reflect/reflect.h"
#include "runtime/scene/game_object.h"
#include "runtime/toolkit/controls/button.h"
#include "runtime/toolkit/text/text_mesh.h"

namespace Fablet {

using namespace Runtime;

namespace {

// With the format "{0}: ", a message "Hi" by "A" followed by "Rain" without an author gives "A:
// Hi", a line break and "Rain".
std::string Paragraphs(const std::vector<PrintedMessage>& messages, const std::string& authorFormat) {
  std::string text;
  for (const PrintedMessage& message : messages) {
    if (!text.empty()) text += '\n';
    if (!message.author.empty()) text += ReplaceAll(authorFormat, "{0}", message.author);
    text += message.text;
  }
  return text;
}

}  // namespace

void TextPrinterPanel::Awake() {
  CustomUI::Awake();
  RequireObjects({{"m_Text", bool(m_Text)}});
}

void TextPrinterPanel::AddMessage(PrintedMessage message) {
  if (m_AppendMessages) {
    // Counted before the new message joins, so all earlier text counts as revealed, even if its
    // reveal was cut short. With 40 characters present, the next reveal starts at 40.
    m_Revealed = CharacterCount();
  } else {
    m_Messages.clear();
    m_Revealed = 0;
  }
  m_Messages.push_back(std::move(message));
  Compose();
  // Hides the new part at once; it stays hidden until RevealMessages runs.
  ShowRevealed(m_Revealed);
}

void TextPrinterPanel::Compose() {
  // A printer that appends writes authors into the text itself, so below its author is left empty
  // and the separate author panel is hidden.
  if (m_AppendMessages || m_Messages.empty()) {
    m_Text->SetText(Paragraphs(m_Messages, m_AuthorFormat));
  } else {
    m_Text->SetText(m_Messages.back().text);
  }
  const std::string author = !m_AppendMessages && !m_Messages.empty() ? m_Messages.back().author : std::string();
  if (m_AuthorText) m_AuthorText->SetText(author);
  if (m_AuthorPanel) m_AuthorPanel->SetActive(!author.empty());
}

int TextPrinterPanel::CharacterCount() const {
  // The count comes from the mesh, which has to catch up with the text just set.
  m_Text->ForceMeshUpdate();
  return m_Text->CharacterCount();
}

void TextPrinterPanel::ShowRevealed(int count, int total) {
  m_Revealed = count;
  // A full count is passed as -1 instead of the number: 5 of 12 passes 5, while 12 of 12, or 0 of
  // 0, passes -1.
  m_Text->SetRevealedCharacters(count >= total ? -1 : count);
}

void TextPrinterPanel::ClearMessages() {
  m_Messages.clear();
  m_Revealed = 0;
  Compose();
  ShowRevealed(0);
}

Task<> TextPrinterPanel::RevealMessages(float delay, AsyncToken token) { return Reveal(this, delay, token); }

// Static and given a handle, because the panel may be destroyed while the coroutine waits for a
// frame; the handle can be tested afterwards, where a plain this pointer could not.
Task<> TextPrinterPanel::Reveal(Handle<TextPrinterPanel> self, float delay, AsyncToken token) {
  const int total = self->CharacterCount();
  const int start = self->m_Revealed;
  // Catching a delay of zero here also keeps the division below from ever seeing it.
  const bool instantly = delay <= 0 || (Engine::HasConfig() && Engine::Config().revealInstantly);
  // The first character shows in the frame that the reveal starts.
  float elapsed = delay;
  while (!instantly && self->m_Revealed < total) {
    token.ThrowIfCanceled();
    // Completion leaves the loop and shows everything, while cancellation throws and leaves the
    // text as far as it got.
    if (token.IsCompletionRequested()) break;
    // Computed from the total time, so a slow frame reveals several characters at once. With start
    // 10, delay 0.05 and elapsed 0.12, two characters are due and the count becomes 12.
    self->ShowRevealed(std::min(total, start + static_cast<int>(std::floor(elapsed / delay))), total);
    if (self->m_Revealed >= total) break;
    co_await Wait::NextFrame();
    if (!self) throw OperationCanceled();
    elapsed += Engine::Time().DeltaTime();
  }
  // Covers the paths that skip or leave the loop without checking for cancellation, such as an
  // instant reveal.
  token.ThrowIfCanceled();
  self->ShowRevealed(total);
}

void TextPrinterPanel::GoToJumpLabel() const {
  const auto player = Engine::GetService<ScriptPlayer>();
  if (!player || !player->PlayedScript() || m_JumpLabel.empty()) return;
  player->SetWaitingForInput(false);
  player->JumpTo(m_JumpLabel);
}

void TextPrinterPanel::SaveState(GameStateMap& state) {
  CustomUI::SaveState(state);
  state.SetState(PrinterState{m_Messages, m_JumpLabel}, StateKey());
}

Task<> TextPrinterPanel::LoadStateAsync(std::shared_ptr<const GameStateMap> state) {
  co_await CustomUI::LoadStateAsync(state);
  const auto* printer = state->GetState<PrinterState>(StateKey());
  // A state without an entry for this printer empties it, so nothing from before the load stays on
  // show.
  m_Messages = printer ? printer->messages : std::vector<PrintedMessage>();
  m_JumpLabel = printer ? printer->jumpLabel : std::string();
  Compose();
  ShowRevealed(CharacterCount());
}

void BacklogUI::Awake() {
  CustomUI::Awake();
  RequireObjects({{"m_Text", bool(m_Text)}});
  if (m_CloseButton) m_CloseButton->OnClick.Add({this, &BacklogUI::Hide});
}

void BacklogUI::AddMessage(PrintedMessage message) {
  m_Messages.push_back(std::move(message));
  // A hidden backlog only collects messages; HandleVisibilityChanged composes the text when it is
  // shown, which saves rebuilding a growing text for each line.
  if (IsVisible()) Compose();
}

void BacklogUI::Clear() {
  m_Messages.clear();
  Compose();
}

void BacklogUI::Compose() { m_Text->SetText(Paragraphs(m_Messages, "<b>{0}</b>  ")); }

void BacklogUI::HandleVisibilityChanged(bool visible) {
  if (visible) Compose();
}

void BacklogUI::SaveState(GameStateMap& state) {
  CustomUI::SaveState(state);
  state.SetState(m_Messages, StateKey());
}

Task<> BacklogUI::LoadStateAsync(std::shared_ptr<const GameStateMap> state) {
  co_await CustomUI::LoadStateAsync(state);
  const auto* messages = state->GetState<std::vector<PrintedMessage>>(StateKey());
  m_Messages = messages ? *messages : std::vector<PrintedMessage>();
  Compose();
}

Handle<TextPrinterPanel> TextPrinterManager::GetPrinter(std::string_view name) const {
  const auto ui = Engine::GetService<UIManager>();
  if (!ui) return nullptr;
  // An empty name needs a loaded configuration, since Config() throws without one.
  const std::string_view wanted = name.empty() ? std::string_view(Engine::Config().defaultPrinter) : name;
  for (const auto& candidate : ui->UIs()) {
    const auto printer = candidate.As<TextPrinterPanel>();
    if (printer && printer->GetGameObject()->Name() == wanted) return printer;
  }
  return nullptr;
}

// Falls back to the default printer also when the active one has been destroyed, as its handle
// then tests false.
Handle<TextPrinterPanel> TextPrinterManager::ActivePrinter() const { return m_Active ? m_Active : GetPrinter(); }

void TextPrinterManager::ResetService() {
  if (const auto ui = Engine::GetService<UIManager>()) {
    for (const auto& candidate : ui->UIs()) {
      if (const auto printer = candidate.As<TextPrinterPanel>()) printer->ClearMessages();
    }
  }
  m_Active = nullptr;
}

REFLECT(TextPrinterPanel, type) {
  type.Saved("m_Text", &TextPrinterPanel::m_Text);
  type.Saved("m_AuthorText", &TextPrinterPanel::m_AuthorText);
  type.Saved("m_AuthorPanel", &TextPrinterPanel::m_AuthorPanel);
  type.Saved("m_AppendMessages", &TextPrinterPanel::m_AppendMessages);
  type.Saved("m_AuthorFormat", &TextPrinterPanel::m_AuthorFormat);
  type.Property("JumpLabel", &TextPrinterPanel::JumpLabel);
}

REFLECT(BacklogUI, type) {
  type.Saved("m_Text", &BacklogUI::m_Text);
  type.Saved("m_CloseButton", &BacklogUI::m_CloseButton);
  type.Property("MessageCount", &BacklogUI::MessageCount);
}

}  // namespace Fablet
