/*
 * Starts routines that wait and then act, on the framework's base component unless another host is
 * chosen. Delay and DelayFrames are thin starters for the two Invoke routines, and FadeIn uses the
 * first for its callback. IntervalTimer takes a new run number at each Start and Stop, and its
 * loop carries the number it was started with, so a loop whose number is no longer current ends
 * without a tick.
 */
#include "client/foundation/utils/timing.h"

#include "client/shell/component_manager.h"
#include "framework/base/base_component.h"
#include "runtime/motion/tweens.h"
#include "runtime/scene/script_routine.h"
#include "runtime/toolkit/graphics/graphic.h"

namespace Engine::Utils {

using namespace Runtime;

RoutineHandle Delay(float seconds, Action action) {
  return ComponentManager::GetBaseComponent()->StartRoutine(DelayInvoke(seconds, std::move(action)));
}

RoutineHandle DelayFrames(int count, Action action) {
  return ComponentManager::GetBaseComponent()->StartRoutine(DelayFramesInvoke(count, std::move(action)));
}

// Both parameters are taken by value, because the routine outlives the call that made it.
Routine DelayInvoke(float seconds, Action action) {
  co_await Wait::Seconds(seconds);
  action();
}

Routine DelayFramesInvoke(int count, Action action) {
  for (; count > 0; --count) co_await Wait::NextFrame();
  action();
}

void FadeIn(Transform& transform, float duration, Action callback) {
  for (const auto& graphic : transform.GetComponentsInChildren<Graphic>()) {
    // Sets the alpha to zero at once, so that the fade starts there whatever the graphic showed
    // before.
    graphic->CrossFadeAlpha(0, 0, true);
    graphic->CrossFadeAlpha(1, duration, true);
  }
  if (!callback) return;
  Handle<Behaviour> host = transform.GetComponent<Behaviour>();
  if (!host) host = ComponentManager::GetBaseComponent();
  host->StartRoutine(DelayInvoke(duration, std::move(callback)));
}

TweenerPtr Tween(float startValue, float targetValue, float duration, Callback<void(float)> callback) {
  return Tweens::Between(startValue, targetValue, duration, std::move(callback));
}

void IntervalTimer::Start(float interval, Action onTick, bool immediate, Callback<bool()> shouldContinue) {
  Stop();
  m_OnTick = std::move(onTick);
  m_ShouldContinue = std::move(shouldContinue);
  m_Running = true;
  // The first tick may stop or restart this timer, so the number is noted before it and compared
  // after.
  const unsigned run = m_Run;
  if (immediate) m_OnTick();
  if (!ShouldKeepRunning(run)) return;

  const auto base = ComponentManager::GetBaseComponent();
  // Without a base component nothing can tick, so the timer must not go on reporting that it runs.
  if (!base) return Stop();
  m_Coroutine = base->StartRoutine(TickLoop(shared_from_this(), interval > 0 ? interval : 1, run));
}

void IntervalTimer::Stop() {
  ++m_Run;
  m_Running = false;
  m_OnTick = nullptr;
  m_ShouldContinue = nullptr;
  std::exchange(m_Coroutine, {}).Stop();
}

bool IntervalTimer::ShouldKeepRunning(unsigned run) {
  // The number is compared again after the question, because the callback may itself have
  // restarted the timer, and Stop would then end the new run.
  if (run == m_Run && m_ShouldContinue && !m_ShouldContinue() && run == m_Run) Stop();
  return run == m_Run;
}

// Static, with the shared pointer held in the routine, so the timer lives as long as its loop.
Routine IntervalTimer::TickLoop(std::shared_ptr<IntervalTimer> timer, float interval, unsigned run) {
  for (;;) {
    co_await Wait::Seconds(interval);
    if (!timer->ShouldKeepRunning(run)) co_return;
    timer->m_OnTick();
  }
}

std::shared_ptr<IntervalTimer> CreateIntervalTimer() { return std::make_shared<IntervalTimer>(); }

REFLECT(IntervalTimer, type) {
  type.Constructor<>();
  type.Method("Start", &IntervalTimer::Start, Defaults(true, nullptr));
  type.Method("Stop", &IntervalTimer::Stop);
  type.Property("IsRunning", &IntervalTimer::IsRunning);
}

REFLECT_STATICS("Engine.Utils", type) {
  type.Static("Delay", &Delay);
  type.Static("DelayFrames", &DelayFrames);
  type.Static("DelayInvoke",
              [](float seconds, Action action) { return std::make_shared<Routine>(DelayInvoke(seconds, action)); });
  type.Static("DelayFramesInvoke",
              [](int count, Action action) { return std::make_shared<Routine>(DelayFramesInvoke(count, action)); });
  type.Static("FadeIn", &FadeIn, Defaults(0.2f, nullptr));
  type.Static("Tween", &Tween);
  type.Static("CreateIntervalTimer", &CreateIntervalTimer);
}

}  // namespace Engine::Utils
