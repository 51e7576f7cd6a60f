/*
 * Adds up capped and scaled steps of real time, measured from one update to the next.
 */
#include "client/story/fablet_time.h"

#include <algorithm>

#include "runtime/scene/time.h"

namespace GamePlay {

// Story time starts at the application's real time, not at zero.
FabletTime::FabletTime() : m_LastUnscaledTime(UnscaledTime()), m_AccumulatedTime(UnscaledTime()) {}

float FabletTime::DeltaTime() const { return UnscaledDeltaTime() * m_TimeScale; }
float FabletTime::UnscaledTime() const { return static_cast<float>(Runtime::Time::Real()); }
float FabletTime::UnscaledDeltaTime() const { return Runtime::Time::UnscaledDelta(); }
int64_t FabletTime::FrameCount() const { return Runtime::Time::FrameCount(); }

void FabletTime::Update() {
  const float now = UnscaledTime();
  if (m_IsPaused) {
    m_LastUnscaledTime = now;
    return;
  }
  const float delta = now - m_LastUnscaledTime;
  m_LastUnscaledTime = now;
  // The cap comes before the scale: at scale 2 a frame of 0.5 s adds 0.1 * 2 = 0.2.
  if (delta > 0) m_AccumulatedTime += std::min(delta, MaxAccumulatedDelta) * m_TimeScale;
}

void FabletTime::OnApplicationPause(bool paused) {
  const float now = UnscaledTime();
  if (!paused) {
    m_IsPaused = false;
    m_LastUnscaledTime = now;
    return;
  }
  // A repeated pause call would count the same step twice.
  if (m_IsPaused) return;
  const float delta = now - m_LastUnscaledTime;
  // Not capped at 0.1: a pause 0.3 s after the last step adds all 0.3, one after 0.6 s nothing.
  if (delta > 0 && delta <= kLargestPauseStep) m_AccumulatedTime += delta * m_TimeScale;
  m_IsPaused = true;
}

}  // namespace GamePlay
