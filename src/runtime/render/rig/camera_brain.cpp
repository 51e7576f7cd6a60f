/*
 * Chooses the pose and lens for the real camera once per update. ManualUpdate turns the virtual
 * cameras to their targets, lets FollowLeader note a change of leader, and passes the leader's
 * state through Blended to Apply. Apply remembers what it wrote, and the next blend starts from
 * there.
 */
#include "runtime/render/rig/camera_brain.h"

#include "runtime/reflect/reflect.h"
#include "runtime/render/camera.h"
#include "runtime/scene/time.h"
#include "runtime/scene/transform.h"

namespace Runtime {

void CameraBrain::Awake() { m_Camera = GetComponent<Camera>(); }

void CameraBrain::ManualUpdate() {
  // By index, and without a copy: facing a target changes no list, and a frame allocates nothing.
  const auto& enabled = VirtualCamera::Enabled();
  for (size_t i = 0; i < enabled.size(); ++i) {
    if (const Handle<VirtualCamera> camera = enabled[i]) camera->FaceTarget();
  }
  // Comes after the turning, because State reads the rotation that FaceTarget has just set.
  FollowLeader(VirtualCamera::Leading());
  if (!m_Active) return;
  Apply(Blended(m_Active->State()));
}

void CameraBrain::FollowLeader(Handle<VirtualCamera> leader) {
  if (leader == m_Active) return;
  // From wherever the real camera was last put, also when no shot led for a while; the very first shot cuts.
  const bool blend = m_HasOutput && m_DefaultBlend.seconds > 0 && leader;
  m_Active = leader;
  m_Blending = blend;
  m_BlendElapsed = 0;
  // During an unfinished blend this is the pose in between, so a second change of leader goes on
  // from there without a jump.
  if (blend) m_BlendFrom = m_Output;
}

CameraState CameraBrain::Blended(const CameraState& live) {
  if (!m_Blending) return live;
  m_BlendElapsed += Time::Delta();
  // With 0.5 seconds and 0.125 elapsed, progress is 0.25, which InOutSine eases to about 0.15. The
  // live state is read anew each time, so the blend also ends well on a moving shot.
  const float progress = m_BlendElapsed / m_DefaultBlend.seconds;
  if (progress >= 1) {
    m_Blending = false;
    return live;
  }
  return CameraState::Lerp(m_BlendFrom, live, static_cast<float>(Eased(m_DefaultBlend.ease, progress)));
}

void CameraBrain::Apply(const CameraState& state) {
  m_Output = state;
  m_HasOutput = true;
  const auto transform = GetTransform();
  transform->SetPosition(state.position);
  transform->SetRotation(state.rotation);
  // The object is posed even without a camera beside it; just the lens is skipped.
  if (!m_Camera) return;
  m_Camera->SetOrthographicSize(state.lens.orthographicSize);
  m_Camera->SetFieldOfView(state.lens.fieldOfView);
}

REFLECT(CameraBlend, type) {
  type.SavedAndField("Seconds", &CameraBlend::seconds);
  type.SavedAndField("Ease", &CameraBlend::ease);
}

REFLECT(CameraBrain, type) {
  type.Saved("m_DefaultBlend", &CameraBrain::m_DefaultBlend);
  type.Property("ActiveVirtualCamera", &CameraBrain::ActiveVirtualCamera);
  type.Property("IsBlending", &CameraBrain::IsBlending);
  type.Property("OutputCamera", &CameraBrain::OutputCamera);
  type.Method("ManualUpdate", &CameraBrain::ManualUpdate);
}

}  // namespace Runtime
