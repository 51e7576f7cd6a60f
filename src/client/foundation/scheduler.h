#pragma once

#include <memory>

#include "runtime/core/callback.h"

namespace Engine {

// One delayed or repeating callback. It fires at most once per tick, and what a tick overshoots is dropped.
class Timer {
 public:
  void Tick(float elapsed);
  // Whatever its state. The firing counts even when the callback fails.
  void FireTimer();
  void ResetTimer() { m_Timer = Interval; }
  void PrepareForReuse();

  float Delay = 0;
  int LoopTimes = 0;
  float Interval = 0;
  Runtime::Action UpdateFunc;
  bool Enabled = false;
  bool AutoRemove = false;

 private:
  friend class Scheduler;

  float m_Timer = 0;
  uint32_t m_Use = 0;  // counts the times it has been cleared, so that a pass notices one released under it
};

// Timers in game time, which the touch module advances. They belong to the process and are pooled: drop the handle of a
// one-shot when it fires, since a later call may hand the same timer out again.
class Scheduler {
 public:
  // Stays registered after its last firing, until it is unscheduled.
  static std::shared_ptr<Timer> Schedule(float interval, Runtime::Action callback, float delay, int loopTimes);
  static std::shared_ptr<Timer> ScheduleOnce(float delay, Runtime::Action callback);
  static void Unschedule(const std::shared_ptr<Timer>& timer);
  static void UnscheduleAll();

  // From the newest timer to the oldest. An error of a callback ends the pass and reaches the caller.
  static void TickAll(float elapsed);
};

}  // namespace Engine
