#pragma once

#include <time.h>

#include <chrono>

namespace Testing {

// Bounds a wait that has failed, not one that is slow. What a test waits for is mostly work of its own process, which
// a busy machine stretches by the clock but not by the processor time that it takes. So the wait ends after a minute of
// this process's processor time, or after three minutes by the clock (for what never comes), whichever is first.
class WaitLimit {
 public:
  WaitLimit() = default;

  bool Passed() const { return Clock::now() > m_ByClock || ProcessSeconds() > m_ByWork; }

 private:
  using Clock = std::chrono::steady_clock;
  static constexpr double kMostWorkSeconds = 60;
  static constexpr auto kMostClockTime = std::chrono::minutes(3);

  static double ProcessSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
  }

  Clock::time_point m_ByClock = Clock::now() + kMostClockTime;
  double m_ByWork = ProcessSeconds() + kMostWorkSeconds;
};

}  // namespace Testing
