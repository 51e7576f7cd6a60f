#pragma once

#include <deque>
#include <vector>

#include "client/foundation/singleton.h"
#include "framework/forms/ui_component.h"

namespace Engine {

class UIMask;

enum class MaskActionType { FadeIn, FadeOut, Wait, Hide, Show };

// One step of the screen's fade sequence. A duration of -1 is none given.
struct MaskAction {
  MaskAction() = default;
  MaskAction(MaskActionType type, float duration = -1, Runtime::Action callback = {})
      : Type(type), Duration(duration), Callback(std::move(callback)) {}

  MaskActionType Type = MaskActionType::FadeIn;
  float Duration = -1;
  Runtime::Action Callback;
};

// Covers the screen with a black mask that fades, driven by a queue of steps: each starts when the one before has
// finished, and may carry a callback. A fade-in makes the scene appear, a fade-out hides it. The mask is the form
// "Common/ui_mask" of the group "System"; the routines run on the framework's base component. All of it belongs to the
// class, and a restart resets it.
class MaskManager final : public Singleton<MaskManager> {
 public:
  static constexpr float m_DefaultFadeDuration = 2.0f;

  static void Initialize();
  static void OnRestart();

  // Replaces the queue. A sequence that runs goes on with it after its current step.
  static void StartSequence(const std::vector<MaskAction>& actions);
  static void AddAction(MaskActionType type, float duration = -1, Runtime::Action callback = {});
  static void FadeIn(float duration = -1, Runtime::Action callback = {});
  static void FadeOut(float duration = -1, Runtime::Action callback = {});
  // One second when the duration is not positive.
  static void Wait(float duration = -1, Runtime::Action callback = {});
  static void Hide(float duration = -1, Runtime::Action callback = {});
  static void Show();
  static void StopSequence();

  static void PreloadMask(Runtime::Action onComplete = {});
  // At once, outside the queue. A fade that waits is completed, so that the queue goes on.
  static void HideMask();
  static void CloseMask();

  static void DoFadeIn(float duration, Runtime::Action callback);
  static void DoFadeOut(float duration, Runtime::Action callback);
  static void ApplyFadeIn();
  static void ApplyFadeOut();
  static void EnsureMaskForm();

  static bool IsShowing();
  static Runtime::Handle<UIMask> CurrentUIMask();
  static bool IsExecutingSequence();
  static bool IsPreloaded();
  static int MaskId();
  static size_t QueuedCount();

 private:
  friend Singleton;
  MaskManager() = default;

  static Runtime::Routine RunSequence();
  static Runtime::Routine RunStep(MaskAction action);
  static void StartSequenceRoutine();
  static void ApplyFade(bool fadeIn);
  static void CompleteFade();
  static void OnOpenSuccess(const Framework::OpenUIFormSuccessEventArgs& event);
  static void OnOpenFailure(const Framework::OpenUIFormFailureEventArgs& event);
};

}  // namespace Engine
