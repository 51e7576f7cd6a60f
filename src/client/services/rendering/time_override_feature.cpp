/*
 * Replaces the shader time globals with a clock that can be stopped. The static pause functions
 * keep a nesting count, a frozen time and an offset; GetAdjustedTime derives the clock from these,
 * and the pass that the feature queues for a camera writes it into the globals when it runs.
 * Pausing changes the static state whether or not the override is enabled, and ShaderManager and
 * the reflected names at the end give scripts the same calls.
 */
#include "client/services/rendering/time_override_feature.h"

#include <cmath>

#include "runtime/reflect/reflect.h"
#include "runtime/render/shader.h"
#include "runtime/scene/time.h"

namespace Engine {

using namespace Runtime;

namespace {

const PropertyId kTime = "_Time";
const PropertyId kSinTime = "_SinTime";
const PropertyId kCosTime = "_CosTime";
const PropertyId kDeltaTime = "kiln_DeltaTime";
const PropertyId kTimeParameters = "_TimeParameters";
const PropertyId kLastTimeParameters = "_LastTimeParameters";

// The share of the gap to the newest delta that one run closes: 0.010 smoothed and 0.020 new give
// 0.012.
constexpr float kSmoothing = 0.2f;

// A paused delta is 0, so its reciprocal is given as 0 rather than infinity.
float Inverse(float value) { return value > 0 ? 1 / value : 0; }

}  // namespace

// Before everything the camera draws, it replaces the time globals that the pipeline set.
class TimeOverrideFeature::ShaderTimeOverridePass final : public RenderPass {
 public:
  ShaderTimeOverridePass() { stage = RenderStage::BeforePrePasses; }

  bool OnlySetsGlobals() const override { return true; }

  void Execute(const CameraFrame&) override {
    // While disabled, the pass leaves both the globals and its own saved values as they were.
    if (!s_Enabled) return;
    const bool paused = IsPaused();
    const float t = GetAdjustedTime();
    const float t0 = m_SavedTimeLastFrame;
    const float dt = paused ? 0 : Time::Delta();
    // The first delta is taken whole, since smoothing up from 0 would start far too low. A pause
    // keeps the average for afterwards.
    if (!paused) m_SmoothDelta = m_SmoothDelta > 0 ? m_SmoothDelta + (dt - m_SmoothDelta) * kSmoothing : dt;
    const float sdt = paused ? 0 : m_SmoothDelta;
    PropertyBlock& globals = Shader::Globals();
    globals.SetVector(kTime, {t / 20, t, 2 * t, 3 * t});
    globals.SetVector(kSinTime, {std::sin(t / 8), std::sin(t / 4), std::sin(t / 2), std::sin(t)});
    globals.SetVector(kCosTime, {std::cos(t / 8), std::cos(t / 4), std::cos(t / 2), std::cos(t)});
    globals.SetVector(kDeltaTime, {dt, Inverse(dt), sdt, Inverse(sdt)});
    globals.SetVector(kTimeParameters, {t, std::sin(t), std::cos(t), 0});
    globals.SetVector(kLastTimeParameters, {t0, std::sin(t0), std::cos(t0), 0});
    // Comes last, because t0 above needs the former value.
    if (!paused) m_SavedTimeLastFrame = t;
  }

 private:
  float m_SavedTimeLastFrame = 0;
  float m_SmoothDelta = 0;
};

float TimeOverrideFeature::LevelTime() { return static_cast<float>(Time::SinceSceneLoad()); }

// What is frozen is the time that shaders were shown, so that later pauses do not jump.
void TimeOverrideFeature::Pause() {
  // Only the outermost pause freezes; a nested one would move the frozen value forward.
  if (s_PauseCount++ > 0) return;
  s_PausedTimeSinceLevelLoad = LevelTime() - s_TimeOffset;
  s_PauseStartRealTime = static_cast<float>(Time::Real());
}

// Continues from the frozen value, whatever the time scale was meanwhile.
void TimeOverrideFeature::Resume() {
  if (s_PauseCount <= 0) return;
  // With offset 0, a pause at 10 s and a resume at 15 s make the offset 5, so at 16 s the clock
  // shows 11.
  if (--s_PauseCount == 0) s_TimeOffset = LevelTime() - s_PausedTimeSinceLevelLoad;
}

void TimeOverrideFeature::ForceResume() {
  // Without a pause the frozen value is stale, and an offset taken from it would make the clock
  // jump.
  if (s_PauseCount > 0) s_TimeOffset = LevelTime() - s_PausedTimeSinceLevelLoad;
  s_PauseCount = 0;
}

float TimeOverrideFeature::GetAdjustedTime() {
  return IsPaused() ? s_PausedTimeSinceLevelLoad : LevelTime() - s_TimeOffset;
}

void TimeOverrideFeature::Build() { m_ScriptablePass = std::make_shared<ShaderTimeOverridePass>(); }

void TimeOverrideFeature::QueuePasses(Camera&, RenderPasses& passes) {
  if (m_ScriptablePass) passes.push_back(m_ScriptablePass);
}

void ShaderManager::Pause() { TimeOverrideFeature::Pause(); }

void ShaderManager::Resume(bool force) { force ? TimeOverrideFeature::ForceResume() : TimeOverrideFeature::Resume(); }

void ShaderManager::Enable(bool enable) { TimeOverrideFeature::Enable(enable); }

REFLECT(TimeOverrideFeature, type) {
  using Self = TimeOverrideFeature;
  type.Static("Pause", &Self::Pause);
  type.Static("Resume", &Self::Resume);
  type.Static("ForceResume", &Self::ForceResume);
  type.StaticProperty("IsPaused", &Self::IsPaused);
  type.Static("Enable", &Self::Enable);
  type.Static("GetAdjustedTime", &Self::GetAdjustedTime);
}

REFLECT_STATICS("Engine.ShaderManager", type) {
  type.Static("Pause", &ShaderManager::Pause);
  type.Static("Resume", &ShaderManager::Resume, Defaults(false));
  type.Static("Enable", &ShaderManager::Enable);
}

}  // namespace Engine
