#pragma once

#include <optional>

#include "runtime/core/maths/vector.h"
#include "runtime/motion/curve.h"
#include "runtime/scene/behaviour.h"

namespace Engine {

// Moves its object along three curves for a set time, and then starts over or destroys it.
class CurveControlledEffect final : public Runtime::Behaviour {
 public:
  enum class SpaceMode { World, Local };

  // Puts the object back where it was when this was enabled.
  void ResetEffect();
  void Play();
  void Stop() { ResetEffect(); }

  float appearTime = 0;
  float destroyTime = 5;
  float previewTime = 0;  // the effect's clock
  bool autoPreviewInEditor = true;
  SpaceMode spaceMode = SpaceMode::World;
  Runtime::Curve xPositionCurve = Runtime::Curve::Constant(0);
  Runtime::Curve yPositionCurve = Runtime::Curve::Constant(0);
  Runtime::Curve zPositionCurve = Runtime::Curve::Constant(0);
  Runtime::Curve speedMultiplierCurve = Runtime::Curve::Constant(1);
  Runtime::Vector3 basePosition;
  float duration = 5;
  bool loop = false;

 private:
  void OnEnable() override { Capture(); }
  void OnDisable() override { ResetEffect(); }
  void Update() override;

  void Capture();
  void MoveTo(Runtime::Vector3 position) const;

  std::optional<Runtime::Vector3> m_InitialPosition;
  float m_LastLoopTime = 0;
};

}  // namespace Engine
