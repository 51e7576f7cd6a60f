/*
 * Shows an animated model in a form by drawing it with its own camera into a texture that a raw
 * image displays. LoadModel asks for the asset under a new serial number, and OnModelLoaded takes
 * only the answer with the latest one, swaps the model, tells the caller and starts a warm-up that
 * hides the image until the model is framed. A shared manager hands out places along x, so that
 * the rigs stand apart. Disabling only stops the drawing; destroying gives back the model, the
 * texture and the place.
 */
#include "client/ui/media/ui_live2d.h"

#include <cmath>

#include "client/foundation/constants.h"
#include "client/foundation/utils/numeric.h"
#include "client/services/device_tier/device_tier_component.h"
#include "client/shell/component_manager.h"
#include "client/ui/framework/binding/widget_type.h"
#include "framework/base/base_component.h"
#include "framework/base/log.h"
#include "framework/events/event_component.h"
#include "framework/resources/resource_component.h"
#include "framework/settings/setting_component.h"
#include "framework/sound/sound_agent.h"
#include "framework/sound/sound_events.h"
#include "runtime/audio/audio_source.h"
#include "runtime/core/numbers.h"
#include "runtime/motion/animator/animator.h"
#include "runtime/motion/clips/clip.h"
#include "runtime/motion/puppets/puppet.h"
#include "runtime/motion/puppets/puppet_expressions.h"
#include "runtime/motion/puppets/puppet_look.h"
#include "runtime/motion/puppets/puppet_mouth.h"
#include "runtime/motion/puppets/puppet_update.h"
#include "runtime/reflect/reflect.h"
#include "runtime/render/camera.h"
#include "runtime/render/render_texture.h"
#include "runtime/render/renderers/mesh_renderer.h"
#include "runtime/scene/rect_transform.h"
#include "runtime/scene/template.h"
#include "runtime/toolkit/canvas/rect_utility.h"

namespace Engine {

using namespace Runtime;
namespace Log = Framework::Log;

namespace {

constexpr int kDefaultTextureSide = 512;
constexpr float kCameraSize = 0.37f;
constexpr float kCameraDistance = 10;
constexpr float kFitMargin = 1.05f;
constexpr float kRayDistance = 10000;
constexpr int kHitBuffer = 4;
constexpr int kFramesPerStep = 30;  // of the frame rate, per frame of the model

// Holds the enabled widgets, which OnEnable adds and OnDisable removes, so that a change of
// interval can reach them. The list is made at first use.
std::vector<Handle<UILive2D>>& ActiveInstances() {
  static std::vector<Handle<UILive2D>> s_ActiveInstances;
  return s_ActiveInstances;
}

}  // namespace

UILive2DManager& UILive2DManager::Instance() {
  static UILive2DManager s_Instance;
  return s_Instance;
}

// Takes the slot given back last, if there is one, and otherwise the next that was never used. The
// position is the slot times SlotSpacing, so slot 0 stands at 0. When both sources are used up it
// throws std::logic_error after logging.
std::tuple<float, int> UILive2DManager::AcquirePosX() {
  int slot = 0;
  if (!m_FreeSlots.empty()) {
    slot = m_FreeSlots.back();
    m_FreeSlots.pop_back();
  } else {
    if (m_NextSlot >= MaxSlotCount) {
      const std::string message = fmt::format("UILive2D position slots exhausted (max {})", MaxSlotCount);
      Log::Error(message);
      throw std::logic_error(message);
    }
    slot = m_NextSlot++;
  }
  return {static_cast<float>(slot) * SlotSpacing, slot};
}

void UILive2DManager::ReleaseSlot(int slot) {
  if (slot < 0 || slot >= MaxSlotCount) return Log::Warning("UILive2D ReleaseSlot ignored invalid slot: {}", slot);
  // Duplicates are not looked for. The caller must give a slot back once only, or two widgets
  // would get the same place; OnDestroy of the widget ensures this by setting its number to -1.
  m_FreeSlots.push_back(slot);
}

void ZuviRawImage::SetCamera(Handle<Camera> camera, Handle<PuppetRaycaster> raycaster) {
  _targetCamera = camera;
  m_Raycaster = raycaster;
  // Assigning afresh leaves four empty entries, so no hit on an earlier model stays in the buffer.
  m_RaycastResults.assign(kHitBuffer, {});
}

// The rectangle's middle is taken as its pivot.
void ZuviRawImage::OnPointerClick(PointerEventData& event) {
  if (!_targetCamera) return;
  const auto local =
      RectUtility::ScreenPointToLocalPoint(*GetRectTransform(), event.position, event.PressEventCamera());
  const Rect area = GetRect();
  if (!local || area.width <= 0 || area.height <= 0) return;
  // Moves the origin from the middle to the corner and scales to 0 to 1. In an area of 200 by 100,
  // the local point (50, -25) becomes (0.75, 0.25). The test above keeps a zero side from being
  // divided by.
  const Vector2 viewport{(local->x + area.width / 2) / area.width, (local->y + area.height / 2) / area.height};
  const Ray ray = _targetCamera->ViewportPointToRay({viewport.x, viewport.y, 0});
  // After UnloadModel there is no raycaster, and a click then counts no hits.
  m_hitCount = m_Raycaster ? m_Raycaster->Raycast(ray, m_RaycastResults, kRayDistance) : 0;
}

// Returns the smaller of two intervals: the device tier's and the one that follows from the frame
// rate. The whole-number division by 30 turns 60 into 2, 120 into 4 and 45 into 1. A tier of 3
// thus yields 2 at a rate of 60 and 3 at 120. Without the tier component the result is 1 at any
// rate.
int UILive2D::ResolveUpdateInterval() {
  int tier = 1;
  if (const auto devices = ComponentManager::GetComponent<DeviceTierComponent>()) {
    tier = std::max(devices->GetLive2DUpdateInterval(), 1);
  }
  int frames = 2;
  const auto base = ComponentManager::GetBaseComponent();
  // The running rate goes first. The stored setting is read only when the base component is absent
  // or reports no positive rate.
  if (base && base->FrameRate() > 0) {
    frames = base->FrameRate() / kFramesPerStep;
  } else if (const auto settings = ComponentManager::GetComponent<Framework::SettingComponent>()) {
    const int rate = settings->GetInt(GamePlay::Constants::SettingKeys::FrameRate, 60);
    frames = rate <= 0 ? 2 : rate / kFramesPerStep;
  }
  // Rates below 30 divide to 0, which is raised to 1 here, so the interval is never less than 1.
  if (frames < 2) frames = 1;
  return std::min(tier, frames);
}

void UILive2D::RefreshAllUpdateIntervals() {
  std::erase_if(ActiveInstances(), [](const Handle<UILive2D>& widget) { return !widget; });
  const int interval = ResolveUpdateInterval();
  // Walks a copy, so the loop stays valid even if a widget enters or leaves the list during a
  // call.
  for (const Handle<UILive2D>& widget : std::vector(ActiveInstances())) {
    if (widget) widget->ApplyUpdateInterval(interval);
  }
}

void UILive2D::ApplyUpdateInterval(int interval) {
  if (m_CubismModel) m_CubismModel->SetUpdateInterval(std::max(interval, 1));
}

void UILive2D::Awake() {
  m_RectTransform = GetRectTransform();
  if (!m_RectTransform) Log::Error("UILive2D needs a RectTransform on '{}'.", GetGameObject()->Name());
}

void UILive2D::Start() { Initialize(); }

void UILive2D::Initialize() {
  // Start and LoadModel both come here, in either order, and only the first call builds anything.
  if (std::exchange(m_IsInitialized, true)) return;
  if (!m_RawImage) m_RawImage = GetGameObject()->GetOrAddComponent<ZuviRawImage>();
  // The camera goes first, because the texture is attached to it as soon as it is made.
  CreateRenderCamera();
  CreateRenderTexture();
  EnsureLoadAssetCallbacks();
}

void UILive2D::EnsureLoadAssetCallbacks() {
  if (!m_ModelLoadCallbacks)
    m_ModelLoadCallbacks = {{this, &UILive2D::OnModelLoaded}, {this, &UILive2D::OnModelLoadFailed}};
  // These two have no handler for a failed load, so such a failure is not reported by the widget.
  if (!m_AnimLoadCallbacks) m_AnimLoadCallbacks = {{this, &UILive2D::OnAssetLoaded}, {}};
  if (!m_ExpressionLoadCallbacks) m_ExpressionLoadCallbacks = {{this, &UILive2D::OnAssetLoaded}, {}};
}

void UILive2D::CreateRenderCamera() {
  if (m_Live2DCamera) return;
  const Handle<GameObject> object = GameObject::Make("Live2DRenderCamera");
  m_Live2DCamera = object->AddComponent<Camera>();
  m_Live2DCamera->SetClearMode(ClearMode::SolidColor);
  m_Live2DCamera->SetBackgroundColor(Color::Clear());
  // A missing layer gives a negative number, which is raised to 0 to keep the shift defined.
  // CreateModelFromAsset then leaves the model's layers as they are.
  m_Live2DCamera->SetCullingMask(1 << std::max(Layers::FromName("Live2D"), 0));
  m_Live2DCamera->SetOrthographic(true);
  m_Live2DCamera->SetOrthographicSize(kCameraSize);
  m_Live2DCamera->SetDepth(1);
  m_Live2DCamera->SetAntialiasing(Antialiasing::None);
  const auto [x, slot] = UILive2DManager::Instance().AcquirePosX();
  m_X = x;
  m_PositionSlot = slot;
  object->GetTransform()->SetPosition({m_X, 0, -kCameraDistance});
  object->GetTransform()->SetRotation(Quaternion::Identity());
  object->GetTransform()->SetParent(GetTransform(), false);
  // Given again in the parent's space. The model's container later gets the same x at z 0, so the
  // camera looks at it from 10 units away.
  object->GetTransform()->SetLocalPosition({m_X, 0, -kCameraDistance});
  object->SetActive(false);
}

void UILive2D::CleanupRenderTexture() {
  if (!m_RenderTexture) return;
  // The camera lets go of the texture first, so that it never draws into a released one.
  if (m_Live2DCamera) m_Live2DCamera->SetTargetTexture(nullptr);
  m_RenderTexture->Release();
  DestroyImmediate(std::exchange(m_RenderTexture, nullptr));
}

void UILive2D::CreateRenderTexture() {
  CleanupRenderTexture();
  int width = kDefaultTextureSide;
  int height = kDefaultTextureSide;
  if (m_RectTransform) {
    const Vector2 size = m_RectTransform->GetRect().Size();
    if (size.x > 0 && size.y > 0) {
      width = static_cast<int>(RoundHalfEven(size.x));
      height = static_cast<int>(RoundHalfEven(size.y));
    } else {
      Log::Warning("UILive2D: RectTransform size is invalid ({} x {}), using default {} x {}", size.x, size.y,
                   kDefaultTextureSide, kDefaultTextureSide);
    }
  }
  m_RenderTexture = Create<RenderTexture>(std::max(width, 1), std::max(height, 1), 24);
  // Cleared before the image gets it, so that whatever a fresh texture holds is never shown.
  ClearRenderTexture();
  if (m_RawImage) m_RawImage->SetTexture(m_RenderTexture);
  m_Live2DCamera->SetTargetTexture(m_RenderTexture);
  m_Live2DCamera->SetAspect(static_cast<float>(width) / static_cast<float>(height));
}

void UILive2D::ClearRenderTexture() {
  if (m_RenderTexture) m_RenderTexture->Clear(Color::Clear());
}

void UILive2D::LoadModel(const std::string& modelPath, LoadCallback callback, int priority) {
  Initialize();
  // An empty path keeps the saved one or that of the last call, so a call without arguments loads
  // the same model again. If there is none at all, the call ends with an error in the log and the
  // callback is not kept.
  if (!modelPath.empty()) m_ModelData.ModelPath = modelPath;
  if (m_ModelData.ModelPath.empty()) return Log::Error("Model path is empty!");
  m_callBack = std::move(callback);
  if (m_RawImage) m_RawImage->SetColor(Color::White());
  // Makes any load still under way out of date. Its callback was replaced above, so the earlier
  // caller gets no answer.
  const int serial = ++m_LoadSerial;
  const auto resources = ComponentManager::GetResourceComponent();
  // Goes through the same handler as a failed load, so that the caller still gets its false.
  if (!resources) return OnModelLoadFailed(m_ModelData.ModelPath, {}, "no resource component", serial);
  resources->LoadAsset(m_ModelData.ModelPath, priority, *m_ModelLoadCallbacks, serial);
}

// Only the latest request counts, whether it succeeds or fails.
void UILive2D::OnModelLoaded(const std::string&, const Value& asset, float, const Value& userData) {
  if (userData.AsInteger() != m_LoadSerial) return;
  // The old model stays on show while the new one loads and goes only now that the asset is here.
  UnloadModel();
  // StartRendering begins the warm-up only on an object that is active in the hierarchy, so this
  // has to come before it.
  GetGameObject()->SetActive(true);
  const bool created = CreateModelFromAsset(asset.AsObject<GameObject>());
  // The member is emptied before the call, so the callback may itself call LoadModel and leave a
  // new one there.
  if (auto callback = std::exchange(m_callBack, nullptr)) {
    callback(created, created && m_CubismModel ? m_CubismModel->GetTransform() : nullptr);
  }
  // Comes after the callback, so a scale that the caller sets there already counts in the first
  // framing.
  if (created) StartRendering();
}

void UILive2D::OnModelLoadFailed(const std::string& assetName, Framework::LoadResourceStatus, const std::string& error,
                                 const Value& userData) {
  if (userData.AsInteger() != m_LoadSerial) return;
  if (auto callback = std::exchange(m_callBack, nullptr)) callback(false, nullptr);
  Log::Error("Live2D model resource {} failed to load: {}", assetName, error);
}

// The animations and the expressions asked for with the model are checked for their kind, and not used.
void UILive2D::OnAssetLoaded(const std::string&, const Value&, float, const Value&) {}

// A model that could not be made is reported as a failure.
bool UILive2D::CreateModelFromAsset(Handle<GameObject> asset) {
  try {
    // UnloadModel destroys the container together with the model, so each new model gets a fresh
    // one.
    if (!m_Live2DContainer) {
      m_Live2DContainer = GameObject::Make("Live2DContainer");
      const Handle<Transform> container = m_Live2DContainer->GetTransform();
      container->SetParent(GetTransform(), false);
      container->SetLocalPosition({m_X, 0, 0});
      container->SetSiblingIndex(0);
      // Moved to the front after the container, which leaves the camera first and the container
      // second among the children.
      m_Live2DCamera->GetTransform()->SetSiblingIndex(0);
    }
    const Handle<GameObject> instance = asset ? Instantiate(asset, m_Live2DContainer->GetTransform()) : nullptr;
    if (!instance) {
      Log::Error("Failed to instantiate Live2D model!");
      return false;
    }
    instance->GetTransform()->SetLocalPosition({});
    instance->GetTransform()->SetLocalScale(Vector3::One());
    // Every part below is moved too, since the camera draws a single layer and a part left on
    // another would be missing from the picture.
    if (const int layer = Layers::FromName("Live2D"); layer >= 0) {
      instance->SetLayer(layer);
      for (const Handle<Transform>& below : instance->GetComponentsInChildren<Transform>(true)) {
        below->GetGameObject()->SetLayer(layer);
      }
    }
    m_CubismModel = instance->GetComponent<Puppet>();
    if (!m_CubismModel) {
      Log::Error("Live2D model '{}' has no CubismModel component.", instance->Name());
      DestroyImmediate(instance);
      return false;
    }
    // RefreshAllUpdateIntervals reaches only models that exist when it runs, so a new one fetches
    // the current interval itself.
    m_CubismModel->SetUpdateInterval(ResolveUpdateInterval());
    m_MotionController = instance->GetComponent<Animator>();
    m_ExpressionController = instance->GetComponent<PuppetExpressions>();
    m_LookController = instance->GetComponent<PuppetLook>();
    m_MouthController = instance->GetComponent<PuppetMouth>();
    m_RenderController = instance->GetComponent<PuppetRender>();
    m_UpdateController = instance->GetComponent<PuppetUpdate>();
    // The raycaster and the animation controller are added when the model lacks them. The parts
    // fetched with GetComponent may be null, and the code that uses them tests for it.
    m_Raycaster = instance->GetOrAddComponent<PuppetRaycaster>();
    m_live2DController = instance->GetOrAddComponent<PuppetAnimationController>();
    mouthController = instance->GetComponent<PuppetAudioMouthInput>();
    m_RawImage->SetCamera(m_Live2DCamera, m_Raycaster);
    if (m_RenderController) {
      m_RenderController->SetCameraToFace(m_Live2DCamera);
      m_RenderController->SetSortingOrder(m_SortingOrder);
    }
    AdjustMaterialSettings();
    if (m_LookController && m_ModelData.EnableLookAt) SetupLookAt();
    // The rectangle may have changed size since Initialize made the texture.
    if (TextureDiffersFromRect()) CreateRenderTexture();
    // StartRendering, PlayExpression and the warm-up go by this flag, so it is set only once the
    // model's parts are in place.
    m_IsModelLoaded = true;

    const auto resources = ComponentManager::GetResourceComponent();
    if (resources && m_MotionController) {
      for (const std::string& path : m_ModelData.AnimationPaths) {
        if (!path.empty()) resources->LoadAsset(path, *m_AnimLoadCallbacks);
      }
    }
    if (resources && !m_ModelData.ExpressionPath.empty() && m_ExpressionController) {
      resources->LoadAsset(m_ModelData.ExpressionPath, *m_ExpressionLoadCallbacks);
    }
    return true;
  } catch (const std::exception& error) {
    Log::Error("Error creating Live2D model: {}", error.what());
    return false;
  }
}

// Brightness above 1 gives no more than 1.
void UILive2D::AdjustMaterialSettings() {
  // Contrast spreads the value around the middle of 0.5. Brightness 0.8 with contrast 1.5 gives
  // 0.3 * 1.5 + 0.5 = 0.95; with contrast 2 it would be 1.1 and is cut to 1. Brightness 0.5 stays
  // 0.5 at any contrast.
  const float value = Maths::Clamp01((Maths::Clamp01(m_MaterialBrightness) - 0.5f) * m_MaterialContrast + 0.5f);
  for (const Handle<MeshRenderer>& renderer : m_CubismModel->GetComponentsInChildren<MeshRenderer>()) {
    // Read, changed and written back, so that other properties already in the block are kept.
    PropertyBlock block = renderer->GetPropertyBlock();
    block.SetColor("_Color", {value, value, value, 1});
    renderer->SetPropertyBlock(block);
  }
}

void UILive2D::SetupLookAt() {
  // A child of the container, so that UnloadModel removes it along with the model.
  const Handle<GameObject> target = GameObject::Make("LookAtTarget", m_Live2DContainer->GetTransform());
  target->GetTransform()->SetLocalPosition({0, 0, kCameraDistance});
  m_LookController->SetTarget(target->AddComponent<PuppetLookTarget>());
  m_LookController->SetCenter(m_CubismModel->GetTransform());
}

bool UILive2D::TextureDiffersFromRect() const {
  if (!m_RectTransform || !m_RenderTexture) return false;
  const Vector2 size = m_RectTransform->GetRect().Size();
  // A difference of up to 1 is let pass, because the texture's sides were rounded: 300.4 against
  // 300 is no reason to make a new one.
  return size.x > 0 && size.y > 0 &&
         (std::abs(size.x - static_cast<float>(m_RenderTexture->Width())) > 1 ||
          std::abs(size.y - static_cast<float>(m_RenderTexture->Height())) > 1);
}

// Fits the camera to the model and leaves the model's own scale alone. The bounds of all its
// meshes are joined, and half the larger side plus 5 percent becomes the camera's size. A model 1
// wide and 2 high gives 1.05 at scale 1 and 0.525 at scale 2, which shows it twice as large. False
// means that there was nothing to measure yet, and the warm-up then tries again.
bool UILive2D::AdjustModelScale() {
  if (!m_CubismModel || !m_Live2DCamera) return false;
  // Brings the meshes up to date first, so that the bounds match the current pose.
  m_CubismModel->UpdateNow();
  const std::vector<Handle<MeshRenderer>> renderers = m_CubismModel->GetComponentsInChildren<MeshRenderer>();
  if (renderers.empty()) return false;
  Bounds bounds = Utils::GetAccurateWorldBounds(renderers.front());
  for (size_t i = 1; i < renderers.size(); ++i) {
    const Bounds other = Utils::GetAccurateWorldBounds(renderers[i]);
    bounds.Encapsulate(other.Min());
    bounds.Encapsulate(other.Max());
  }
  const Vector3 size = bounds.Size();
  // Written as a negated comparison so that NaN is turned away as well, which a test for x <= 0
  // would let through.
  if (!(size.x > 0) || !(size.y > 0)) return false;
  m_Live2DCamera->SetOrthographicSize(std::max(size.x, size.y) * 0.5f * kFitMargin / m_Scale);
  return true;
}

void UILive2D::StartRendering() {
  if (!m_Live2DCamera || !m_IsModelLoaded) return;
  m_Live2DCamera->GetGameObject()->SetActive(true);
  // Ends an earlier warm-up, so that two of them never change the image's alpha in turn.
  CancelWarmup();
  // An inactive widget gets its warm-up later, when OnEnable calls StartRendering again.
  if (GetGameObject()->IsActiveInHierarchy()) m_FirstFrameRoutine = StartRoutine(FirstFrameWarmupRoutine());
}

void UILive2D::StopRendering() {
  if (m_Live2DCamera) m_Live2DCamera->GetGameObject()->SetActive(false);
  CancelWarmup();
}

// What a warm-up that did not finish leaves: a raw image shown again.
void UILive2D::CancelWarmup() {
  if (m_FirstFrameRoutine) m_FirstFrameRoutine.Stop();
  m_FirstFrameRoutine = {};
  // Only the alpha of 0 that a warm-up sets is undone; a visible image keeps the colour it has.
  if (m_RawImage && Maths::Approximately(m_RawImage->GetColor().a, 0)) m_RawImage->SetColor(m_WarmupRestoreColor);
}

// The model shows only once it is framed and drawn.
Routine UILive2D::FirstFrameWarmupRoutine() {
  if (!m_RawImage) co_return;
  // An alpha of 0 is not remembered. It would be restored at the end, and the image would stay
  // invisible.
  if (!Maths::Approximately(m_RawImage->GetColor().a, 0)) m_WarmupRestoreColor = m_RawImage->GetColor();
  m_RawImage->SetColor(m_WarmupRestoreColor.WithAlpha(0));
  co_await Wait::NextFrame();
  co_await Wait::EndOfFrame();
  // The model may have been unloaded during the two waits, so its state is tested again.
  if (!m_IsModelLoaded || !m_Live2DCamera) {
    if (m_RawImage) m_RawImage->SetColor(m_WarmupRestoreColor);
    co_return;
  }
  const int serial = m_LoadSerial;
  // Tries at once and then up to MaxBoundsAdjustAttempts times more, one frame apart. If no try
  // succeeds, the model is shown with the camera size as it was. A new LoadModel in between
  // changes the serial and ends the routine with the image visible again.
  for (int attempts = 0; !AdjustModelScale() && attempts < MaxBoundsAdjustAttempts; ++attempts) {
    co_await Wait::NextFrame();
    if (m_LoadSerial != serial || !m_CubismModel) {
      if (m_RawImage) m_RawImage->SetColor(m_WarmupRestoreColor);
      co_return;
    }
  }
  ClearRenderTexture();
  m_CubismModel->UpdateNow();
  // Drawn by hand while the image is still transparent, so that the first picture seen is the
  // framed model.
  m_Live2DCamera->Render();
  m_RawImage->SetColor(m_WarmupRestoreColor);
  // Marks the warm-up as finished, so that a later CancelWarmup has no routine to stop.
  m_FirstFrameRoutine = {};
}

// The name of a motion is its trigger, and the length reported that of its clip.
void UILive2D::PlayAnimation(const std::string& animationName, bool, Callback<void(float)> callback) {
  // Stays 0 when nothing can be played or no clip has the name, though in the latter case the
  // motion is still asked for. The callback gets the length as soon as the motion is asked for,
  // not at its end.
  float length = 0;
  if (animationName.empty() || !m_live2DController) {
    Log::Warning("Motion controller is null or model not loaded!");
  } else {
    const Handle<Animator> animator = m_live2DController->GetComponent<Animator>();
    if (animator && animator->Graph()) {
      for (const Handle<Clip>& clip : animator->Graph()->Clips()) {
        if (clip && clip->Name() == animationName) {
          length = clip->Length();
          break;
        }
      }
    }
    m_live2DController->PlayAnimation(animationName);
  }
  if (callback) callback(length);
}

void UILive2D::PlayExpression(int expressionIndex) {
  if (!m_ExpressionController || !m_IsModelLoaded)
    return Log::Warning("Expression controller is null or model not loaded!");
  const int count = m_ExpressionController->Count();
  if (expressionIndex < 0 || expressionIndex >= count) {
    return Log::Warning("Expression index {} out of range (0-{})", expressionIndex, count - 1);
  }
  m_ExpressionController->SetCurrentExpressionIndex(expressionIndex);
}

int UILive2D::PlayAudio(const std::string& assetsName, Action onComplete) {
  if (assetsName.empty()) {
    Log::Warning("UILive2D.PlayAudio: assetsName is empty.");
    if (onComplete) onComplete();
    return -1;
  }
  // m_AudioSerialId follows a single sound, so the previous one is stopped before its number is
  // replaced.
  StopAudio(0);
  const int serial = Sound::PlayCharaSound(assetsName, std::move(onComplete), 0);
  if (serial < 0) {
    Log::Warning("UILive2D.PlayAudio: PlayCharaSound failed for '{}'.", assetsName);
  } else {
    // Kept so that OnSoundPlayed can tell this widget's sound from others and link its source to
    // the mouth.
    m_AudioSerialId = serial;
  }
  return serial;
}

void UILive2D::StopAudio(float fadeOutSeconds) {
  if (m_AudioSerialId < 0) return;
  // The number is back at -1 before the sound is stopped, so a repeated StopAudio returns at the
  // first line.
  Sound::StopSound(std::exchange(m_AudioSerialId, -1), fadeOutSeconds);
  if (mouthController) mouthController->SetAudioInput(nullptr);
}

void UILive2D::OnSoundPlayed(const Framework::PlaySoundSuccessEventArgs& played) {
  // The event also reports sounds that others started; the serial picks out the widget's own.
  if (played.serialId != m_AudioSerialId || !played.soundAgent) return;
  if (const Handle<AudioSource> source = played.soundAgent->Source()) SetAudioSource(source);
}

void UILive2D::SetAudioSource(Handle<AudioSource> source) {
  if (!m_live2DController) return;
  mouthController = m_live2DController->GetGameObject()->GetOrAddComponent<PuppetAudioMouthInput>();
  mouthController->SetAudioInput(source);
}

void UILive2D::SetScale(float scale) {
  m_Scale = scale;
  // Without a model the scale is only stored, and the warm-up applies it when one arrives.
  if (!m_CubismModel || !m_Live2DCamera) return;
  m_CubismModel->GetTransform()->SetLocalPosition({});
  AdjustModelScale();
}

// What pointed into the model reads as absent once it has gone.
void UILive2D::UnloadModel() {
  // The camera is off and the warm-up ended before the model goes, so that neither works on a
  // destroyed one.
  StopRendering();
  if (m_Live2DContainer) DestroyImmediate(std::exchange(m_Live2DContainer, nullptr));
  m_CubismModel = nullptr;
  m_MotionController = nullptr;
  m_UpdateController = nullptr;
  m_ExpressionController = nullptr;
  m_LookController = nullptr;
  m_MouthController = nullptr;
  m_RenderController = nullptr;
  m_live2DController = nullptr;
  mouthController = nullptr;
  m_Raycaster = nullptr;
  if (m_RawImage) m_RawImage->SetCamera(m_Live2DCamera, nullptr);
  m_IsModelLoaded = false;
}

void UILive2D::SetCubismUpdateEnabled(bool enabled) {
  if (m_UpdateController) m_UpdateController->SetEnabled(enabled);
}

void UILive2D::OnEnable() {
  // Looked up first, so that a widget stands in the list only once.
  if (std::ranges::count(ActiveInstances(), Handle<UILive2D>(this)) == 0) ActiveInstances().push_back(this);
  if (m_IsModelLoaded) {
    if (m_RawImage && !m_RawImage->GetTexture()) m_RawImage->SetTexture(m_RenderTexture);
    // The new texture waits a frame, which gives the layout time to settle after the widget is
    // enabled.
    if (TextureDiffersFromRect()) StartRoutine(RecreateTextureLater());
  }
  StartRendering();
  if (const auto events = ComponentManager::GetEventComponent()) events->Subscribe(this, &UILive2D::OnSoundPlayed);
}

void UILive2D::OnDisable() {
  // Undoes what OnEnable did. The model, the texture and the slot are kept, so enabling again
  // needs no new load.
  std::erase(ActiveInstances(), Handle<UILive2D>(this));
  StopRendering();
  if (const auto events = ComponentManager::GetEventComponent()) events->Unsubscribe(this, &UILive2D::OnSoundPlayed);
}

// A load still under way when the widget goes fills nothing.
void UILive2D::OnDestroy() {
  ++m_LoadSerial;
  if (m_PositionSlot >= 0) UILive2DManager::Instance().ReleaseSlot(std::exchange(m_PositionSlot, -1));
  // Has to come before UnloadModel, which forgets mouthController, while StopAudio still needs it
  // to take the audio source away.
  StopAudio(0);
  UnloadModel();
  m_callBack = nullptr;
  CleanupRenderTexture();
}

Routine UILive2D::RecreateTextureLater() {
  co_await Wait::NextFrame();
  // Both the model and the rectangle are tested anew, since either may have changed during the
  // wait.
  if (!m_IsModelLoaded || !m_RectTransform || !m_CubismModel) co_return;
  const Vector2 size = m_RectTransform->GetRect().Size();
  if (size.x <= 0 || size.y <= 0) co_return;
  CreateRenderTexture();
  // The new texture may have another aspect, so the model is framed again.
  AdjustModelScale();
}

ZUVI_WIDGET_KIND(UIWidgetType::Live2D, UILive2D)

REFLECT(UILive2D::Live2DModelData, type) {
  type.Saved("ModelPath", &UILive2D::Live2DModelData::ModelPath);
  type.Saved("AnimationPaths", &UILive2D::Live2DModelData::AnimationPaths);
  type.Saved("ExpressionPath", &UILive2D::Live2DModelData::ExpressionPath);
  type.Saved("EnableLookAt", &UILive2D::Live2DModelData::EnableLookAt);
  type.Saved("EnableMouthSync", &UILive2D::Live2DModelData::EnableMouthSync);
}

REFLECT(ZuviRawImage, type) {}

REFLECT(UILive2D, type) {
  type.Saved("m_ModelData", &UILive2D::m_ModelData);
  type.Saved("m_SortingOrder", &UILive2D::m_SortingOrder);
  type.Saved("m_MaterialBrightness", &UILive2D::m_MaterialBrightness);
  type.Saved("m_MaterialContrast", &UILive2D::m_MaterialContrast);
  type.Saved("m_RawImage", &UILive2D::m_RawImage);
  type.Static("ResolveUpdateInterval", &UILive2D::ResolveUpdateInterval);
  type.Static("RefreshAllUpdateIntervals", &UILive2D::RefreshAllUpdateIntervals);
  type.Method("ApplyUpdateInterval", &UILive2D::ApplyUpdateInterval);
  // With these defaults a call without arguments loads the saved model path, with no callback and
  // priority -1.
  type.Method("LoadModel", &UILive2D::LoadModel, Defaults(std::string(), UILive2D::LoadCallback(), -1));
  type.Method("PlayAnimation", &UILive2D::PlayAnimation, Defaults(false, Callback<void(float)>()));
  type.Method("PlayExpression", &UILive2D::PlayExpression);
  type.Method("PlayAudio", &UILive2D::PlayAudio, Defaults(Action()));
  type.Method("StopAudio", &UILive2D::StopAudio, Defaults(0.0f));
  type.Method("SetScale", &UILive2D::SetScale);
  type.Method("UnloadModel", &UILive2D::UnloadModel);
  type.Method("SetCubismUpdateEnabled", &UILive2D::SetCubismUpdateEnabled);
}

}  // namespace Engine
