/*
 * Drives the battle's camera rig by switching virtual cameras on and off and working on whichever
 * one the brain reports as active. The shot methods and Switch record what is wanted, and Update
 * does what takes time: following the close-up's target, waiting for the first active shot and
 * easing a move. Switch turns CameraMovement off and StepMove turns it on again on arrival, so the
 * two do not steer one camera at once. SetAsMainCamera and DeActive are a pair: the first stacks
 * the UI cameras on this rig, the second hands them back.
 */
#include "client/world/battle/battle_camera.h"

#include <algorithm>
#include <cmath>

#include "client/foundation/kiln_extensions.h"
#include "client/foundation/random_util.h"
#include "client/services/cameras/camera_manager.h"
#include "client/services/rendering/gaussian_blur_feature.h"
#include "client/world/battle/camera_movement.h"
#include "framework/base/log.h"
#include "runtime/motion/shortcuts/render_tweens.h"
#include "runtime/motion/skeletons/skeleton_figure.h"
#include "runtime/os/screen.h"
#include "runtime/reflect/reflect.h"
#include "runtime/render/camera.h"
#include "runtime/render/renderers/sprite_renderer.h"
#include "runtime/render/rig/camera_brain.h"
#include "runtime/render/rig/impulse.h"
#include "runtime/render/rig/virtual_camera.h"
#include "runtime/scene/time.h"
#include "runtime/scene/transform.h"

namespace GamePlay {

using namespace Runtime;
namespace Log = Framework::Log;

namespace {

// Caps the height-to-width ratio used for the lens sizes: a 1080 by 2400 screen has 2.22 and is
// treated as 2.2.
constexpr float kMaxScreenRatio = 2.2f;
// Below these a move has arrived, and snaps onto its target.
constexpr float kSnapDistance = 0.01f;
constexpr float kSnapDegrees = 0.01f;
constexpr float kSnapFov = 0.01f;
// Keeps the divisor in StepMove above zero; a frame longer than this finishes the move in one
// step.
constexpr float kShortestMove = 0.001f;  // seconds
constexpr float kStopPostDelay = 1;      // seconds of game time after a close-up starts
constexpr float kListenerGainScale = 10;

float Now() { return static_cast<float>(Time::Now()); }

// Height over width, so 750 by 1334 gives about 1.78. This is the inverse of the aspect that
// GetVisibleSize multiplies by.
float ScreenRatio() { return static_cast<float>(Screen::Height()) / static_cast<float>(Screen::Width()); }

// Both from {-1, 0, 1}, a first; never both 0: then one of them, picked at random, becomes 1 or -1.
Vector3 ShakeDirection() {
  // The vector is not normalised: a diagonal such as (1, -1, 0) is about 1.41 long, a straight
  // push 1.
  const auto a = static_cast<float>(Engine::RandomUtil::RangeRandomInt(-1, 1));
  const auto b = static_cast<float>(Engine::RandomUtil::RangeRandomInt(-1, 1));
  if (a != 0 || b != 0) return {a, b, 0};
  // Here c picks the axis and sign the direction, so a draw of (0, 0) still gives a shake.
  const int c = Engine::RandomUtil::RangeRandomInt(0, 1);
  const float sign = Engine::RandomUtil::RangeRandomInt(0, 1) == 1 ? 1.0f : -1.0f;
  return c == 0 ? Vector3(sign, 0, 0) : Vector3(0, sign, 0);
}

}  // namespace

Handle<BattleCamera> BattleCamera::Instance() {
  if (!s_Instance) Log::Warning("BattleCamera is null");
  return s_Instance;
}

// Reads s_Instance directly, because having no rig is a normal case here and Instance() would log
// a warning.
void BattleCamera::Disable() {
  if (const Handle<BattleCamera> rig = s_Instance) rig->DeActive();
}

// Records the state that later calls overwrite, so it has to run before them: the culling mask
// that HideBattleCamera zeroes, and the close-up camera's local position, which FollowShowTarget
// uses as its offset from the unit. The registered main camera stays inactive until
// SetAsMainCamera.
void BattleCamera::Awake() {
  s_Instance = this;
  m_Camera = GetComponentInChildren<Camera>(true);
  if (m_Camera) m_CullingMask = m_Camera->CullingMask();
  FitLensesToScreen();
  if (m_DefaultCamera) m_ImpulseListener = m_DefaultCamera->GetComponent<ImpulseListener>();
  m_ImpulseSource = GetComponent<ImpulseSource>();
  if (m_ShowCamera) m_ShowCamPrefix = m_ShowCamera->GetTransform()->LocalPosition();
  if (m_MainCamera) m_MainCamera->GetGameObject()->SetActive(false);
  m_CameraMovement = Engine::KilnExtensions::AddMissingComponent<CameraMovement>(*GetGameObject());
}

// An orthographic size is half the visible height, so scaling it with the ratio keeps the visible
// width constant. With a target size of 8, a 750 by 1334 screen gets 8 and a 2.2 screen about 9.9,
// both about 9 units wide. Beyond the cap the height stays at 9.9 and the width shrinks.
void BattleCamera::FitLensesToScreen() {
  const float ratio = std::min(ScreenRatio(), kMaxScreenRatio);
  const float size = m_TargetSize / kDefaultScreenRadio * ratio;
  if (m_Camera) m_Camera->SetOrthographicSize(size);
  if (m_DefaultCamera) m_DefaultCamera->Lens().orthographicSize = size;
  if (m_PrepareCamera) m_PrepareCamera->Lens().orthographicSize = m_PrepareTargetSize / kDefaultScreenRadio * ratio;
}

void BattleCamera::OnDestroy() {
  ReleaseBattleCameraPostProcessing(false);
  // Another rig's Awake may already have taken over s_Instance, and that one must stay registered.
  if (s_Instance == this) s_Instance = nullptr;
}

// Asks for more than Turn sets: a camera that is enabled on an inactive object still counts as
// off.
bool BattleCamera::IsOn(const Handle<VirtualCamera>& camera) { return camera && camera->IsActiveAndEnabled(); }

void BattleCamera::Turn(const Handle<VirtualCamera>& camera, bool on) {
  if (camera) camera->SetEnabled(on);
}

Handle<VirtualCamera> BattleCamera::ActiveCamera() const { return m_Brain ? m_Brain->ActiveVirtualCamera() : nullptr; }

// True while a close-up is on, until a first active shot has been seen, and during a move.
// Otherwise Update has nothing to do.
bool BattleCamera::NeedsRuntimeTick() const { return IsOn(m_ShowCamera) || !m_CameraValid || m_Moving; }

void BattleCamera::Update() {
  if (m_Paused || !NeedsRuntimeTick()) return;
  FollowShowTarget();
  WatchForFirstShot();
  StepMove();
}

// Runs after Update, so the movement works on the position that the frame's Update left. It does
// not depend on NeedsRuntimeTick, only on the pause and on the movement being active.
void BattleCamera::LateUpdate() {
  if (!m_Paused && m_CameraMovement && m_CameraMovement->IsActive()) m_CameraMovement->Tick();
}

void BattleCamera::FollowShowTarget() {
  if (IsOn(m_ShowCamera) && m_ShowTarget) {
    // Adds the offset in world space, so the unit's own rotation and scale do not swing or stretch
    // it.
    m_ShowCamera->GetTransform()->SetPosition(m_ShowTarget->Position() + m_ShowCamPrefix);
  }
}

// The brain may have no active camera in the first frames, so the movement cannot be attached in
// Awake. m_CameraValid makes this happen once.
void BattleCamera::WatchForFirstShot() {
  if (m_CameraValid) return;
  if (const auto active = ActiveCamera()) {
    m_CameraValid = true;
    if (m_CameraMovement) m_CameraMovement->Enable(active);
  }
}

// Each frame covers the same share of what is left of the way, so the camera eases in and arrives late.
void BattleCamera::StepMove() {
  const auto camera = ActiveCamera();
  if (!m_Moving || !camera) return;
  // m_Duration sets the pace and is not the time of arrival. At 60 frames a second and 0.3 s the
  // share is about 0.056, so after 0.3 s some 36% of the way is left, and 10 units take about 2 s
  // to come within the snap distance.
  const float share = Maths::Clamp01(Time::Delta() / m_Duration);
  const auto transform = camera->GetTransform();
  const Vector3 position = transform->Position();
  const Quaternion rotation = transform->Rotation();
  // A reference into the camera's lens: the assignments below change the live field of view.
  float& fov = camera->Lens().fieldOfView;
  transform->SetPosition(position + (m_TargetPosition - position) * share);
  transform->SetRotation(Quaternion::Lerp(rotation, m_TargetRotation, share));
  fov += (m_TargetFov - fov) * share;

  // Position, rotation and field of view must all be close, since they can get there at different
  // frames. Without the snap the easing would only creep nearer.
  const bool arrived = Vector3::Distance(transform->Position(), m_TargetPosition) < kSnapDistance &&
                       Quaternion::Angle(transform->Rotation(), m_TargetRotation) < kSnapDegrees &&
                       std::abs(fov - m_TargetFov) < kSnapFov;
  if (!arrived) return;
  transform->SetPosition(m_TargetPosition);
  transform->SetRotation(m_TargetRotation);
  fov = m_TargetFov;
  // Handed over after the exact target is set, so the movement starts from the final pose and not
  // from one just short of it.
  if (m_CameraMovement) m_CameraMovement->Enable(camera);
  m_StartTime = 0;
  m_Moving = false;
}

void BattleCamera::SetPreparePos() {
  Turn(m_DefaultCamera, false);
  Turn(m_ShowCamera, false);
  Turn(m_PrepareCamera, true);
  if (m_Camera) m_Camera->SetOrthographic(true);
}

void BattleCamera::SetInitPos() {
  Turn(m_PrepareCamera, false);
  Turn(m_ShowCamera, false);
  Turn(m_DefaultCamera, true);
}

// Only the LookAt and the switch-on need m_ShowCamera; the rest happens without it too. With a
// null target nothing is followed and no outline is cleared. The close-up is in perspective,
// unlike the orthographic shot of SetPreparePos.
void BattleCamera::SetShowPos(Handle<Transform> target) {
  Turn(m_DefaultCamera, false);
  Turn(m_PrepareCamera, false);
  if (m_ShowCamera) {
    m_ShowCamera->LookAt(target);
    Turn(m_ShowCamera, true);
  }
  m_ShowTarget = target;
  if (m_Camera) m_Camera->SetOrthographic(false);
  StartRoutine(StopPostLater(kStopPostDelay));
  ClearShowTargetOutline(target);
}

// Waits without blocking the caller, then turns off post-processing on m_Camera, which leaves the
// opening of the close-up with its effects.
Routine BattleCamera::StopPostLater(float seconds) {
  co_await Wait::Seconds(seconds);
  StopPost();
}

void BattleCamera::StopAll() {
  Turn(m_PrepareCamera, false);
  Turn(m_DefaultCamera, false);
  Turn(m_ShowCamera, false);
}

void BattleCamera::Switch(Vector3 targetPos, Vector3 targetRot, float fov, float duration) {
  m_TargetPosition = targetPos;
  m_TargetRotation = Quaternion::Euler(targetRot);
  m_TargetFov = fov;
  Handle<VirtualCamera> camera = ActiveCamera();
  // Before the brain reports an active camera, the fight camera can still take the pose if it is
  // on.
  if (!camera && IsOn(m_DefaultCamera)) camera = m_DefaultCamera;
  if (!camera) {
    Log::Warning("BattleCamera.Switch: No available virtual camera found");
    return;
  }
  // Must come before the pose is touched, or the movement would go on steering the same camera in
  // LateUpdate.
  if (m_CameraMovement) m_CameraMovement->Disable();
  // A timed move is only recorded here; StepMove carries it out. A new call during a move replaces
  // the target, and the easing goes on from wherever the camera is.
  if (duration > 0) {
    m_StartTime = Now();
    m_Moving = true;
    m_Duration = std::max(duration, kShortestMove);
    return;
  }
  // Zero or a negative duration places the camera at once. Clearing m_Moving also drops a move in
  // progress, which would otherwise keep pulling the camera.
  m_Duration = m_StartTime = 0;
  m_Moving = false;
  camera->GetTransform()->SetPosition(m_TargetPosition);
  camera->GetTransform()->SetRotation(m_TargetRotation);
  camera->Lens().fieldOfView = m_TargetFov;
}

// Works in the fight shot only, as the listener sits on that camera. A gain of 5 reaches the
// listener as 0.5. The envelope takes attack, duration, decay, a different order from the
// parameters. The frequency and envelope stay on the source until the next shake overwrites them.
void BattleCamera::ShakeCamera(float gain, float frequency, float duration, float attack, float decay) {
  if (!IsOn(m_DefaultCamera)) return;
  if (m_ImpulseListener) m_ImpulseListener->SetGain(gain / kListenerGainScale);
  if (!m_ImpulseSource) return;
  ImpulseDefinition& definition = m_ImpulseSource->Definition();
  definition.frequencyGain = frequency;
  definition.envelope = {attack, duration, decay};
  m_ImpulseSource->GenerateImpulse(ShakeDirection());
}

// Fades only the alpha and keeps the backdrop's colour. Clearing the highlight ignores the alpha
// argument and goes to 0; on a backdrop that is already inactive it does nothing.
void BattleCamera::Highlight(bool highlight, float alpha, float duration) {
  if (!m_HighlightBg) return;
  const auto backdrop = m_HighlightBg->GetGameObject();
  if (!backdrop->IsActiveSelf() && !highlight) return;
  backdrop->SetActive(true);
  // Two tweens would pull the same colour towards different targets, so the older one goes first.
  if (m_HighlightTween) m_HighlightTween->Kill();
  m_HighlightTween = nullptr;
  Color target = m_HighlightBg->GetColor();
  target.a = highlight ? alpha : 0;
  if (duration > 0) {
    m_HighlightTween = TweenColor(*m_HighlightBg, target, duration);
    if (!highlight) {
      // The backdrop must stay active until the fade-out ends, or the fade would not be seen. The
      // callback holds the object's handle, not this rig, and checks it before use.
      m_HighlightTween->OnComplete([backdrop] {
        if (backdrop) backdrop->SetActive(false);
      });
    }
    return;
  }
  m_HighlightBg->SetColor(target);
  if (!highlight) backdrop->SetActive(false);
}

// The old main camera is cleared before this one is activated and given the UI cameras. It also
// lifts the rig's pause.
void BattleCamera::SetAsMainCamera() {
  const auto cameras = Engine::CameraManager::Instance();
  cameras->ClearMainCamera();
  if (m_MainCamera) m_MainCamera->GetGameObject()->SetActive(true);
  cameras->AddUICameraTo(m_MainCamera);
  m_Paused = false;
}

// Switches the rig's cameras off and empties its stack before the UI cameras go back to the main
// camera.
void BattleCamera::DeActive() {
  ReleaseBattleCameraPostProcessing(true);
  const auto cameras = Engine::CameraManager::Instance();
  if (m_MainCamera) cameras->ClearCameraStack(m_MainCamera);
  cameras->AddUICameraToMain();
  cameras->ReleaseMainCameraPostProcessTargets();
}

void BattleCamera::ReleaseMainCameraPostProcess() {
  Engine::CameraManager::Instance()->ReleaseMainCameraPostProcessTargets();
}

// A mask of 0 draws no layer while the camera itself stays enabled. ShowBattleCamera puts back the
// mask read in Awake, so a mask set in between is lost.
void BattleCamera::HideBattleCamera() {
  if (m_Camera) m_Camera->SetCullingMask(0);
}

void BattleCamera::ShowBattleCamera() {
  if (m_Camera) m_Camera->SetCullingMask(m_CullingMask);
}

void BattleCamera::Pause() {
  m_Paused = true;
  if (m_CameraMovement) m_CameraMovement->Pause();
}

void BattleCamera::Resume() {
  m_Paused = false;
  if (m_CameraMovement) m_CameraMovement->Resume();
}

// The position of m_MainCamera, not of the camera that GetVisibleSize measures; zeros when there
// is none.
std::tuple<float, float, float> BattleCamera::GetPosition() const {
  if (!m_MainCamera) return {0, 0, 0};
  const Vector3 position = m_MainCamera->GetTransform()->Position();
  return {position.x, position.y, position.z};
}

// The distance matters only in perspective: a field of view of 40 degrees at distance 10 shows 2 *
// 10 * tan(20°), about 7.28 units of height. Without a camera both sizes are 1, so a caller can
// divide by them.
std::tuple<float, float> BattleCamera::GetVisibleSize(float distance) const {
  if (!m_Camera) return {1, 1};
  const float height = m_Camera->IsOrthographic()
                           ? 2 * m_Camera->OrthographicSize()
                           : 2 * distance * std::tan(m_Camera->FieldOfView() * Maths::Deg2Rad / 2);
  return {height * m_Camera->Aspect(), height};
}

// Above 1 only on screens wider than the reference: 1536 by 2048 gives 0.75 * 1.78, about 1.33,
// and taller screens give 1.
float BattleCamera::ScreenAdaptScaleX() const {
  return std::max(1.0f,
                  static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height()) * kDefaultScreenRadio);
}

// Makes up for the smaller lens that FitLensesToScreen sets on a wide screen: at 1536 by 2048 a
// target size of 8 becomes about 6, so the scale is about 1.33, matching ScreenAdaptScaleX.
float BattleCamera::ScreenAdaptScaleY() const {
  if (!m_Camera || !m_Camera->IsOrthographic()) return 1;
  return std::max(1.0f, m_TargetSize / m_Camera->OrthographicSize());
}

// OnDestroy passes false and leaves the cameras' active state alone; DeActive passes true and
// switches them off as well. The blur feature may not exist, hence the check.
void BattleCamera::ReleaseBattleCameraPostProcessing(bool disableCameras) {
  ReleaseCameraPostProcessing(m_Camera);
  if (m_MainCamera) ReleaseCameraPostProcessing(m_MainCamera->GetCamera());
  if (disableCameras) {
    if (m_MainCamera) m_MainCamera->GetGameObject()->SetActive(false);
    if (m_Camera) m_Camera->SetEnabled(false);
  }
  if (const auto blur = Engine::GaussianBlurFeature::Instance()) {
    blur->RemoveBlurCamera(m_Camera);
    blur->ClearBlurCameraStack();
    blur->DisableBlur();
  }
}

void BattleCamera::ReleaseCameraPostProcessing(Handle<Camera> camera) {
  if (!camera) return;
  camera->SetRendersPostProcessing(false);
  camera->SetRequiresDepthTexture(false);
  camera->SetRequiresColorTexture(false);
  camera->SetAntialiasing(Antialiasing::None);
}

// On the unit's skeleton: the shadow and effects beside it have no outline.
void BattleCamera::ClearShowTargetOutline(Handle<Transform> target) {
  if (!target) return;
  const auto renderer = target->GetGameObject()->GetComponentInChildren<SkeletonFigure>(true);
  if (!renderer) return;
  if (!m_OutlinePropertyBlock) m_OutlinePropertyBlock.emplace();
  PropertyBlock& block = *m_OutlinePropertyBlock;
  for (int slot = 0; slot < static_cast<int>(renderer->SharedMaterials().size()); ++slot) {
    // Starts from the slot's present block so that its other properties survive; only the outline
    // factor changes. The block belongs to the renderer, so units sharing the material keep their
    // outline.
    block = renderer->GetPropertyBlock(slot);
    block.SetFloat(s_OutlineFactorId, 0);
    renderer->SetPropertyBlock(block, slot);
  }
}

REFLECT(CameraConfig, type) {
  type.SavedAndField("Name", &CameraConfig::Name);
  type.SavedAndField("Position", &CameraConfig::Position);
  type.SavedAndField("Rotation", &CameraConfig::Rotation);
  type.SavedAndField("Fov", &CameraConfig::Fov);
  type.SavedAndField("Time", &CameraConfig::Time);
}

// The strings are the names under which saved data and scripts find the members, so renaming one
// breaks them even though the C++ still compiles. State such as m_Moving is not listed and starts
// from its default.
REFLECT(BattleCamera, type) {
  using Self = BattleCamera;
  type.Saved("m_PrepareCamera", &Self::m_PrepareCamera);
  type.Saved("m_DefaultCamera", &Self::m_DefaultCamera);
  type.Saved("m_ShowCamera", &Self::m_ShowCamera);
  type.Saved("m_TargetSize", &Self::m_TargetSize);
  type.Saved("m_PrepareTargetSize", &Self::m_PrepareTargetSize);
  type.Saved("m_MainCamera", &Self::m_MainCamera);
  type.Saved("m_Brain", &Self::m_Brain);
  type.Saved("m_HighlightBg", &Self::m_HighlightBg);
  type.Saved("m_CameraConfigs", &Self::m_CameraConfigs);
  type.Saved("m_DefaultPosition", &Self::m_DefaultPosition);
  type.Saved("m_DefaultRotation", &Self::m_DefaultRotation);
  type.Saved("m_DefaultFov", &Self::m_DefaultFov);
  type.StaticProperty("Instance", &Self::Instance);
  type.Static("Disable", &Self::Disable);
  type.Method("SetPreparePos", &Self::SetPreparePos);
  type.Method("SetInitPos", &Self::SetInitPos);
  type.Method("SetShowPos", &Self::SetShowPos);
  type.Method("StopAll", &Self::StopAll);
  // Both forms share one name, so Overloaded has to say which signature is meant.
  type.Method("Switch", Overloaded<Vector3, Vector3, float, float>(&Self::Switch));
  type.Method("Switch", Overloaded<float, float, float, float, float, float, float, float>(&Self::Switch));
  type.Method("ShakeCamera", &Self::ShakeCamera);
  type.Method("Highlight", &Self::Highlight);
  type.Method("SetAsMainCamera", &Self::SetAsMainCamera);
  type.Method("DeActive", &Self::DeActive);
  type.Method("HideBattleCamera", &Self::HideBattleCamera);
  type.Method("ShowBattleCamera", &Self::ShowBattleCamera);
  type.Method("ReleasePostProcessingOnly", &Self::ReleasePostProcessingOnly);
  type.Method("ReleaseMainCameraPostProcess", &Self::ReleaseMainCameraPostProcess);
  type.Method("ReleaseBattleCameraPostProcessing", &Self::ReleaseBattleCameraPostProcessing);
  type.Static("ReleaseCameraPostProcessing", &Self::ReleaseCameraPostProcessing);
  type.Method("StopPost", &Self::StopPost);
  type.Method("ClearShowTargetOutline", &Self::ClearShowTargetOutline);
  type.Method("NeedsRuntimeTick", &Self::NeedsRuntimeTick);
  type.Method("Pause", &Self::Pause);
  type.Method("Resume", &Self::Resume);
  type.Method("GetPosition", &Self::GetPosition);
  type.Method("GetCamera", &Self::GetCamera);
  type.Method("GetVisibleSize", &Self::GetVisibleSize);
  type.Property("ScreenAdaptScaleX", &Self::ScreenAdaptScaleX);
  type.Property("ScreenAdaptScaleY", &Self::ScreenAdaptScaleY);
  type.Field("Gain", &Self::Gain);
}

}  // namespace GamePlay
