#pragma once

#include <memory>

#include "runtime/render/render_feature.h"

namespace Engine {

// Gives shaders a clock that can be paused, so that animated materials stand still while the game is paused. Pauses
// nest; a resume continues from the frozen value. It does nothing until it is enabled.
class TimeOverrideFeature final : public Runtime::RenderFeature {
 public:
  static void Pause();
  static void Resume();
  static void ForceResume();
  static bool IsPaused() { return s_PauseCount > 0; }
  static void Enable(bool enable) { s_Enabled = enable; }
  static bool IsEnabled() { return s_Enabled; }
  // Seconds since the scene loaded, less the time spent paused.
  static float GetAdjustedTime();

  void Build() override;
  void QueuePasses(Runtime::Camera& camera, Runtime::RenderPasses& passes) override;

 private:
  REFLECTED(TimeOverrideFeature);
  class ShaderTimeOverridePass;

  static float LevelTime();

  static inline bool s_Enabled = false;
  static inline int s_PauseCount = 0;
  static inline float s_PausedTimeSinceLevelLoad = 0;
  static inline float s_PauseStartRealTime = 0;
  static inline float s_TimeOffset = 0;

  std::shared_ptr<ShaderTimeOverridePass> m_ScriptablePass;
};

// The scripts' way to the shader clock.
namespace ShaderManager {

void Pause();
void Resume(bool force = false);
void Enable(bool enable);

}  // namespace ShaderManager
}  // namespace Engine
