#pragma once

#include "runtime/core/maths/vector.h"
#include "runtime/scene/behaviour.h"

namespace Engine {

// Spins its object, or swings it back and forth.
class RotateObject final : public Runtime::Behaviour {
 public:
  void StartRotate() { isRotate = true; }
  void StopRotate() { isRotate = false; }
  void ToggleRotate() { isRotate = !isRotate; }
  void SetRotateSpeed(float newSpeed) { rotateSpeed = newSpeed; }

  Runtime::Vector3 rotateAxis = Runtime::Vector3::Up();
  float rotateSpeed = 30;  // degrees a second
  bool isRotate = true;
  bool useWorldSpace = false;  // when spinning
  bool usePingPong = false;
  float maxAngle = 90;
  float currentAngle = 0;

 private:
  void Update() override;
};

}  // namespace Engine
