/*
 * Keeps the list of enabled virtual cameras, picks the leading one and reports the state each
 * offers. OnEnable and OnDisable keep the list in order of enabling, and Leading relies on that
 * order to settle ties. FaceTarget writes to the object's transform, while State just reads it, so
 * facing has to come first in a frame.
 */
#include "runtime/render/rig/virtual_camera.h"

#include <algorithm>

#include "runtime/reflect/reflect.h"
#include "runtime/render/rig/impulse.h"
#include "runtime/scene/transform.h"

namespace Runtime {

namespace {

std::vector<Handle<VirtualCamera>>& EnabledList() {
  static std::vector<Handle<VirtualCamera>> s_Enabled;
  return s_Enabled;
}

// Raised before use, so the first camera gets 1 and a serial of 0 means never enabled.
uint64_t s_NextSerial = 0;

}  // namespace

// Position and lens are not clamped, so an ease that overshoots carries through: sizes 5 and 7 at
// 1.1 give 7.2.
CameraState CameraState::Lerp(const CameraState& from, const CameraState& to, float t) {
  return {Vector3::LerpUnclamped(from.position, to.position, t),
          Quaternion::Slerp(from.rotation, to.rotation, t),
          {Maths::LerpUnclamped(from.lens.orthographicSize, to.lens.orthographicSize, t),
           Maths::LerpUnclamped(from.lens.fieldOfView, to.lens.fieldOfView, t)}};
}

const std::vector<Handle<VirtualCamera>>& VirtualCamera::Enabled() { return EnabledList(); }

Handle<VirtualCamera> VirtualCamera::Leading() {
  Handle<VirtualCamera> leading;
  for (const Handle<VirtualCamera>& camera : EnabledList()) {
    // Equal priorities replace the earlier find, so the later enabled wins: of 10, 20 and 20 the
    // third leads.
    if (camera && (!leading || camera->m_Priority >= leading->m_Priority)) leading = camera;
  }
  return leading;
}

void VirtualCamera::Awake() { m_Listener = GetComponent<ImpulseListener>(); }

void VirtualCamera::OnEnable() {
  m_EnableSerial = ++s_NextSerial;
  auto& enabled = EnabledList();
  // Removes this camera's own entry too, so that it appears once and moves to the end, and clears
  // handles whose camera is gone.
  std::erase_if(enabled, [this](const Handle<VirtualCamera>& camera) { return !camera || camera == this; });
  enabled.push_back(this);
}

void VirtualCamera::OnDisable() { std::erase(EnabledList(), Handle<VirtualCamera>(this)); }

void VirtualCamera::FaceTarget() {
  if (!m_LookAt) return;
  const Vector3 toward = m_LookAt->Position() - GetTransform()->Position();
  // Closer than about a millionth of a unit there is no usable direction, and the rotation stays
  // as it was.
  if (toward.SqrMagnitude() > 1e-12f) GetTransform()->SetRotation(Quaternion::LookRotation(toward));
}

CameraState VirtualCamera::State() const {
  const auto transform = GetTransform();
  CameraState state{transform->Position(), transform->Rotation(), m_Lens};
  // A listener added after Awake is not in the field, so it is looked up here on each call.
  const auto listener = m_Listener ? m_Listener : GetComponent<ImpulseListener>();
  // The shake goes into the returned state and not into the transform, so it neither piles up from
  // frame to frame nor disturbs FaceTarget.
  if (listener && listener->IsEnabled()) state.position += listener->Offset();
  return state;
}

REFLECT(CameraLens, type) {
  type.SavedAndField("OrthographicSize", &CameraLens::orthographicSize);
  type.SavedAndField("FieldOfView", &CameraLens::fieldOfView);
}

REFLECT(VirtualCamera, type) {
  type.Saved("m_Priority", &VirtualCamera::m_Priority);
  type.Saved("m_Lens", &VirtualCamera::m_Lens);
  type.Saved("m_LookAt", &VirtualCamera::m_LookAt);
  type.Property("Priority", &VirtualCamera::Priority, &VirtualCamera::SetPriority);
  type.Property("LookAtTarget", &VirtualCamera::LookAtTarget, &VirtualCamera::LookAt);
  // Lens returns a reference, so the setters change one value and leave the other alone.
  type.Property(
      "OrthographicSize", [](VirtualCamera& self) { return self.Lens().orthographicSize; },
      [](VirtualCamera& self, float size) { self.Lens().orthographicSize = size; });
  type.Property(
      "FieldOfView", [](VirtualCamera& self) { return self.Lens().fieldOfView; },
      [](VirtualCamera& self, float degrees) { self.Lens().fieldOfView = degrees; });
}

}  // namespace Runtime
