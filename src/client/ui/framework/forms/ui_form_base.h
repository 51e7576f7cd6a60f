#pragma once

#include <list>
#include <string>
#include <vector>

#include "framework/forms/ui_form.h"
#include "runtime/motion/clips/clip.h"

namespace Runtime {
class ClipPlayer;
class Image;
class RectTransform;
}  // namespace Runtime

namespace Engine {

// The form logic from which every form of the game derives. Besides the framework's hooks it gives a form a dimming
// mask that may close it when tapped, open and close clips, an open sound, a topmost rule, and blur popups: forms that
// move from their group's layer to the popup root while the screen behind them is blurred.
//
// Two registers belong to the class: the open stack of stacked forms, oldest first, and the blur stack of the forms
// that count as popups. Together they decide which forms stand on the popup root. A form that has been destroyed is
// dropped from them, never touched.
class UIFormBase : public Framework::UIFormLogic {
 public:
  static constexpr char OpenAnim[] = "open";
  static constexpr char CloseAnim[] = "close";
  static constexpr char IdleAnim[] = "idle";

  void OnOpen(const Runtime::Value& userData) override;
  void OnClose(bool isShutdown, const Runtime::Value& userData) override;
  void OnUpdate(float elapseSeconds, float realElapseSeconds) override;

  // When the open clip has ended; on the next frame for a form without one.
  virtual void OnOpenDone() {}
  // After a close that the form asked for has been carried out by the form manager.
  virtual void OnCloseDone() {}
  virtual void OnAnimEventReceived(const std::string& /*param*/) {}
  // What the clips' events call.
  void OnAnimationEvent(const std::string& param) { OnAnimEventReceived(param); }

  // Through the form manager, after the close clip unless immediately. A second request before the form has closed is
  // ignored.
  void CloseUIForm(bool immediately = false, const Runtime::Value& userData = {});
  void SetClickToClose(bool clickToClose);

  // Without such a clip the completion comes on the next frame, and a clip that plays goes on.
  void PlayAnimation(const std::string& animName, Runtime::Action onComplete = {});
  // Without completion.
  void StopAnimation();
  // The first clip whose name contains the keyword, case ignored.
  Runtime::Handle<Runtime::Clip> FindAnimationClip(std::string_view keyword) const;
  Runtime::RoutineHandle WaitForAnimationComplete(Runtime::Handle<Runtime::Clip> clip, Runtime::Action onComplete = {});

  bool ShowBlur() const { return m_ShowUIBlur; }
  bool AutoBlur() const { return m_AutoBlur; }
  bool AddToStack() const { return m_AddToStack; }
  bool CoverAll() const { return m_CoverAll; }
  bool ClosingByMask() const { return m_ClosingByMask; }
  bool IsInPopUp() const;
  bool IsOpenDone() const { return m_OpenDone; }
  bool IsClosing() const { return m_Closing; }
  Runtime::Handle<Runtime::RectTransform> Mask() const { return m_Mask; }

  // The newest form of the open stack that is still there and active.
  static Runtime::Handle<UIFormBase> GetStackTop();
  // Whether that one is a popup. The loading overlay puts itself above popups then.
  static bool HasPopUp();
  static Runtime::Handle<UIFormBase> GetTopPopup();
  static bool HasBlurPopup();
  static void PruneStacks();
  static void SyncPopup();
  static void RestoreUIGroup(Runtime::Handle<Framework::UIForm> form);
  static void RestorePopupsOnRoot();
  // Both registers, oldest first.
  static std::vector<Runtime::Handle<UIFormBase>> OpenStack();
  static std::vector<Runtime::Handle<UIFormBase>> BlurStack();

 protected:
  UIFormBase();
  void OnDisable() override;

  bool m_ShowMask = false;
  float m_MaskAlpha = 0.6f;
  bool m_ClickToClose = false;
  bool m_ShowUIBlur = false;
  bool m_AutoBlur = true;
  bool m_CoverAll = false;
  bool m_AddToStack = true;
  bool m_AutoGroup = true;
  bool m_Topmost = false;
  Runtime::Handle<Runtime::ClipPlayer> m_Animation;
  std::string m_SoundEffectOpen = "UI/ui_open1.wav";
  std::string m_SoundEffectClose = "UI/ui_close.wav";

 private:
  REFLECTED(UIFormBase);

  static Runtime::Routine WaitForClip(Runtime::Handle<UIFormBase> form, Runtime::Handle<Runtime::Clip> clip,
                                      Runtime::Action onComplete);

  bool UseBlurStack() const { return m_ShowUIBlur || (m_AddToStack && m_AutoBlur); }
  bool UseOpenStack() const { return m_AddToStack || m_ShowUIBlur; }
  bool IsActive() const;
  void MoveToPopupRoot();
  void JoinPopup();
  void RestoreOtherToUIGroup();
  void LeaveStacks();

  void CreateMask();
  void DestroyMask();
  void ApplyMaskClickToClose();
  void OnMaskClick();
  void SetTopmost();

  void FinishOpenClip();
  void FinishClose();

  Runtime::RoutineHandle m_ClipWait;
  Runtime::Handle<Runtime::RectTransform> m_Mask;
  Runtime::Handle<Runtime::Image> m_MaskImage;
  bool m_ClosingByMask = false;
  int m_OpenSoundSerialId = 0;
  bool m_Closing = false;
  bool m_OpenDone = false;
  // A close that waits for its clip, and what it carries.
  bool m_ClosePending = false;
  Runtime::Value m_CloseUserData;
};

}  // namespace Engine
