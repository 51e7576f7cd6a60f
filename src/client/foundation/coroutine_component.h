#pragma once

#include <memory>
#include <optional>

#include "framework/base/framework_component.h"

namespace GamePlay {

// Runs delayed actions and routines for the scripts, and for host code without a behaviour of its own. They end, unrun,
// when its object is deactivated or destroyed.
class CoroutineComponent final : public Framework::FrameworkComponent {
 public:
  static Runtime::Wait WaitForEndOfFrame() { return Runtime::Wait::EndOfFrame(); }
  static Runtime::Wait WaitForOneSecond() { return Runtime::Wait::Seconds(1); }
  static Runtime::Wait WaitForFixedUpdate() { return Runtime::Wait::FixedStep(); }
  // The same object for the same number, for the life of the process.
  static std::shared_ptr<const Runtime::Wait> GetWaitForSecondsCache(float seconds);

  // The action may be empty, and is never called inside these. Without a wait, it is one frame.
  Runtime::RoutineHandle DoNextframe(Runtime::Action action);
  Runtime::RoutineHandle DoWait(Runtime::Action action, std::optional<Runtime::Wait> wait);
  Runtime::RoutineHandle DoWait(Runtime::Action action, float seconds);
  Runtime::RoutineHandle DoWait(Runtime::Action action, Runtime::Callback<bool()> keepWaiting);

  void DoCoroutine(Runtime::Routine routine) { StartRoutine(std::move(routine)); }
  void StopSpecialCoroutine(std::optional<Runtime::RoutineHandle> routine);
};

}  // namespace GamePlay
