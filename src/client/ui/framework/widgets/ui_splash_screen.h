#pragma once

#include "runtime/motion/tween.h"
#include "runtime/scene/behaviour.h"

namespace Runtime {
class Camera;
class ClipPlayer;
class Image;
}  // namespace Runtime

namespace Engine {

// The cover that hides the screen while the application changes between great states: forwards it covers, with the
// clip "UnUpdateUI01"; backwards it uncovers, with "UnUpdateUI02", and then fades away. A request made while a clip
// plays waits, and only the latest one waits.
class UISplashScreen final : public Runtime::Behaviour {
 public:
  static constexpr char ForwardClip[] = "UnUpdateUI01";
  static constexpr char BackwardClip[] = "UnUpdateUI02";

  // The callback comes when the clip has played, or sooner when another transition takes its place.
  void PlaySplash(bool forward, Runtime::Action callback = {});

  bool IsPlayingAnimation() const { return m_IsPlayingAnimation; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  REFLECTED(UISplashScreen);

  void StartSplashAnimation(bool forward, Runtime::Action callback);
  void OnAnimationComplete();
  void FadeOut();
  float ClipLength(const char* clip) const;

  Runtime::Handle<Runtime::Camera> m_Camera;
  Runtime::Handle<Runtime::ClipPlayer> m_Animation;
  float m_FadeOutTime = 0.3f;
  Runtime::Action m_Callback;
  bool m_IsPlayingAnimation = false;
  Runtime::Action m_PendingCallback;
  bool m_PendingForward = false;
  Runtime::Handle<Runtime::Image> m_Image;
  Runtime::TweenPtr m_FadeTween;
  bool m_CurrentForward = false;

  Runtime::TweenPtr m_Completion;
  int m_Transition = 0;
};

}  // namespace Engine
