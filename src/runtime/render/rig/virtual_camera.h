#pragma once

#include <cstdint>
#include <vector>

#include "runtime/core/maths/quaternion.h"
#include "runtime/scene/behaviour.h"

namespace Runtime {

class ImpulseListener;

// What a virtual camera asks of the real one's lens. The real camera keeps its own projection and takes the value of
// the kind it has.
struct CameraLens {
  float orthographicSize = 5;  // half the height of the view, in world units
  float fieldOfView = 60;      // vertical, in degrees
};

// Where a camera stands, where it looks and what its lens shows: what a virtual camera offers and what a brain
// writes into a real camera.
struct CameraState {
  Vector3 position;
  Quaternion rotation;
  CameraLens lens;

  static CameraState Lerp(const CameraState& from, const CameraState& to, float t);
};

// A shot that a CameraBrain may give to its real camera: the pose of its object, a lens and a priority. With a look-at
// target it turns to face that target every frame. It draws nothing by itself.
class VirtualCamera final : public Behaviour {
 public:
  // The enabled ones, in the order they were enabled.
  static const std::vector<Handle<VirtualCamera>>& Enabled();
  // The enabled one of the highest priority, the latest enabled on a tie; false when none is enabled.
  static Handle<VirtualCamera> Leading();

  int Priority() const { return m_Priority; }
  void SetPriority(int priority) { m_Priority = priority; }
  CameraLens& Lens() { return m_Lens; }
  const CameraLens& Lens() const { return m_Lens; }
  Handle<Transform> LookAtTarget() const { return m_LookAt; }
  void LookAt(Handle<Transform> target) { m_LookAt = target; }

  // Turns the object to its target, when it has one that it does not stand on.
  void FaceTarget();
  // Its pose and lens, with the shake of its impulse listener added.
  CameraState State() const;
  uint64_t EnableSerial() const { return m_EnableSerial; }

 private:
  REFLECTED(VirtualCamera);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  int m_Priority = 10;
  CameraLens m_Lens;
  Handle<Transform> m_LookAt;

  Handle<ImpulseListener> m_Listener;
  uint64_t m_EnableSerial = 0;
};

}  // namespace Runtime
