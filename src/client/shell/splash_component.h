#pragma once

#include "framework/base/framework_component.h"

namespace Runtime {
class Canvas;
}

namespace Engine {

class UISplashScreen;

// Plays the splash cover of the start scene: forwards to cover the screen, backwards to uncover it, after which the
// cover and its canvas are hidden. Without a cover in the scene every play is done at once.
class SplashComponent final : public Framework::FrameworkComponent {
 public:
  void Play(bool forward, Runtime::Action callback);

 private:
  REFLECTED(SplashComponent);

  void OnPlayed(bool forward, const Runtime::Action& callback) const;

  Runtime::Handle<UISplashScreen> m_Splash;
  Runtime::Handle<Runtime::Canvas> m_Canvas;
};

}  // namespace Engine
