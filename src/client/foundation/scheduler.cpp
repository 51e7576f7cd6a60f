/*
 * Keeps running timers in one list and idle ones in a pool, and moves them between the two. A pass
 * first records each running timer with its use number, then ticks those whose number still
 * matches. Clearing a timer raises the number, so a callback may unschedule or reuse timers during
 * a pass.
 */
#include "client/foundation/scheduler.h"

#include <ranges>
#include <vector>

#include "runtime/core/numbers.h"
#include "runtime/core/scoped.h"

namespace Engine {

using namespace Runtime;

namespace {

// A timer as it was when a pass began.
struct Visit {
  std::shared_ptr<Timer> timer;
  uint32_t use;
};

struct Timers {
  std::vector<std::shared_ptr<Timer>> active;
  std::vector<std::shared_ptr<Timer>> pool;
  std::vector<Visit> spareVisits;
};

Timers& All() { return Immortal<Timers>(); }

}  // namespace

void Timer::Tick(float elapsed) {
  if (!Enabled || LoopTimes < 1) return;
  // With Delay 1, Interval 0.5 and three loops, it fires at 1, 1.5 and 2. With no delay, m_Timer
  // starts at 0 and the first tick fires.
  float& left = Delay > 0 ? Delay : m_Timer;
  if ((left -= elapsed) <= 0) FireTimer();
}

void Timer::FireTimer() {
  const ScopeExit count([this, use = m_Use] {
    // The callback released this timer, so its new state must not be counted down.
    if (use != m_Use) return;
    LoopTimes = WrappingSubtract(LoopTimes, 1);
    ResetTimer();
  });
  UpdateFunc();
}

void Timer::PrepareForReuse() {
  const uint32_t use = m_Use;
  *this = {};
  m_Use = use + 1;
}

std::shared_ptr<Timer> Scheduler::Schedule(float interval, Action callback, float delay, int loopTimes) {
  auto& pool = All().pool;
  if (pool.empty()) pool.push_back(std::make_shared<Timer>());
  const auto timer = All().active.emplace_back(std::move(pool.back()));
  pool.pop_back();

  timer->PrepareForReuse();
  timer->Interval = interval;
  timer->UpdateFunc = std::move(callback);
  timer->Delay = delay;
  timer->LoopTimes = loopTimes;
  timer->Enabled = true;
  return timer;
}

std::shared_ptr<Timer> Scheduler::ScheduleOnce(float delay, Action callback) {
  const auto timer = Schedule(0, std::move(callback), delay, 1);
  timer->AutoRemove = true;
  return timer;
}

void Scheduler::Unschedule(const std::shared_ptr<Timer>& timer) {
  if (std::erase(All().active, timer) > 0) All().pool.emplace_back(timer)->PrepareForReuse();
}

void Scheduler::UnscheduleAll() {
  while (!All().active.empty()) Unschedule(std::shared_ptr(All().active.front()));
}

void Scheduler::TickAll(float elapsed) {
  // Taken out of the shared state, so a pass begun inside a callback fills a list of its own.
  auto visits = std::move(All().spareVisits);
  for (const auto& timer : All().active | std::views::reverse) visits.push_back({timer, timer->m_Use});

  // Runs also when a callback throws.
  const ScopeExit removeFinished([&] {
    for (const auto& [timer, use] : visits) {
      if (timer->m_Use == use && timer->AutoRemove && timer->LoopTimes <= 0) Unschedule(timer);
    }
    visits.clear();
    All().spareVisits = std::move(visits);
  });
  for (const auto& [timer, use] : visits) {
    if (timer->m_Use == use) timer->Tick(elapsed);
  }
}

}  // namespace Engine
