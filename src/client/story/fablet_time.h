#pragma once

#include "framework/fablet/engine.h"

namespace GamePlay {

// The story's clock. It runs on the application's real time, a step of at most 0.1 s a frame, so that a long frame
// or a stay in the background does not throw a story forward; its scale is the player's tempo.
class FabletTime final : public Fablet::ITime {
 public:
  static constexpr float MaxAccumulatedDelta = 0.1f;
  // A pause later than this after the last step adds nothing: the time in between was not spent in the story.
  static constexpr float kLargestPauseStep = 0.5f;

  FabletTime();

  float Time() const override { return m_AccumulatedTime; }
  float DeltaTime() const override;
  float UnscaledTime() const override;
  float UnscaledDeltaTime() const override;
  int64_t FrameCount() const override;
  float TimeScale() const override { return m_TimeScale; }
  void SetTimeScale(float scale) override { m_TimeScale = scale; }
  void Update() override;
  void OnApplicationPause(bool paused) override;

 private:
  float m_TimeScale = 1;
  float m_LastUnscaledTime;
  float m_AccumulatedTime;
  bool m_IsPaused = false;
};

}  // namespace GamePlay
