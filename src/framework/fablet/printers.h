#pragma once

#include <string>
#include <vector>

#include "framework/fablet/ui.h"

namespace Runtime {
class TextMesh;
}

namespace Fablet {

// A line as the reader sees it: who says it, by display name, and what, with the variables in it.
struct PrintedMessage {
  std::string author;
  std::string text;

  bool operator==(const PrintedMessage&) const = default;
};

// A printer whose text shows a character at a time. By default a message replaces the last one; a printer that
// appends keeps them all, one a paragraph, in the order printed. A jump label is where the reader may skip to.
class TextPrinterPanel : public CustomUI {
 public:
  virtual void AddMessage(PrintedMessage message);
  // Reveals what is not shown yet, `delay` seconds a character of story time; all at once when the token asks.
  virtual Runtime::Task<> RevealMessages(float delay, AsyncToken token);
  virtual void SetJumpLabel(std::string label) { m_JumpLabel = std::move(label); }
  const std::string& JumpLabel() const { return m_JumpLabel; }
  // Playback stops waiting and goes on at the jump label of the played script.
  void GoToJumpLabel() const;

  void ClearMessages();
  const std::vector<PrintedMessage>& Messages() const { return m_Messages; }
  Runtime::Handle<Runtime::TextMesh> RevealableText() const { return m_Text; }
  // Of what the printer holds; those revealed so far.
  int CharacterCount() const;
  int RevealedCount() const { return m_Revealed; }

  void SaveState(GameStateMap& state) override;
  Runtime::Task<> LoadStateAsync(std::shared_ptr<const GameStateMap> state) override;

 protected:
  void Awake() override;

 private:
  REFLECTED(TextPrinterPanel);

  struct PrinterState {
    std::vector<PrintedMessage> messages;
    std::string jumpLabel;
  };

  static Runtime::Task<> Reveal(Runtime::Handle<TextPrinterPanel> self, float delay, AsyncToken token);
  void Compose();
  void ShowRevealed(int count) { ShowRevealed(count, CharacterCount()); }
  // With the count of characters known: a reveal asks in every frame.
  void ShowRevealed(int count, int total);

  Runtime::Handle<Runtime::TextMesh> m_Text;
  Runtime::Handle<Runtime::TextMesh> m_AuthorText;
  Runtime::Handle<Runtime::GameObject> m_AuthorPanel;
  bool m_AppendMessages = false;
  std::string m_AuthorFormat = "<b>{0}</b>  ";  // in front of a message's text when it is appended

  std::vector<PrintedMessage> m_Messages;
  std::string m_JumpLabel;
  int m_Revealed = 0;
};

// The backlog: every line printed in this story, for the reader to look back on.
class BacklogUI : public CustomUI {
 public:
  void AddMessage(PrintedMessage message);
  void Clear();
  int MessageCount() const { return static_cast<int>(m_Messages.size()); }
  const std::vector<PrintedMessage>& Messages() const { return m_Messages; }

  void SaveState(GameStateMap& state) override;
  Runtime::Task<> LoadStateAsync(std::shared_ptr<const GameStateMap> state) override;

 protected:
  void Awake() override;
  void HandleVisibilityChanged(bool visible) override;

 private:
  REFLECTED(BacklogUI);
  void Compose();

  Runtime::Handle<Runtime::TextMesh> m_Text;
  Runtime::Handle<Runtime::Button> m_CloseButton;
  std::vector<PrintedMessage> m_Messages;
};

// Finds printers among the UIs, by the name of their object; the configuration names the default one.
class TextPrinterManager final : public Service {
 public:
  // The default printer when the name is empty. Null when there is no such printer.
  Runtime::Handle<TextPrinterPanel> GetPrinter(std::string_view name = {}) const;
  // The one that printed last, or the default.
  Runtime::Handle<TextPrinterPanel> ActivePrinter() const;
  void SetActivePrinter(Runtime::Handle<TextPrinterPanel> printer) { m_Active = printer; }
  void ResetService() override;

 private:
  Runtime::Handle<TextPrinterPanel> m_Active;
};

}  // namespace Fablet
