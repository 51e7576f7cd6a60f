#pragma once

namespace Runtime {

// The places where a system of the runtime, or of the client, takes part in the life of the application.
enum class Phase {
  Launch,            // once: the settings and the package are there. An error here stops the start.
  BeforeFirstScene,  // once
  Input,             // each frame, first: the window's events and raw input
  PointerEvents,     // then the UI's event system
  FixedStep,         // after the hooks and routines of each fixed step
  Motion,            // after the update hooks and routines: tweens, clips, particles
  LateMotion,        // after the late hooks
  Layout,            // then layout and mesh rebuilds
  Render,            // only in frames that are drawn
  EndOfFrame,        // after drawing, before destruction
  Shutdown,          // once, when every object has been destroyed
};

// Hangs a function on a phase, from the system's own source file:
//   const LoopHook kTweens(Phase::Motion, &AdvanceTweens);
// Within one phase the lower `order` runs first.
class LoopHook {
 public:
  LoopHook(Phase phase, void (*function)(), int order = 0);

  static void Run(Phase phase);
};

}  // namespace Runtime
