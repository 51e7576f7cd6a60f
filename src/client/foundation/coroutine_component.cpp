/*
 * Turns a callback and some kind of wait into a routine on this component. The overloads for
 * seconds and for a condition build a Wait and pass it to the overload with an optional Wait,
 * which starts the one routine that waits and then calls the action.
 */
#include "client/foundation/coroutine_component.h"

#include <bit>
#include <unordered_map>

#include "runtime/core/scoped.h"
#include "runtime/scene/script_routine.h"

namespace GamePlay {

using namespace Runtime;

namespace {

// Both parameters are taken by value, so they live in the routine's own frame while it is
// suspended.
Routine After(Wait wait, Action action) {
  // A condition that already holds does not suspend by itself.
  co_await (wait.await_ready() ? Wait::NextFrame() : wait);
  action();
}

}  // namespace

std::shared_ptr<const Wait> CoroutineComponent::GetWaitForSecondsCache(float seconds) {
  // The key is the bit pattern of the float, so only identical bits share an entry: 0.1f finds its
  // own again, while 0 and -0 have one each.
  auto& wait = Immortal<std::unordered_map<uint32_t, std::shared_ptr<const Wait>>>()[std::bit_cast<uint32_t>(seconds)];
  if (!wait) wait = std::make_shared<Wait>(Wait::Seconds(seconds));
  return wait;
}

RoutineHandle CoroutineComponent::DoNextframe(Action action) { return DoWait(std::move(action), std::nullopt); }

RoutineHandle CoroutineComponent::DoWait(Action action, std::optional<Wait> wait) {
  return StartRoutine(After(wait.value_or(Wait::NextFrame()), std::move(action)));
}

RoutineHandle CoroutineComponent::DoWait(Action action, float seconds) {
  return DoWait(std::move(action), Wait::Seconds(seconds));
}

// The action runs once keepWaiting returns false.
RoutineHandle CoroutineComponent::DoWait(Action action, Callback<bool()> keepWaiting) {
  return DoWait(std::move(action), Wait::While(std::move(keepWaiting)));
}

// Nothing happens without a handle, so callers need not check whether they started a routine.
void CoroutineComponent::StopSpecialCoroutine(std::optional<RoutineHandle> routine) {
  if (routine) routine->Stop();
}

REFLECT(CoroutineComponent, type) {
  using Self = CoroutineComponent;
  type.StaticProperty("WaitForEndOfFrame", &Self::WaitForEndOfFrame);
  type.StaticProperty("WaitForOneSecond", &Self::WaitForOneSecond);
  type.StaticProperty("WaitForFixedUpdate", &Self::WaitForFixedUpdate);
  type.Static("GetWaitForSecondsCache", &Self::GetWaitForSecondsCache);
  type.Method("DoNextframe", &Self::DoNextframe);
  type.Method("DoWait", Overloaded<Action, std::optional<Wait>>(&Self::DoWait));
  type.Method("DoWait", Overloaded<Action, float>(&Self::DoWait));
  type.Method("DoWait", Overloaded<Action, Callback<bool()>>(&Self::DoWait));
  type.Method("DoCoroutine", &Self::DoCoroutine);
  type.Method("StopSpecialCoroutine", &Self::StopSpecialCoroutine);
}

}  // namespace GamePlay
