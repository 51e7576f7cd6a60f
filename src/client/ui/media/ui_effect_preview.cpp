/*
 * Renders an effect with a private rig of camera and texture that the first Show builds. Show
 * loads the asset, Loaded drops answers that are out of date, and ShowInstance hangs a copy under
 * the camera and sets it playing. A request number and the current path together tie a load to the
 * Show that asked for it. Hide switches the camera and the image off but keeps the rig for the
 * next Show.
 */
#include "client/ui/media/ui_effect_preview.h"

#include "client/shell/component_manager.h"
#include "client/ui/framework/binding/widget_type.h"
#include "framework/base/log.h"
#include "framework/resources/resource_component.h"
#include "runtime/core/numbers.h"
#include "runtime/motion/particles/particle_system.h"
#include "runtime/reflect/reflect.h"
#include "runtime/render/camera.h"
#include "runtime/render/render_texture.h"
#include "runtime/scene/rect_transform.h"
#include "runtime/scene/template.h"
#include "runtime/toolkit/graphics/raw_image.h"

namespace Engine {

using namespace Runtime;
namespace Log = Framework::Log;

namespace {

constexpr Vector3 kFirstCamera{500, 500, -10};
constexpr int kDefaultTextureSide = 512;
// The view is some 58 units high where the effect stands, and the next rig only 20 away: a rig a tenth the size sees
// its own effect alike, and never the next.
constexpr float kRigScale = 0.1f;

// Shared by all previews and only counted up, so the place of a destroyed preview is not used
// again.
int s_OffsetIndex = 0;

void SetLayerBelow(Transform& root, int layer) {
  root.GetGameObject()->SetLayer(layer);
  for (int child = 0; child < root.ChildCount(); ++child) SetLayerBelow(*root.GetChild(child), layer);
}

}  // namespace

void UIEffectPreview::Awake() {
  // The texture is made only by the first Show, so until then the image would have nothing to
  // draw.
  if (const auto image = GetComponent<RawImage>()) image->SetEnabled(false);
}

void UIEffectPreview::Show(const std::string& assetPath, Action callback) {
  Initialize();
  if (assetPath.empty()) return Hide();
  // The instance is tested too: the same path asked for again while its load is under way makes a
  // new request, and the older answer is then dropped by its number.
  if (assetPath == m_CurrentAsset && m_Instance) {
    if (callback) callback();
    return;
  }
  if (m_Instance) DestroyImmediate(std::exchange(m_Instance, nullptr));
  m_CurrentAsset = assetPath;
  const int request = ++m_Request;
  const auto resources = ComponentManager::GetResourceComponent();
  if (!resources) {
    Log::Warning("UIEffectPreview: failed to load {}: no resource component", assetPath);
    if (callback) callback();
    return;
  }
  // Not bound to the widget: the callback comes also when the widget has gone meanwhile.
  const Handle<UIEffectPreview> self(this);
  resources->LoadAsset(
      assetPath, {[self, request, assetPath, callback](const std::string&, const Value& asset, float, const Value&) {
                    if (self) self->Loaded(request, assetPath, asset);
                    if (callback) callback();
                  },
                  [assetPath, callback](const std::string&, Framework::LoadResourceStatus, const std::string& error,
                                        const Value&) {
                    Log::Warning("UIEffectPreview: failed to load {}: {}", assetPath, error);
                    if (callback) callback();
                  }});
}

void UIEffectPreview::Loaded(int request, const std::string& path, const Value& asset) {
  // Hide leaves the number alone but clears the path, so a load that ends after Hide fails the
  // path test.
  if (IsDying() || request != m_Request || path != m_CurrentAsset) return;
  const Handle<GameObject> effect = asset.AsObject<GameObject>();
  if (!effect) return Log::Warning("UIEffectPreview: loaded asset is not a GameObject: {}", path);
  ShowInstance(effect);
}

void UIEffectPreview::ShowInstance(Handle<GameObject> effect) {
  m_Instance = Instantiate(effect, m_PreviewCamera->GetTransform());
  const Handle<Transform> placed = m_Instance->GetTransform();
  // Local to the camera, so z is the distance along its view. At the rig's world scale of 0.1, a
  // distance of 50 is 5 world units.
  placed->SetLocalPosition({0, 0, m_ViewDistance});
  placed->SetLocalRotation(Quaternion::Identity());
  SetLayerBelow(*placed, m_PreviewLayer);
  // The camera comes on first: a system plays only where it is active.
  m_PreviewCamera->GetGameObject()->SetActive(true);
  m_Instance->SetActive(true);
  for (const Handle<ParticleSystem>& system : m_Instance->GetComponentsInChildren<ParticleSystem>(true)) {
    // Looping is forced, so that an effect made as a single burst goes on for as long as it is
    // shown.
    system->Settings().looping = true;
    if (!system->IsPlaying()) system->Play(true);
  }
  if (m_RawImage) m_RawImage->SetEnabled(true);
}

void UIEffectPreview::Hide() {
  // The exchange empties the member before the destruction starts, so nothing that runs meanwhile
  // finds the dying instance through it.
  if (m_Instance) DestroyImmediate(std::exchange(m_Instance, nullptr));
  m_CurrentAsset.clear();
  if (m_PreviewCamera) m_PreviewCamera->GetGameObject()->SetActive(false);
  if (m_RawImage) m_RawImage->SetEnabled(false);
}

void UIEffectPreview::Initialize() {
  if (std::exchange(m_Initialized, true)) return;
  m_RawImage = GetComponent<RawImage>();
  m_PreviewLayer = Layers::FromName("Preview");
  // A negative number means that there is no such layer. The UI layer then serves both the
  // instance and the camera's mask.
  if (m_PreviewLayer < 0) m_PreviewLayer = Layers::kUI;
  // The layer has to be known before this call, which builds the mask from it, and the camera has
  // to exist before the texture is attached to it.
  CreateCamera();
  CreateRenderTexture();
  m_PreviewCamera->GetGameObject()->SetActive(false);
  if (m_RawImage) m_RawImage->SetEnabled(false);
}

void UIEffectPreview::CreateCamera() {
  const Handle<GameObject> rig = GameObject::Make("EffectPreviewCamera");
  rig->GetTransform()->SetParent(GetTransform(), false);
  const int slot = s_OffsetIndex++;
  // A world position, whatever the parent's place: slot 0 stands at x 500, slot 1 at 520 and slot
  // 3 at 560.
  rig->GetTransform()->SetPosition(kFirstCamera + Vector3(k_Spacing * static_cast<float>(slot), 0, 0));
  rig->GetTransform()->SetRotation(Quaternion::Identity());
  const float parentScale = GetTransform()->WorldScale().x;
  // Divides the parent's scale out again. Under a parent scaled 0.01 the local scale becomes 10,
  // and the world scale is 0.1 as intended. A parent scale of zero or less cannot be divided out,
  // so the rig scale is then used as it stands.
  rig->GetTransform()->SetLocalScale(Vector3::One() * (parentScale > 0 ? kRigScale / parentScale : kRigScale));
  m_PreviewCamera = rig->AddComponent<Camera>();
  m_PreviewCamera->SetClearMode(ClearMode::SolidColor);
  m_PreviewCamera->SetBackgroundColor({0.1f, 0.1f, 0.1f, 0.8f});
  m_PreviewCamera->SetCullingMask(1 << m_PreviewLayer);
  m_PreviewCamera->SetOrthographic(false);
  m_PreviewCamera->SetFieldOfView(60);
  m_PreviewCamera->SetNearClip(0.01f);
  m_PreviewCamera->SetFarClip(500);
  m_PreviewCamera->SetDepth(-10);
  m_PreviewCamera->SetAntialiasing(Antialiasing::None);
}

void UIEffectPreview::CreateRenderTexture() {
  const Handle<RectTransform> rect = GetRectTransform();
  const Vector2 size = rect ? rect->GetRect().Size() : Vector2();
  // A rectangle without a positive width and height gets the default of 512 by 512. Otherwise its
  // sides are rounded, so 300.4 by 200.6 makes 300 by 201.
  const bool fits = size.x > 0 && size.y > 0;
  const int width = fits ? static_cast<int>(RoundHalfEven(size.x)) : kDefaultTextureSide;
  const int height = fits ? static_cast<int>(RoundHalfEven(size.y)) : kDefaultTextureSide;
  m_RT = Create<RenderTexture>(std::max(width, 1), std::max(height, 1), 24);
  m_PreviewCamera->SetTargetTexture(m_RT);
  m_PreviewCamera->SetAspect(static_cast<float>(width) / static_cast<float>(height));
  if (m_RawImage) m_RawImage->SetTexture(m_RT);
}

void UIEffectPreview::OnDestroy() {
  // A load that ends from now on carries an older number, so Loaded would turn it away.
  ++m_Request;
  if (m_Instance) DestroyImmediate(std::exchange(m_Instance, nullptr));
  if (m_PreviewCamera) {
    // Detached before the texture is released below, so that no camera is left with a released
    // target.
    m_PreviewCamera->SetTargetTexture(nullptr);
    DestroyImmediate(m_PreviewCamera->GetGameObject());
  }
  if (m_RT) {
    m_RT->Release();
    DestroyImmediate(std::exchange(m_RT, nullptr));
  }
}

ZUVI_WIDGET_KIND(UIWidgetType::UIEffectPreview, UIEffectPreview)

REFLECT(UIEffectPreview, type) {
  type.Method("Show", &UIEffectPreview::Show);
  type.Method("Hide", &UIEffectPreview::Hide);
}

}  // namespace Engine
