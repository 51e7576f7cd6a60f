#pragma once

#include <optional>
#include <string>

#include "framework/fablet/control_panel.h"
#include "framework/fablet/ui.h"

namespace Runtime {
class Button;
class TextMesh;
}  // namespace Runtime

namespace GamePlay {

// The chapter overview: the chapter's title and content, and whether the reader leaves it. Playback holds while it
// shows. One question at a time.
class ChapterOverviewUI final : public Fablet::CustomUI, public Fablet::IChapterOverviewUI {
 public:
  // From the "skiptext" command.
  void AddMessage(Fablet::LocalizableText title, Fablet::LocalizableText content);
  // False at once while a question is on screen. The message is not shown: the texts are those of AddMessage.
  Runtime::Task<bool> Confirm(Fablet::LocalizableText message) override;
  Runtime::Task<> Notify(Fablet::LocalizableText message) override;
  void SetMessage(const Fablet::LocalizableText&) {}
  // The buttons: leave the story, or stay.
  void Confirm();
  void Cancel();

  Runtime::Handle<Runtime::Button> ConfirmButton() const { return confirmButton; }
  Runtime::Handle<Runtime::Button> CancelButton() const { return cancelButton; }
  Runtime::Handle<Runtime::Button> CloseButton() const { return closeButton; }
  std::optional<bool> Confirmed;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void HandleVisibilityChanged(bool visible) override;

 private:
  REFLECTED(ChapterOverviewUI);

  static Runtime::Task<bool> Ask(Runtime::Handle<ChapterOverviewUI> self, Fablet::LocalizableText message, bool notice);

  Runtime::Handle<Runtime::TextMesh> m_TitleMessageText;
  Runtime::Handle<Runtime::TextMesh> m_ContentMessageText;
  Runtime::Handle<Runtime::Button> confirmButton;
  Runtime::Handle<Runtime::Button> cancelButton;
  Runtime::Handle<Runtime::Button> closeButton;
  Fablet::LocalizableText m_Title;
  Fablet::LocalizableText m_Content;
};

// The title screen: its script plays first, with the reader's input held, and only then does it fade in.
class ZuviCustomQuitUI final : public Fablet::CustomUI, public Fablet::ITitleUI {
 public:
  Runtime::Task<> ChangeVisibility(bool visible, std::optional<float> duration = std::nullopt,
                                   Fablet::AsyncToken token = {}) override;
  static Runtime::Task<> PlayTitleScript(Fablet::AsyncToken token);

 protected:
  void Awake() override;

 private:
  REFLECTED(ZuviCustomQuitUI);

  static Runtime::Task<> ShowAfterTitle(Runtime::Handle<ZuviCustomQuitUI> self, std::optional<float> duration,
                                        Fablet::AsyncToken token);

  std::string titleScriptPath;
};

// The title screen's way out: the title script's exit, the global save, and the story left.
class TitleZuviExitButton final : public Fablet::ScriptableButton {
 public:
  static Runtime::Task<> PlayTitleExit();

 protected:
  void OnButtonClick() override;

 private:
  REFLECTED(TitleZuviExitButton);

  static Runtime::Task<> Exit();
};

}  // namespace GamePlay
