#pragma once

#include <memory>

#include "runtime/scene/routine.h"

// Routines that wait, in real time, for the device to report a way to the internet. The caller awaits one inside its
// own routine and then reads the state, which must live that long.
namespace GamePlay::NetworkReadiness {

inline constexpr float DefaultTimeoutSeconds = 30;
inline constexpr float DefaultPollIntervalSeconds = 0.5f;

enum class WaitResult { Ready, Timeout, Cancelled };
enum class PollResult { Cancelled, ReachabilityRestored, TimedOut };

struct WaitState {
  WaitResult Result = WaitResult::Ready;
};
struct PollState {
  PollResult Result = PollResult::Cancelled;
};

bool IsReachable();

Runtime::Routine WaitUntilReachable(float timeout = DefaultTimeoutSeconds, float interval = DefaultPollIntervalSeconds);
Runtime::Routine WaitUntilReachable(WaitState& state, float timeout, float interval,
                                    Runtime::Callback<bool()> cancel = {});
// Ends early when the device goes from unreachable to reachable, not when it is reachable all along.
Runtime::Routine PollUntilTimeout(PollState& state, float timeout, float interval,
                                  Runtime::Callback<bool()> cancel = {});

}  // namespace GamePlay::NetworkReadiness
