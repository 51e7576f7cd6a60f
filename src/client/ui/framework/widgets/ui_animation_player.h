#pragma once

#include <string>

#include "client/ui/framework/binding/scroll_direction.h"
#include "runtime/motion/tween.h"
#include "runtime/scene/behaviour.h"

namespace Runtime {
class ClipPlayer;
class RectTransform;
}  // namespace Runtime

namespace Engine {

// Plays a clip on a UI node for Lua and reports its end, with the clip's name and whether it got there. It also
// reveals content by growing a mask along one axis, and poses a node at a clip's last frame.
class UIAnimationPlayer final : public Runtime::Behaviour {
 public:
  using PlayCallback = Runtime::Callback<void(const std::string& clipName, bool success)>;

  void PlayAnimation(const std::string& clipName, PlayCallback callback);
  // Reports failure.
  void StopAnimation();
  bool SnapToClipEnd(const std::string& clipName);
  // Grows the mask from nothing to the size node's size, or sets it so at once.
  void PlayMaskAnimation(bool isPlay, PlayCallback callback);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  REFLECTED(UIAnimationPlayer);

  static Runtime::Routine EndWait(Runtime::Handle<UIAnimationPlayer> player, std::string clipName);
  void KillMaskTween();
  void Report(const std::string& clipName, bool success) const;

  Runtime::Handle<Runtime::ClipPlayer> m_Animation;
  std::string animationName;
  Runtime::Handle<Runtime::RectTransform> m_maskTransform;
  Runtime::Handle<Runtime::RectTransform> m_sizeTransform;
  float m_maskSpeed = 1;
  bool m_AutoPlay = false;
  ScrollDirection m_ScrollDirection = ScrollDirection::Horizontal;
  // Replaced by each play, and never cleared.
  PlayCallback m_LoadCallBack;
  std::string m_ClipName;
  Runtime::TweenPtr m_MaskSizeTween;
};

}  // namespace Engine
