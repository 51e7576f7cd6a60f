#pragma once

#include <map>
#include <vector>

#include "runtime/scene/behaviour.h"

namespace Runtime {
class Animator;
}

namespace GamePlay {

// Pauses, resumes and scales the speed of the animators on its object and, unless told otherwise, below it. Each
// animator's speed is recorded when it is first collected, and the speed factor multiplies that.
class AnimatorController final : public Runtime::Behaviour {
 public:
  void Pause();
  void Resume();
  // Collects again; an animator already known keeps the speed recorded for it.
  void RefreshAnimators() { CollectAnimators(true); }
  // Also while paused, which it stays.
  void SetSpeed(float speed);
  bool IsPaused() const { return m_IsPaused; }
  void CollectAnimators(bool forceRefresh);

  const std::vector<Runtime::Handle<Runtime::Animator>>& Animators() const { return m_Animators; }

 private:
  REFLECTED(AnimatorController);

  void Awake() override { CollectAnimators(false); }
  void OnEnable() override;
  void OnDisable() override;

  bool m_IncludeChildren = true;
  bool m_AutoPauseOnDisable = true;
  float m_Speed = 1;

  std::vector<Runtime::Handle<Runtime::Animator>> m_Animators;
  std::map<Runtime::Handle<Runtime::Animator>, float> m_OriginalSpeeds;
  bool m_IsPaused = false;
  bool m_IsCollected = false;
};

}  // namespace GamePlay
