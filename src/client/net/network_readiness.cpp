#include "client/net/network_readiness.h"

#include "framework/base/log.h"
#include "runtime/net/reachability.h"
#include "runtime/scene/time.h"

namespace GamePlay::NetworkReadiness {

using namespace Runtime;
namespace Log = Framework::Log;

namespace {

std::optional<WaitResult> LookAtWait(double deadline, float timeout, const Callback<bool()>& cancel) {
  if (Time::Real() >= deadline) {
    Log::Warning("NetworkReadiness: timeout after {}s, reachability={}", timeout, ToString(CurrentReachability()));
    return WaitResult::Timeout;
  }
  if (cancel()) return WaitResult::Cancelled;
  if (!IsReachable()) return std::nullopt;
  Log::Info("NetworkReadiness: network ready ({})", ToString(CurrentReachability()));
  return WaitResult::Ready;
}

std::optional<PollResult> LookAtPoll(double deadline, bool& wasReachable, const Callback<bool()>& cancel) {
  if (Time::Real() >= deadline) return PollResult::TimedOut;
  if (cancel()) return PollResult::Cancelled;
  const bool reachable = IsReachable();
  if (!std::exchange(wasReachable, reachable) && reachable) return PollResult::ReachabilityRestored;
  return std::nullopt;
}

}  // namespace

bool IsReachable() { return CurrentReachability() != Reachability::NotReachable; }

Routine WaitUntilReachable(float timeout, float interval) {
  WaitState unread;
  co_await WaitUntilReachable(unread, timeout, interval);
}

Routine WaitUntilReachable(WaitState& state, float timeout, float interval, Callback<bool()> cancel) {
  std::optional<WaitResult> result = WaitResult::Ready;
  if (!IsReachable()) {
    Log::Info("NetworkReadiness: waiting for network (current={})", ToString(CurrentReachability()));
    const double deadline = Time::Real() + timeout;
    while (!(result = LookAtWait(deadline, timeout, cancel))) co_await Wait::RealSeconds(interval);
  }
  state.Result = *result;
}

Routine PollUntilTimeout(PollState& state, float timeout, float interval, Callback<bool()> cancel) {
  const double deadline = Time::Real() + timeout;
  bool wasReachable = IsReachable();
  std::optional<PollResult> result;
  while (!(result = LookAtPoll(deadline, wasReachable, cancel))) co_await Wait::RealSeconds(interval);
  state.Result = *result;
}

}  // namespace GamePlay::NetworkReadiness
