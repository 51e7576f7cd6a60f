/*
 * Runs the covering and uncovering clips one at a time and tells the caller when a transition is
 * over. PlaySplash starts a clip or parks the request; StartSplashAnimation plays it and sets a
 * timer of the clip's length, and OnAnimationComplete then calls back, plays a parked request that
 * has a callback, or hides the cover after a backward clip. m_IsPlayingAnimation decides between
 * starting and parking, and m_Transition shows whether a callback has started something new.
 */
#include "client/ui/framework/widgets/ui_splash_screen.h"

#include "framework/base/log.h"
#include "runtime/motion/clips/clip_player.h"
#include "runtime/motion/shortcuts/ui_tweens.h"
#include "runtime/motion/tweens.h"
#include "runtime/reflect/reflect.h"
#include "runtime/render/camera.h"
#include "runtime/scene/game_object.h"
#include "runtime/toolkit/graphics/image.h"

namespace Engine {

using namespace Runtime;
namespace Log = Framework::Log;

namespace {

constexpr float kCameraDepth = -99;

std::string_view Flag(bool value) { return value ? "True" : "False"; }

}  // namespace

void UISplashScreen::Awake() {
  m_Image = GetComponent<Image>();
  if (m_Camera) m_Camera->SetDepth(kCameraDepth);
}

// Both callbacks are dropped uncalled, so a caller hears nothing once the splash is destroyed.
void UISplashScreen::OnDestroy() {
  m_Callback = nullptr;
  m_PendingCallback = nullptr;
  if (m_Completion) m_Completion->Kill();
  if (m_FadeTween) m_FadeTween->Kill();
}

void UISplashScreen::PlaySplash(bool forward, Action callback) {
  Log::Info("PlaySplash {}", Flag(forward));
  if (!m_IsPlayingAnimation) return StartSplashAnimation(forward, std::move(callback));
  // One slot holds the waiting request: a later one overwrites direction and callback, and the
  // overwritten callback is not called.
  m_PendingForward = forward;
  m_PendingCallback = std::move(callback);
  Log::Info("Animation is playing, queuing next splash");
}

// A missing clip lasts no time, and its completion still comes.
float UISplashScreen::ClipLength(const char* clip) const {
  const auto state = m_Animation ? m_Animation->GetState(clip) : nullptr;
  return state ? state->Length() : 0;
}

void UISplashScreen::StartSplashAnimation(bool forward, Action callback) {
  Log::Info("StartSplashAnimation {} current active {}", Flag(forward), Flag(GetGameObject()->IsActiveInHierarchy()));
  // Set before the earlier callback below runs, so a PlaySplash made from it is parked instead of
  // starting inside this one.
  m_IsPlayingAnimation = true;
  m_CurrentForward = forward;
  ++m_Transition;
  if (m_Animation) m_Animation->GetGameObject()->SetActive(true);
  if (m_Completion) m_Completion->Kill();
  // Taken out first: the earlier callback may itself ask for a transition.
  if (const Action earlier = std::exchange(m_Callback, {})) earlier();
  m_Callback = std::move(callback);
  const char* clip = forward ? ForwardClip : BackwardClip;
  if (m_Animation) m_Animation->Play(clip);
  m_Completion = Tweens::DelayedCall(ClipLength(clip), {this, &UISplashScreen::OnAnimationComplete});
}

// A callback that starts another transition leaves the queued one waiting for that, and no fade.
void UISplashScreen::OnAnimationComplete() {
  Log::Info("OnAnimationComplete");
  // Cleared before the callback, so a PlaySplash made there starts at once.
  m_IsPlayingAnimation = false;
  // If this reads 4 and the callback starts a transition, the counter is 5 afterwards and the rest
  // is left to that transition's own completion.
  const int transition = m_Transition;
  if (const Action done = std::exchange(m_Callback, {})) done();
  if (m_Transition != transition) return;
  if (const Action queued = std::exchange(m_PendingCallback, {})) {
    Log::Info("Playing queued splash animation");
    return StartSplashAnimation(m_PendingForward, queued);
  }
  // After a forward clip the cover stays up until a backward one is asked for.
  if (m_CurrentForward) return;
  if (m_FadeOutTime <= 0) return GetGameObject()->SetActive(false);
  FadeOut();
}

void UISplashScreen::FadeOut() {
  if (m_FadeTween) m_FadeTween->Kill();
  if (!m_Image) return GetGameObject()->SetActive(false);
  m_FadeTween =
      TweenFade(*m_Image, 0, m_FadeOutTime)->OnComplete({this, [this] { GetGameObject()->SetActive(false); }});
}

REFLECT(UISplashScreen, type) {
  using Self = UISplashScreen;
  type.Saved("m_Camera", &Self::m_Camera);
  type.Saved("m_Animation", &Self::m_Animation);
  type.Saved("m_FadeOutTime", &Self::m_FadeOutTime);
  type.Property("IsPlayingAnimation", &Self::IsPlayingAnimation);
  type.Method("PlaySplash", &Self::PlaySplash, Defaults(nullptr));
}

}  // namespace Engine
