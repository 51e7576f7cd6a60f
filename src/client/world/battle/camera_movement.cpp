/*
 * Moves a camera around a remembered base pose with smoothed Perlin noise, in position and in
 * rotation. Drift takes the camera and its pose; each Tick then works out the time since
 * m_NoiseStartTime, lets Follow ease both offsets toward the noise and writes base plus offset to
 * the transform. Pause and Resume move that start time so that paused time does not count.
 */
#include "client/world/battle/camera_movement.h"

#include "runtime/core/maths/scalar.h"
#include "runtime/reflect/reflect.h"
#include "runtime/render/rig/virtual_camera.h"
#include "runtime/scene/time.h"
#include "runtime/scene/transform.h"

namespace GamePlay {

using namespace Runtime;

namespace {

float Now() { return static_cast<float>(Time::Now()); }

// The noise's 0 to 1 as -1 to 1.
float Centred(float x, float y) { return 2 * Maths::PerlinNoise(x, y) - 1; }

// Apart from the position's, so that turning and moving do not follow the same path through the noise.
constexpr float kRotationTimeShift = 100;

}  // namespace

void CameraMovement::Enable(Handle<VirtualCamera>) {}

void CameraMovement::Drift(Handle<VirtualCamera> camera, float startTime, float seed) {
  m_TargetCamera = camera;
  // A null camera ends the drift as Disable does; the old base pose remains but Tick no longer
  // reads it.
  if (!camera) return;
  // Taken once, because Tick writes base plus offset: reading the pose back each frame would pile
  // the offsets up.
  m_BasePosition = camera->GetTransform()->LocalPosition();
  m_BaseRotation = camera->GetTransform()->LocalRotation();
  m_PositionOffset = m_MoveVelocity = m_RotationOffset = m_RotateVelocity = {};
  m_NoiseSeed = seed;
  m_NoiseStartTime = startTime;
  m_IsPaused = false;
}

void CameraMovement::Follow(const Axis& axis, float elapsed, float fade, Vector3& offset, Vector3& velocity) const {
  // The fade slows the walk through the noise as well as shrinking the goal. With the default
  // movement values, 5 seconds in, fade is 0.5, t has advanced by 5 * 0.2 * 0.5 = 0.5, and the y
  // goal stays within about 0.25 of the base.
  const float t = m_NoiseSeed + elapsed * axis.speed * fade + axis.timeShift;
  const float seed = m_NoiseSeed + axis.seedShift;
  const Vector3 goal = Vector3(Centred(t, seed + 1) * axis.range.x, Centred(t + 5, seed + 2) * axis.range.y,
                               Centred(t + 10, seed + 3) * axis.range.z) *
                       fade;
  // The velocity carries over between calls, so position and rotation must each keep their own.
  offset = Vector3::SmoothDamp(offset, goal, velocity, axis.smoothTime, Maths::Infinity, Time::Delta());
}

void CameraMovement::Tick() {
  if (!m_TargetCamera || m_IsPaused) return;
  const auto transform = m_TargetCamera->GetTransform();
  const float now = Now();
  // A start time in the future delays the drift; until then the transform is not written.
  if (now < m_NoiseStartTime) {
    m_PositionOffset = m_RotationOffset = {};
    return;
  }
  const float elapsed = now - m_NoiseStartTime;
  // A fade-in of zero or less means full strength at once and avoids the division.
  const float fade = m_FadeInDuration > 0 ? Maths::Clamp01(elapsed / m_FadeInDuration) : 1;
  Follow({{m_MoveRangeX, m_MoveRangeY, m_MoveRangeZ}, m_MoveSpeed, m_MoveSmoothTime, 0, 0}, elapsed, fade,
         m_PositionOffset, m_MoveVelocity);
  transform->SetLocalPosition(m_BasePosition + m_PositionOffset);
  // The seed shift of 3 puts rotation on noise rows 4 to 6 past the seed, apart from the
  // position's 1 to 3.
  Follow({{m_RotateRangeX, m_RotateRangeY, m_RotateRangeZ}, m_RotateSpeed, m_RotateSmoothTime, kRotationTimeShift, 3},
         elapsed, fade, m_RotationOffset, m_RotateVelocity);
  transform->SetLocalRotation(m_BaseRotation * Quaternion::Euler(m_RotationOffset));
}

void CameraMovement::Pause() {
  // A repeated Pause must not move m_PauseTime, or the time before it would count as drift.
  if (m_IsPaused) return;
  m_PauseTime = Now();
  m_IsPaused = true;
}

void CameraMovement::Resume() {
  if (!m_IsPaused) return;
  m_IsPaused = false;
  // Started at 10, paused at 14 and resumed at 20, the start becomes 16, so elapsed goes on from 4
  // without a jump.
  m_NoiseStartTime += Now() - m_PauseTime;
}

REFLECT(CameraMovement, type) {
  using Self = CameraMovement;
  type.Saved("m_StartDelay", &Self::m_StartDelay);
  type.Saved("m_FadeInDuration", &Self::m_FadeInDuration);
  type.Saved("m_MoveRangeX", &Self::m_MoveRangeX);
  type.Saved("m_MoveRangeY", &Self::m_MoveRangeY);
  type.Saved("m_MoveRangeZ", &Self::m_MoveRangeZ);
  type.Saved("m_MoveSpeed", &Self::m_MoveSpeed);
  type.Saved("m_MoveSmoothTime", &Self::m_MoveSmoothTime);
  type.Saved("m_RotateRangeX", &Self::m_RotateRangeX);
  type.Saved("m_RotateRangeY", &Self::m_RotateRangeY);
  type.Saved("m_RotateRangeZ", &Self::m_RotateRangeZ);
  type.Saved("m_RotateSpeed", &Self::m_RotateSpeed);
  type.Saved("m_RotateSmoothTime", &Self::m_RotateSmoothTime);
  type.Method("Enable", &Self::Enable);
  type.Method("Disable", &Self::Disable);
  type.Property("IsActive", &Self::IsActive);
  type.Method("Tick", &Self::Tick);
  type.Method("Pause", &Self::Pause);
  type.Method("Resume", &Self::Resume);
}

}  // namespace GamePlay
