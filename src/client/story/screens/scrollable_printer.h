#pragma once

#include <string>

#include "framework/fablet/printers.h"

namespace Runtime {
class Button;
class CanvasGroup;
class Image;
class ScrollRect;
}  // namespace Runtime

namespace Engine {
class UIIcon;
class UIText;
}  // namespace Engine

namespace Fablet {
class Script;
}

namespace GamePlay {

// A printer for stories told as a scrolling log: each message goes below the last, and the newest stays in sight. Its
// header shows the character of the story variables "name", "organization" and "card". Once the last line of the
// played script is shown, the skip button goes, a story-clear overlay fades in over 2 seconds and a close button
// comes; skip and close lead, after a confirmation, to the printer's jump label.
class ScrollablePrinter final : public Fablet::TextPrinterPanel {
 public:
  static constexpr float kClearFadeSeconds = 2;

  void AddMessage(Fablet::PrintedMessage message) override;
  Runtime::Task<> RevealMessages(float delay, Fablet::AsyncToken token) override;
  void SetJumpLabel(std::string label) override;
  // Above 0.01; it divides the reveal delay.
  void SetSpeedMultiplier(float multiplier);

  void ToggleAutoPlay();
  void ShowDialog(std::string content);
  void LoadCharacterInfo();
  // The number of lines the script prints, whichever way the reader goes.
  static int CountExpectedRevealCalls(const std::shared_ptr<Fablet::Script>& script);

  float SpeedMultiplier() const { return m_SpeedMultiplier; }
  bool IsAutoPlayActive() const { return m_IsAutoPlayActive; }
  int RevealCalls() const { return m_CurrentScriptRevealCalls; }
  int ExpectedRevealCalls() const { return m_CurrentScriptExpectedRevealCalls; }
  bool ScriptTextFinished() const { return m_ScriptTextFinishedInvoked; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  REFLECTED(ScrollablePrinter);

  static Runtime::Task<> RevealAndCount(Runtime::Handle<ScrollablePrinter> self, float delay, Fablet::AsyncToken token);
  static Runtime::Routine StoryClearSequenceCo(Runtime::Handle<ScrollablePrinter> self);
  void HandleScriptPlay(std::shared_ptr<Fablet::Script> script);
  void CountReveal();
  void OnScriptTextFinishedInternal();
  void DisableRaycastTargets();
  void UpdateAutoButtonState();
  void OnDialogClosed(int button);
  void OnClose();
  void OnSkip();

  Runtime::Handle<Runtime::Button> m_AutoButton;
  Runtime::Handle<Runtime::Image> m_AutoImg;
  Runtime::Handle<Runtime::Button> m_CloseButton;
  Runtime::Handle<Runtime::Button> m_SkipButton;
  Runtime::Handle<Runtime::ScrollRect> m_ScrollView;
  Runtime::Handle<Engine::UIText> m_CharacterName;
  Runtime::Handle<Engine::UIText> m_CharacterCard;
  Runtime::Handle<Engine::UIIcon> m_CharacterOrg;
  Runtime::Handle<Runtime::CanvasGroup> m_StoryClear;

  float m_SpeedMultiplier = 1;
  bool m_IsAutoPlayActive = false;
  std::string m_CurrentScriptPath;
  int m_CurrentScriptRevealCalls = 0;
  int m_CurrentScriptExpectedRevealCalls = 0;
  bool m_ScriptTextFinishedInvoked = false;
  Runtime::RoutineHandle m_StoryClearFadeCo;
};

}  // namespace GamePlay
