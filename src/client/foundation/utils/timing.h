#pragma once

#include <memory>

#include "runtime/motion/tweener.h"
#include "runtime/scene/routine.h"

namespace Runtime {
class Transform;
}

// The part of Utils that does things later. Unless it says otherwise it runs in scaled time on the framework's base
// component, so a restart drops what is pending. Every action may be empty.
namespace Engine::Utils {

Runtime::RoutineHandle Delay(float seconds, Runtime::Action action);
// With 0 or less, inside the call.
Runtime::RoutineHandle DelayFrames(int count, Runtime::Action action);
// The same, for a behaviour of the caller's choice.
Runtime::Routine DelayInvoke(float seconds, Runtime::Action action);
Runtime::Routine DelayFramesInvoke(int count, Runtime::Action action);

// Fades all graphics at and below it in, in unscaled time. The callback waits on the object's first behaviour.
void FadeIn(Runtime::Transform& transform, float duration = 0.2f, Runtime::Action callback = {});
Runtime::TweenerPtr Tween(float startValue, float targetValue, float duration, Runtime::Callback<void(float)> callback);

// A repeating call. While it runs it keeps itself alive.
class IntervalTimer : public std::enable_shared_from_this<IntervalTimer> {
 public:
  // Stops it first. An interval of 0 or less is one second. `shouldContinue` is asked before each later tick.
  void Start(float interval, Runtime::Action onTick, bool immediate = true,
             Runtime::Callback<bool()> shouldContinue = {});
  void Stop();
  bool IsRunning() const { return m_Running; }

 private:
  static Runtime::Routine TickLoop(std::shared_ptr<IntervalTimer> timer, float interval, unsigned run);
  bool ShouldKeepRunning(unsigned run);

  Runtime::RoutineHandle m_Coroutine;
  Runtime::Action m_OnTick;
  Runtime::Callback<bool()> m_ShouldContinue;
  bool m_Running = false;
  unsigned m_Run = 0;  // tells a start from the one that a tick has made inside it
};

std::shared_ptr<IntervalTimer> CreateIntervalTimer();

}  // namespace Engine::Utils
