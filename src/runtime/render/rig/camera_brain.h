#pragma once

#include "runtime/motion/ease.h"
#include "runtime/render/rig/virtual_camera.h"

namespace Runtime {

class Camera;

// How a brain goes from one shot to the next. No seconds is a cut.
struct CameraBlend {
  float seconds = 0.5f;
  Ease ease = Ease::InOutSine;
};

// Sits beside a real camera and, late in each frame, gives it the pose and lens of the leading virtual camera: the
// enabled one of the highest priority, the latest enabled on a tie. When the leader changes it blends from where the
// real camera was over its default blend. Without any enabled virtual camera it leaves the camera as it is.
class CameraBrain final : public Behaviour {
 public:
  // False until a frame has found one, and when none is enabled.
  Handle<VirtualCamera> ActiveVirtualCamera() const { return m_Active; }
  bool IsBlending() const { return m_Blending; }
  CameraBlend& DefaultBlend() { return m_DefaultBlend; }
  Handle<Camera> OutputCamera() const { return m_Camera; }

  // What the late step does, for whoever needs the real camera posed at once.
  void ManualUpdate();

 private:
  REFLECTED(CameraBrain);

  void Awake() override;
  void LateUpdate() override { ManualUpdate(); }

  void FollowLeader(Handle<VirtualCamera> leader);
  CameraState Blended(const CameraState& live);
  void Apply(const CameraState& state);

  CameraBlend m_DefaultBlend;

  Handle<Camera> m_Camera;
  Handle<VirtualCamera> m_Active;
  CameraState m_Output;
  CameraState m_BlendFrom;
  float m_BlendElapsed = 0;
  bool m_Blending = false;
  bool m_HasOutput = false;
};

}  // namespace Runtime
