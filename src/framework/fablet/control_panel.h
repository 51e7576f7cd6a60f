#pragma once

#include <vector>

#include "framework/fablet/ui.h"
#include "runtime/toolkit/events/handlers.h"

namespace Runtime {
class Button;
}

namespace Fablet {

// The chapter overview: asks the reader whether to leave the chapter, or tells them something.
class IChapterOverviewUI {
 public:
  virtual ~IChapterOverviewUI() = default;

  virtual Runtime::Task<bool> Confirm(LocalizableText message) = 0;
  virtual Runtime::Task<> Notify(LocalizableText message) = 0;
};

// The title screen, shown when a story offers to begin anew.
class ITitleUI {
 public:
  virtual ~ITitleUI() = default;
};

// A UI that asks the reader for a variable's value.
class IVariableInputUI {
 public:
  virtual ~IVariableInputUI() = default;

  virtual void Show(std::string variableName, int valueType, LocalizableText summary, std::string predefinedValue,
                    bool playOnSubmit) = 0;
};

// The reader's controls over a story: the backlog, hiding the story's UIs, fast-forward, auto-play, skipping and the
// chapter overview. Each click is reported through the script player's story-clicked event by its key.
class ControlPanelUI : public CustomUI {
 public:
  static constexpr float kFastSpeed = 2;

  void ToggleLog();
  // The story's UIs hide until the reader taps the story.
  void HideStoryUIs();
  void ToggleSpeed();
  void ToggleAutoPlay();
  void ToggleSkip();
  void SkipContent();
  void ToggleMenu();
  void CloseMenu();
  // After the reader has hidden them.
  bool RestoreStoryUIs();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  REFLECTED(ControlPanelUI);

  struct Binding {
    Runtime::Handle<Runtime::Button> ControlPanelUI::* button;
    void (ControlPanelUI::*click)();
  };
  static const std::vector<Binding>& Bindings();
  static void Report(const std::string& key);

  Runtime::Handle<Runtime::Button> m_LogButton;
  Runtime::Handle<Runtime::Button> m_HideButton;
  Runtime::Handle<Runtime::Button> m_SpeedButton;
  Runtime::Handle<Runtime::Button> m_AutoButton;
  Runtime::Handle<Runtime::Button> m_SkipButton;
  Runtime::Handle<Runtime::Button> m_SkipContentButton;
  Runtime::Handle<Runtime::Button> m_MenuButton;
  Runtime::Handle<Runtime::GameObject> m_Menu;
  std::vector<Runtime::Handle<CustomUI>> m_Hidden;
};

// The story itself, under its UIs: a tap here lets the reader go on.
class StoryInput final : public Runtime::Behaviour, public Runtime::IPointerClickHandler {
 public:
  void OnPointerClick(Runtime::PointerEventData& event) override;

 private:
  REFLECTED(StoryInput);
};

}  // namespace Fablet
