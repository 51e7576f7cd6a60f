#pragma once

#include <string>

#include "runtime/motion/clips/clip.h"
#include "runtime/scene/behaviour.h"

namespace Runtime {
class ClipPlayer;
}

namespace Engine {

// Plays a clip found by its name or a keyword in it, case ignored, for host code, and says when it has ended. A new
// play or a stop drops the end that was awaited.
class UILegacyAnimationPlayer final : public Runtime::Behaviour {
 public:
  Runtime::Handle<Runtime::ClipPlayer> Animation();
  // Without such a clip, at once.
  void Play(const std::string& clipNameOrKeyword, Runtime::Action onComplete = {});
  void Stop();

 protected:
  void Awake() override { Animation(); }

 private:
  REFLECTED(UILegacyAnimationPlayer);

  static Runtime::Routine EndWait(Runtime::Handle<UILegacyAnimationPlayer> player, std::string clipName,
                                  Runtime::Action onComplete);
  Runtime::Handle<Runtime::Clip> Find(std::string_view nameOrKeyword);

  Runtime::Handle<Runtime::ClipPlayer> m_Animation;
  Runtime::RoutineHandle m_WaitRoutine;
};

}  // namespace Engine
