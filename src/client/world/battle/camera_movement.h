#pragma once

#include "runtime/core/maths/quaternion.h"
#include "runtime/scene/behaviour.h"

namespace Runtime {
class VirtualCamera;
}

namespace GamePlay {

// A slow hand-held drift of a virtual camera around a base pose, driven by two-dimensional noise that grows in over
// its fade-in. The battle rig owns it beside itself; the drift runs only while it has a camera to move.
class CameraMovement final : public Runtime::Behaviour {
 public:
  // The rig offers the camera that leads whenever a shot settles. The drift is kept off: nothing is taken.
  void Enable(Runtime::Handle<Runtime::VirtualCamera> targetCamera);
  void Disable() { m_TargetCamera = nullptr; }
  bool IsActive() const { return bool(m_TargetCamera); }

  // One step of the drift at the current game time; nothing while inactive or paused.
  void Tick();
  void Pause();
  void Resume();

  // Sets the drift going on `camera` from its current pose, as if it had been enabled at `startTime`.
  void Drift(Runtime::Handle<Runtime::VirtualCamera> camera, float startTime, float seed);
  bool IsPaused() const { return m_IsPaused; }
  float NoiseStartTime() const { return m_NoiseStartTime; }

 private:
  REFLECTED(CameraMovement);

  struct Axis {
    Runtime::Vector3 range;
    float speed;
    float smoothTime;
    float timeShift;
    float seedShift;
  };
  // Moves `offset` toward the noise's goal for this frame.
  void Follow(const Axis& axis, float elapsed, float fade, Runtime::Vector3& offset, Runtime::Vector3& velocity) const;

  float m_StartDelay = 2;
  float m_FadeInDuration = 10;
  float m_MoveRangeX = 0.2f;
  float m_MoveRangeY = 0.5f;
  float m_MoveRangeZ = 0;
  float m_MoveSpeed = 0.2f;
  float m_MoveSmoothTime = 2;
  float m_RotateRangeX = 0;
  float m_RotateRangeY = 0;
  float m_RotateRangeZ = 0;
  float m_RotateSpeed = 0;
  float m_RotateSmoothTime = 0.2f;

  Runtime::Handle<Runtime::VirtualCamera> m_TargetCamera;
  Runtime::Vector3 m_BasePosition;
  Runtime::Quaternion m_BaseRotation;
  Runtime::Vector3 m_PositionOffset;
  Runtime::Vector3 m_MoveVelocity;
  Runtime::Vector3 m_RotationOffset;
  Runtime::Vector3 m_RotateVelocity;
  float m_NoiseSeed = 0;
  float m_NoiseStartTime = 0;
  bool m_IsPaused = false;
  float m_PauseTime = 0;
};

}  // namespace GamePlay
