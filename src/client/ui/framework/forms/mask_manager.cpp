/*
 * Runs a queue of fade steps one at a time and drives the mask form that they act on.
 * StartSequence and AddAction fill the queue and start RunSequence when no routine is held; it
 * awaits one RunStep per action. The form opens asynchronously, so DoFadeIn records what is wanted
 * in the static state below, and either ApplyFade runs now or OnOpenSuccess picks the request up
 * later. The end of a fade comes back through CompleteFade, whose callback releases the waiting
 * step. HideMask, CloseMask and PreloadMask act on the same state without passing through the
 * queue.
 */
#include "client/ui/framework/forms/mask_manager.h"

#include <memory>

#include "client/foundation/utils/paths.h"
#include "client/shell/component_manager.h"
#include "client/ui/framework/forms/ui_mask.h"
#include "client/ui/framework/forms/zuvi_ui_manager.h"
#include "framework/base/base_component.h"
#include "framework/base/log.h"
#include "framework/events/event_component.h"
#include "runtime/core/scoped.h"
#include "runtime/reflect/reflect.h"
#include "runtime/scene/game_object.h"

namespace Engine {

using namespace Runtime;
namespace Log = Framework::Log;
using GamePlay::ZuviUIManager;

namespace {

constexpr char kMaskGroup[] = "System";

Handle<Framework::UIForm> s_UIForm;
Handle<UIMask> s_UIMask;
// Set as soon as the open is requested, so it can be non-zero while s_UIForm is still empty; 0
// means that no mask was asked for, or that it was closed.
int s_MaskId = 0;
bool s_Initialized = false;
// What is wanted rather than what can be seen: true while a fade-in's form still loads, and still
// true after the fade-in has left the mask transparent.
bool s_Showing = false;
// Shared by fades and the preload: a new request overwrites the callback that is in it.
Action s_MaskCallback;
// The callback is a fade's, which has not completed yet.
bool s_FadePending = false;
float s_CurrentDuration = -1;
// Tells OnOpenSuccess which fade to apply once the form has loaded.
bool s_IsFadeIn = false;
bool s_IsPreloaded = false;
std::deque<MaskAction> s_ActionQueue;
bool s_IsExecutingSequence = false;
RoutineHandle s_Sequence;

std::string MaskAsset() { return Utils::GetUIAsset("Common/ui_mask"); }

// Known, and loaded or still loading.
bool MaskFormExists() { return s_MaskId != 0 && ZuviUIManager::Instance()->HasUIForm(s_MaskId); }
bool MaskFormLoaded() { return s_UIForm && s_UIForm->SerialId() == s_MaskId; }

// A duration of 0.5 stays 0.5, while 0 and -1 both give the default of 2.
float FadeDuration() { return s_CurrentDuration > 0 ? s_CurrentDuration : MaskManager::m_DefaultFadeDuration; }

void SetMaskActive(bool active) {
  if (s_UIForm) s_UIForm->GetGameObject()->SetActive(active);
}

Handle<Framework::EventComponent> Events() { return ComponentManager::GetEventComponent(); }

}  // namespace

// ---- The queue ----

void MaskManager::Initialize() {
  const auto events = Events();
  // DoFadeIn and PreloadMask come here again before they open the form, so a call that found no
  // event component is made up for later.
  if (!events) return;
  const auto success = Framework::EventComponent::Handling<Framework::OpenUIFormSuccessEventArgs>(&OnOpenSuccess);
  const auto failure = Framework::EventComponent::Handling<Framework::OpenUIFormFailureEventArgs>(&OnOpenFailure);
  // A restart forgets that it subscribed, but the event component may still hold the handlers.
  if (!events->Check(Framework::OpenUIFormSuccessEventArgs::EventId(), success)) {
    events->Subscribe(Framework::OpenUIFormSuccessEventArgs::EventId(), success);
  }
  if (!events->Check(Framework::OpenUIFormFailureEventArgs::EventId(), failure)) {
    events->Subscribe(Framework::OpenUIFormFailureEventArgs::EventId(), failure);
  }
  s_Initialized = true;
}

void MaskManager::OnRestart() {
  s_Initialized = false;
  s_MaskId = 0;
  s_UIForm = nullptr;
  s_UIMask = nullptr;
  s_Showing = false;
  s_MaskCallback = {};
  s_FadePending = false;
  s_CurrentDuration = -1;
  s_IsFadeIn = false;
  s_IsPreloaded = false;
  s_ActionQueue.clear();
  s_IsExecutingSequence = false;
  std::exchange(s_Sequence, nullptr).Stop();
}

void MaskManager::StartSequence(const std::vector<MaskAction>& actions) {
  // An empty list leaves the queue as it is; it does not clear it.
  if (actions.empty()) return;
  s_ActionQueue.assign(actions.begin(), actions.end());
  if (!s_Sequence) StartSequenceRoutine();
}

void MaskManager::AddAction(MaskActionType type, float duration, Action callback) {
  s_ActionQueue.emplace_back(type, duration, std::move(callback));
  // A running sequence tests the queue again after each step, so it finds the new action by
  // itself.
  if (!s_Sequence) StartSequenceRoutine();
}

void MaskManager::FadeIn(float duration, Action callback) {
  AddAction(MaskActionType::FadeIn, duration, std::move(callback));
}
void MaskManager::FadeOut(float duration, Action callback) {
  AddAction(MaskActionType::FadeOut, duration, std::move(callback));
}
void MaskManager::Wait(float duration, Action callback) {
  AddAction(MaskActionType::Wait, duration, std::move(callback));
}
void MaskManager::Hide(float duration, Action callback) {
  AddAction(MaskActionType::Hide, duration, std::move(callback));
}
void MaskManager::Show() { AddAction(MaskActionType::Show); }

void MaskManager::StopSequence() {
  s_ActionQueue.clear();
  s_IsExecutingSequence = false;
  // A stopped routine does not reach the resets at the end of RunSequence. The handle has to be
  // emptied here, or AddAction would take the sequence for a running one and start nothing.
  std::exchange(s_Sequence, nullptr).Stop();
  if (s_UIMask) s_UIMask->StopGradient();
}

void MaskManager::StartSequenceRoutine() {
  const auto base = ComponentManager::GetBaseComponent();
  if (!base) return Log::Warning("MaskManager: there is no base component to run the sequence on.");
  s_Sequence = base->StartRoutine(RunSequence());
}

Routine MaskManager::RunSequence() {
  s_IsExecutingSequence = true;
  while (!s_ActionQueue.empty()) {
    MaskAction action = std::move(s_ActionQueue.front());
    s_ActionQueue.pop_front();
    // A step of its own, which stopping the sequence leaves to finish.
    const auto base = ComponentManager::GetBaseComponent();
    // The action just taken is dropped, but the resets below still run, so a later action can
    // start a new sequence.
    if (!base) break;
    co_await base->StartRoutine(RunStep(std::move(action)));
  }
  s_Sequence = nullptr;
  s_IsExecutingSequence = false;
}

Routine MaskManager::RunStep(MaskAction action) {
  // Shared with the callback, which may stay in s_MaskCallback after this routine's frame is gone.
  const auto done = std::make_shared<bool>(false);
  const Action complete = [done] { *done = true; };
  switch (action.Type) {
    case MaskActionType::FadeIn:
      DoFadeIn(action.Duration, complete);
      // CompleteFade sets the flag when the fade ends, and OnOpenFailure when the form cannot
      // open, so a failed open does not hold up the queue.
      co_await Wait::Until([done] { return *done; });
      break;
    case MaskActionType::FadeOut:
      DoFadeOut(action.Duration, complete);
      co_await Wait::Until([done] { return *done; });
      break;
    case MaskActionType::Wait:
      co_await Runtime::Wait::Seconds(action.Duration > 0 ? action.Duration : 1);
      break;
    case MaskActionType::Hide:
      HideMask();
      break;
    case MaskActionType::Show:
      // This looks the form up but does not open it: without a loaded one the mask stays as it is,
      // and the step's callback still runs.
      EnsureMaskForm();
      if (s_UIForm) {
        if (s_UIMask) s_UIMask->StopGradient();
        SetMaskActive(true);
        if (s_UIMask) s_UIMask->SetColor({0, 0, 0, 1});
        s_Showing = true;
      }
      break;
  }
  // Runs before the sequence takes its next action; for a fade, only after the wait above has seen
  // the flag.
  action.Callback();
}

// ---- Fades ----

void MaskManager::EnsureMaskForm() {
  if (s_MaskId == 0) return;
  // A handle with another serial id belongs to an earlier opening and must be replaced.
  if (!s_UIForm || s_UIForm->SerialId() != s_MaskId) s_UIForm = ZuviUIManager::Instance()->GetUIForm(s_MaskId);
  if (s_UIForm && !s_UIMask) s_UIMask = s_UIForm->Logic().As<UIMask>();
}

void MaskManager::DoFadeIn(float duration, Action callback) {
  Initialize();
  s_MaskCallback = std::move(callback);
  s_FadePending = true;
  s_CurrentDuration = duration;
  s_IsFadeIn = true;
  if (MaskFormExists()) {
    EnsureMaskForm();
    // While the form is still loading, the fields set above are enough: OnOpenSuccess starts the
    // fade from them.
    if (MaskFormLoaded()) {
      SetMaskActive(true);
      ApplyFadeIn();
    }
    s_Showing = true;
    return;
  }
  s_MaskId = ZuviUIManager::Instance()->OpenUIForm(MaskAsset(), kMaskGroup);
  s_UIForm = nullptr;
  s_UIMask = nullptr;
  s_Showing = true;
}

void MaskManager::DoFadeOut(float duration, Action callback) {
  // Nothing to fade: no mask was opened, or it failed to open, or everything was closed behind our back.
  if (!MaskFormExists()) return callback();
  s_MaskCallback = std::move(callback);
  s_FadePending = true;
  s_CurrentDuration = duration;
  // If a fade-in's form is still loading, this turns the fade that it will start with into a
  // fade-out.
  s_IsFadeIn = false;
  EnsureMaskForm();
  if (MaskFormLoaded()) {
    SetMaskActive(true);
    ApplyFadeOut();
  }
}

void MaskManager::ApplyFadeIn() { ApplyFade(true); }
void MaskManager::ApplyFadeOut() { ApplyFade(false); }

void MaskManager::ApplyFade(bool fadeIn) {
  if (fadeIn) s_IsFadeIn = false;
  // Without the mask component no gradient would report its end, so the fade completes here and
  // the waiting step goes on.
  if (!s_UIMask) return CompleteFade();
  s_UIMask->SetGradientDuration(FadeDuration());
  s_UIMask->OnGradientComplete = &CompleteFade;
  // The start colour is set afresh, so a fade does not depend on where the last one stopped: a
  // fade-in runs from black to alpha 0, a fade-out from transparent to alpha 1.
  fadeIn ? s_UIMask->ResetToBlack() : s_UIMask->ResetToTransparent();
  s_UIMask->StartGradient(fadeIn ? Color(0, 0, 0, 0) : Color(0, 0, 0, 1));
}

void MaskManager::CompleteFade() {
  // Once: the colour change's end, and a hide or close that cut it short, both lead here.
  if (!std::exchange(s_FadePending, false)) return;
  // It stays in its slot after it has run.
  const Action callback = s_MaskCallback;
  // Called through the copy because it may start another fade, which replaces the callback in the
  // slot while this one runs.
  callback();
}

// ---- Outside the queue ----

void MaskManager::HideMask() {
  if (s_MaskId == 0) return;
  s_Showing = false;
  EnsureMaskForm();
  SetMaskActive(false);
  if (s_UIMask) s_UIMask->StopGradient();
  CompleteFade();
}

void MaskManager::CloseMask() {
  if (s_MaskId == 0) return;
  ZuviUIManager::Instance()->CloseUIForm(s_MaskId);
  s_MaskId = 0;
  s_UIForm = nullptr;
  s_UIMask = nullptr;
  s_Showing = false;
  s_CurrentDuration = -1;
  s_IsFadeIn = false;
  s_IsPreloaded = false;
  // Comes after the resets: a callback that starts a fade-in then opens a new form, whose id is
  // not wiped.
  CompleteFade();
}

void MaskManager::PreloadMask(Action onComplete) {
  if (s_IsPreloaded) {
    EnsureMaskForm();
    return onComplete();
  }
  Initialize();
  if (MaskFormExists()) {
    s_IsPreloaded = true;
    return onComplete();
  }
  const auto manager = ZuviUIManager::Instance();
  manager->SetShowLoading(false);
  {
    // Turns the loading display back on even when OpenUIForm throws.
    const ScopeExit restoring([&] { manager->SetShowLoading(true); });
    s_MaskId = manager->OpenUIForm(MaskAsset(), kMaskGroup);
  }
  s_UIForm = nullptr;
  s_UIMask = nullptr;
  // The callback set next is not a fade's, so CompleteFade must not run it from HideMask or
  // CloseMask.
  s_FadePending = false;
  // Copies of this lambda share the one slot, which the first run empties, so onComplete is not
  // called twice.
  s_MaskCallback = [onComplete = std::make_shared<Action>(std::move(onComplete))] {
    s_IsPreloaded = true;
    std::exchange(*onComplete, {})();
  };
}

// ---- The mask form's opening ----

void MaskManager::OnOpenSuccess(const Framework::OpenUIFormSuccessEventArgs& event) {
  if (event.serialId != s_MaskId || s_MaskId == 0) return;
  EnsureMaskForm();
  // A callback while nothing is to be shown is taken for a preload's: the form stays hidden. The
  // slot is emptied before the call, so the callback can set a new one.
  if (s_MaskCallback && !s_Showing) {
    SetMaskActive(false);
    s_IsPreloaded = true;
    s_FadePending = false;
    std::exchange(s_MaskCallback, {})();
    return;
  }
  SetMaskActive(s_Showing);
  if (!s_Showing) return;
  // Applies the latest request: DoFadeIn(0.5) alone gives a half-second fade-in, but a DoFadeOut
  // made before the form had loaded has cleared the flag and gives a fade-out.
  s_IsFadeIn ? ApplyFadeIn() : ApplyFadeOut();
}

void MaskManager::OnOpenFailure(const Framework::OpenUIFormFailureEventArgs& event) {
  if (event.serialId != s_MaskId || s_MaskId == 0) return;
  Log::Error("Failed to open mask UI: {}", event.errorMessage);
  // Cleared before the callback runs, so a later HideMask does not complete the same fade again.
  s_FadePending = false;
  std::exchange(s_MaskCallback, {})();
}

// ---- Questions ----

bool MaskManager::IsShowing() { return s_Showing; }
Handle<UIMask> MaskManager::CurrentUIMask() { return s_UIMask; }
bool MaskManager::IsExecutingSequence() { return s_IsExecutingSequence; }
bool MaskManager::IsPreloaded() { return s_IsPreloaded; }
int MaskManager::MaskId() { return s_MaskId; }
size_t MaskManager::QueuedCount() { return s_ActionQueue.size(); }

REFLECT_ENUM(MaskActionType, FadeIn, FadeOut, Wait, Hide, Show)

REFLECT(MaskAction, type) {
  type.Constructor<MaskActionType, float, Action>(Defaults(-1.f, nullptr));
  type.Field("Type", &MaskAction::Type);
  type.Field("Duration", &MaskAction::Duration);
  type.Field("Callback", &MaskAction::Callback);
}

REFLECT(MaskManager, type) {
  using Self = MaskManager;
  type.StaticProperty("IsShowing", &Self::IsShowing);
  type.StaticProperty("CurrentUIMask", &Self::CurrentUIMask);
  type.StaticProperty("IsExecutingSequence", &Self::IsExecutingSequence);
  type.StaticProperty("IsPreloaded", &Self::IsPreloaded);
  type.Static("Initialize", &Self::Initialize);
  type.Static("OnRestart", &Self::OnRestart);
  type.Static("StartSequence", &Self::StartSequence);
  // A function pointer does not carry C++ default arguments, so the defaults of the declarations
  // are repeated here and have to be kept equal to them.
  type.Static("AddAction", &Self::AddAction, Defaults(-1.f, nullptr));
  type.Static("StopSequence", &Self::StopSequence);
  type.Static("PreloadMask", &Self::PreloadMask, Defaults(nullptr));
  type.Static("FadeIn", &Self::FadeIn, Defaults(-1.f, nullptr));
  type.Static("FadeOut", &Self::FadeOut, Defaults(-1.f, nullptr));
  type.Static("Wait", &Self::Wait, Defaults(-1.f, nullptr));
  type.Static("Hide", &Self::Hide, Defaults(-1.f, nullptr));
  type.Static("Show", &Self::Show);
  type.Static("HideMask", &Self::HideMask);
  type.Static("CloseMask", &Self::CloseMask);
}

}  // namespace Engine
