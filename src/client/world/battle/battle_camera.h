#pragma once

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "runtime/core/maths/quaternion.h"
#include "runtime/motion/tweener.h"
#include "runtime/render/property_block.h"
#include "runtime/scene/behaviour.h"

namespace Runtime {
class Camera;
class CameraBrain;
class ImpulseListener;
class ImpulseSource;
class SpriteRenderer;
class VirtualCamera;
}  // namespace Runtime

namespace Engine {
class CameraBase;
}

namespace GamePlay {

class CameraMovement;

// A shot preset of the battle scene, kept with the rig for the scene's authors.
struct CameraConfig {
  std::string Name = "New Config";
  Runtime::Vector3 Position;
  Runtime::Vector3 Rotation;
  float Fov = 40;
  float Time = 0.3f;
};

// The camera rig of the battle scene, on the rig's root object: one real camera driven by a brain, three shots (before
// the fight, the fight, and a close-up that follows a unit), an impulse source for shakes, the registered main camera
// that the UI cameras stack on during a battle, and a backdrop that darkens the field while a unit is highlighted.
// The battle scripts drive it; the restart hands the screen back through the static Disable.
class BattleCamera final : public Runtime::Behaviour {
 public:
  static constexpr float kDefaultScreenRadio = 1334.0f / 750.0f;  // the reference height-to-width ratio

  // The live rig; warns when there is none.
  static Runtime::Handle<BattleCamera> Instance();
  static void Disable();

  void SetPreparePos();
  void SetInitPos();
  void SetShowPos(Runtime::Handle<Runtime::Transform> target);
  void StopAll();
  void Switch(Runtime::Vector3 targetPos, Runtime::Vector3 targetRot, float fov, float duration);
  void Switch(float x, float y, float z, float rX, float rY, float rZ, float fov, float duration) {
    Switch({x, y, z}, {rX, rY, rZ}, fov, duration);
  }
  void ShakeCamera(float gain, float frequency, float duration, float attack, float decay);
  void Highlight(bool highlight, float alpha, float duration);
  void SetAsMainCamera();
  void DeActive();
  void HideBattleCamera();
  void ShowBattleCamera();
  void ReleasePostProcessingOnly() { ReleaseBattleCameraPostProcessing(false); }
  void ReleaseMainCameraPostProcess();
  void Pause();
  void Resume();
  std::tuple<float, float, float> GetPosition() const;
  Runtime::Handle<Runtime::Camera> GetCamera() const { return m_Camera; }
  std::tuple<float, float> GetVisibleSize(float distance) const;
  float ScreenAdaptScaleX() const;
  float ScreenAdaptScaleY() const;

  void ReleaseBattleCameraPostProcessing(bool disableCameras);
  static void ReleaseCameraPostProcessing(Runtime::Handle<Runtime::Camera> camera);
  void StopPost() { ReleaseCameraPostProcessing(m_Camera); }
  void ClearShowTargetOutline(Runtime::Handle<Runtime::Transform> target);
  bool NeedsRuntimeTick() const;

  float Gain = 0;

  bool IsPaused() const { return m_Paused; }
  bool IsMoving() const { return m_Moving; }
  Runtime::Handle<CameraMovement> Movement() const { return m_CameraMovement; }

 private:
  REFLECTED(BattleCamera);

  void Awake() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;

  // The sizes follow the screen's height-to-width ratio, up to 2.2.
  void FitLensesToScreen();
  void FollowShowTarget();
  void WatchForFirstShot();
  void StepMove();
  Runtime::Routine StopPostLater(float seconds);
  Runtime::Handle<Runtime::VirtualCamera> ActiveCamera() const;
  static bool IsOn(const Runtime::Handle<Runtime::VirtualCamera>& camera);

  static inline Runtime::Handle<BattleCamera> s_Instance;
  static inline const Runtime::PropertyId s_OutlineFactorId{"_OutlineFactor"};
  static void Turn(const Runtime::Handle<Runtime::VirtualCamera>& camera, bool on);

  Runtime::Handle<Runtime::VirtualCamera> m_PrepareCamera;
  Runtime::Handle<Runtime::VirtualCamera> m_DefaultCamera;
  Runtime::Handle<Runtime::VirtualCamera> m_ShowCamera;
  float m_TargetSize = 8;
  float m_PrepareTargetSize = 9;
  Runtime::Handle<Engine::CameraBase> m_MainCamera;
  Runtime::Handle<Runtime::CameraBrain> m_Brain;
  Runtime::Handle<Runtime::SpriteRenderer> m_HighlightBg;
  std::vector<CameraConfig> m_CameraConfigs;
  Runtime::Vector3 m_DefaultPosition{0, 12.29f, -24};
  Runtime::Vector3 m_DefaultRotation{25, 0, 0};
  float m_DefaultFov = 40;

  Runtime::Handle<Runtime::Camera> m_Camera;
  int m_CullingMask = ~0;
  Runtime::Handle<Runtime::ImpulseSource> m_ImpulseSource;
  Runtime::Handle<Runtime::ImpulseListener> m_ImpulseListener;
  Runtime::Vector3 m_ShowCamPrefix;
  Runtime::Handle<Runtime::Transform> m_ShowTarget;
  Runtime::Handle<CameraMovement> m_CameraMovement;
  bool m_CameraValid = false;
  Runtime::Vector3 m_TargetPosition;
  Runtime::Quaternion m_TargetRotation;
  float m_TargetFov = 0;
  float m_Duration = 0;
  float m_StartTime = 0;  // 0 for no move; a move begun at game time 0 is told by m_Moving
  bool m_Moving = false;
  bool m_Paused = false;
  std::optional<Runtime::PropertyBlock> m_OutlinePropertyBlock;
  Runtime::TweenerPtr m_HighlightTween;
};

}  // namespace GamePlay
