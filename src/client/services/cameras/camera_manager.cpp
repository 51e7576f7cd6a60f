/*
 * Files the registered cameras in three lists, for the world, the story and the UI, and picks from
 * them the lens that a query or conversion needs. Entries are handles that can outlive their
 * cameras, so lookups pass over those without a lens. The camera of type Main is also remembered
 * apart from the lists, which lets it be switched off and found again. The canvas scaler is
 * searched for on demand and kept together with its original reference resolution, from which the
 * safe area is worked out.
 */
#include "client/services/cameras/camera_manager.h"

#include <algorithm>

#include "client/shell/component_manager.h"
#include "framework/base/log.h"
#include "framework/forms/ui_component.h"
#include "runtime/os/screen.h"
#include "runtime/reflect/reflect.h"
#include "runtime/render/camera.h"
#include "runtime/render/render_pipeline.h"
#include "runtime/scene/rect_transform.h"
#include "runtime/toolkit/canvas/canvas_scaler.h"
#include "runtime/toolkit/canvas/rect_utility.h"

namespace Engine {

using namespace Runtime;
namespace Log = Framework::Log;

namespace {

// Stands in for the original reference resolution while no scaler has been found.
constexpr Vector2 DesignResolution{750, 1496};

// Null both for a destroyed entry and for one whose object has no Camera, so callers need a single
// test.
Handle<Camera> CameraOf(Handle<CameraBase> entry) { return entry ? entry->GetCamera() : nullptr; }

// Takes either direction: given reverse iterators, the first hit is the last usable camera of the
// list.
Handle<Camera> FirstCamera(auto begin, auto end) {
  const auto found = std::find_if(begin, end, [](Handle<CameraBase> entry) { return bool(CameraOf(entry)); });
  return found != end ? CameraOf(*found) : nullptr;
}
Handle<Camera> FirstCamera(const CameraManager::Cameras& list) { return FirstCamera(list.begin(), list.end()); }
Handle<Camera> LastCamera(const CameraManager::Cameras& list) { return FirstCamera(list.rbegin(), list.rend()); }

// A story camera does not leave its list when it is destroyed, so the next to join sweeps it out.
void Join(CameraManager::Cameras& list, Handle<CameraBase> camera) {
  std::erase_if(list, [](Handle<CameraBase> entry) { return !entry; });
  // A story camera that is enabled again is still listed, and keeps its place instead of being
  // added twice.
  if (std::ranges::find(list, camera) == list.end()) list.push_back(camera);
}

void TurnOffPostProcessing(Camera& camera) {
  camera.SetRendersPostProcessing(false);
  camera.SetRequiresDepthTexture(false);
  camera.SetRequiresColorTexture(false);
  camera.SetAntialiasing(Antialiasing::None);
}

// From the middle upwards the scaler is treated as matching the height alone, below it the width
// alone: 0.5 counts as height, 0.3 as width.
bool MatchesHeight(const CanvasScaler& scaler) { return scaler.MatchWidthOrHeight() >= 0.5f; }

}  // namespace

void CameraManager::RegisterCamera(Handle<CameraBase> camera) {
  if (!camera) return;
  // Every type but Fablet goes to the world list, Main included.
  Join(camera->GetCameraType() == CameraType::Fablet ? m_OtherCameras : m_WorldCameras, camera);
  if (camera->GetCameraType() != CameraType::Main) return;
  m_MainCamera = camera;
  // Read at each registration, so ResetMainCamera returns to the size found at the latest one.
  // Without a lens the earlier value stays.
  if (const auto lens = camera->GetCamera()) m_MainSize = lens->OrthographicSize();
}

void CameraManager::RegisterUICamera(Handle<CameraBase> camera) {
  if (!camera) return;
  Join(m_UICameras, camera);
  // Follows the order of the enumeration, which puts UI before Popup: popups are stacked later,
  // and GetUICamera finds the UI one first. Reading the type of every entry relies on Join having
  // just swept out the destroyed ones.
  std::ranges::sort(m_UICameras, {}, [](Handle<CameraBase> entry) { return entry->GetCameraType(); });
}

void CameraManager::RemoveCamera(Handle<CameraBase> camera) {
  // Looks in all three lists, as nothing records which one took the camera. m_MainCamera is left
  // as it is.
  for (Cameras* list : {&m_WorldCameras, &m_UICameras, &m_OtherCameras}) std::erase(*list, camera);
}

void CameraManager::ClearAll() {
  for (Cameras* list : {&m_WorldCameras, &m_UICameras, &m_OtherCameras}) list->clear();
}

CameraManager::Cameras CameraManager::GetAllCameras(bool includeWorldCamera) const {
  Cameras all = includeWorldCamera ? m_WorldCameras : Cameras();
  all.insert(all.end(), m_OtherCameras.begin(), m_OtherCameras.end());
  all.insert(all.end(), m_UICameras.begin(), m_UICameras.end());
  // Thins out the copy, not the members. AddUICameraTo relies on this when it uses entries without
  // testing them.
  std::erase_if(all, [](Handle<CameraBase> entry) { return !entry; });
  return all;
}

Handle<Camera> CameraManager::GetMainCamera() const {
  const auto front = LastCamera(m_WorldCameras);
  // The fallback also reaches a camera of type Main that has left the list by being disabled.
  return front ? front : CameraOf(m_MainCamera);
}

Handle<Camera> CameraManager::GetUICamera() const { return FirstCamera(m_UICameras); }

void CameraManager::ResetMainCamera() const {
  const auto camera = GetMainCamera();
  if (!camera) return;
  camera->GetTransform()->SetLocalPosition({});
  camera->SetOrthographicSize(m_MainSize);
}

void CameraManager::ShowFabletCamera(bool show) const {
  // Over a copy: the hooks that activation runs change the lists.
  for (const Handle<CameraBase> entry : GetAllCameras(false)) {
    // Tested again although the copy held live entries, because activating one object may destroy
    // another. Disabled story cameras are found here because they stay registered.
    if (entry && entry->GetCameraType() == CameraType::Fablet) entry->GetGameObject()->SetActive(show);
  }
  // The front world camera supplies a depth texture just while the story is shown.
  if (const auto camera = GetMainCamera()) camera->SetRequiresDepthTexture(show);
}

void CameraManager::ClearCameraStack(Handle<CameraBase> base) const {
  if (const auto camera = CameraOf(base)) camera->Stack().clear();
}

void CameraManager::AddUICameraTo(Handle<CameraBase> base) const {
  const auto camera = CameraOf(base);
  if (!camera) return;
  // Emptied first, so that calling this again does not stack the same layers twice.
  camera->Stack().clear();
  for (const Handle<CameraBase> entry : GetAllCameras(false)) {
    if (const auto layer = entry->GetCamera()) camera->Stack().push_back(layer);
  }
}

void CameraManager::ClearMainCamera() const {
  if (!m_MainCamera) return;
  ClearCameraStack(m_MainCamera);
  // Disabling takes the camera out of the world list, but m_MainCamera still refers to it, which
  // is how AddUICameraToMain can bring it back.
  m_MainCamera->GetGameObject()->SetActive(false);
}

void CameraManager::AddUICameraToMain() const {
  if (!m_MainCamera) return;
  ResetMainCameraPostProcessing();
  AddUICameraTo(m_MainCamera);
  // Comes last, when settings and stack are in place. Waking a camera that was off also registers
  // it again, at the end of the world list, which makes it the one in front.
  m_MainCamera->GetGameObject()->SetActive(true);
}

void CameraManager::ResetMainCameraPostProcessing() const {
  if (const auto camera = CameraOf(m_MainCamera)) TurnOffPostProcessing(*camera);
}

void CameraManager::ReleaseMainCameraPostProcessTargets() const {
  PostProcessTargetHelper::ReleaseRendererTargets(CameraOf(m_MainCamera));
}

void PostProcessTargetHelper::ReleaseRendererTargets(Handle<Camera> camera) {
  if (!camera) return;
  // Goes before the release: with these settings on, the camera would need the textures again.
  TurnOffPostProcessing(*camera);
  RenderPipeline::ReleaseTargets();
}

Vector3 CameraManager::ScreenToUI(Vector3 position) const {
  const auto camera = GetUICamera();
  return camera ? camera->ScreenToWorldPoint(position) : position;
}

Vector3 CameraManager::UIToScreen(Vector3 position) const {
  const auto camera = GetUICamera();
  return camera ? camera->WorldToScreenPoint(position) : position;
}

Vector3 CameraManager::WorldToScreen(Vector3 position) const {
  const auto camera = GetMainCamera();
  return camera ? camera->WorldToScreenPoint(position) : position;
}

Vector3 CameraManager::ScreenToWorld(Vector3 position) const {
  const auto camera = FirstCamera(m_WorldCameras);
  return camera ? camera->ScreenToWorldPoint(position) : position;
}

Vector3 CameraManager::WorldToUI(Vector3 position) const {
  const auto camera = LastCamera(m_WorldCameras);
  // Goes by way of the screen: the world camera yields pixels, which the UI camera turns into a
  // position in its own space.
  return camera ? ScreenToUI(camera->WorldToScreenPoint(position)) : position;
}

std::tuple<Vector3, bool> CameraManager::WorldToCanvas(Vector3 position) {
  const auto camera = LastCamera(m_WorldCameras);
  if (!camera) return {Vector3(), false};
  const Vector3 view = camera->WorldToViewportPoint(position);
  // The edges count as in view. The flag is needed because a zero vector is also a valid position,
  // the lower left corner.
  const bool inView = view.x >= 0 && view.x <= 1 && view.y >= 0 && view.y <= 1;
  if (!inView) return {Vector3(), false};
  // Viewport to pixels to canvas units: 0.5 on a screen 1000 wide is pixel 500, and with the width
  // matched to a reference of 750 that becomes 375.
  return {Vector3(GetScaled(view.x * Screen::Size().x), GetScaled(view.y * Screen::Size().y), 0), true};
}

Vector2 CameraManager::CalculateUIPositionInAnotherUI(const RectTransform& fromUI,
                                                      const RectTransform& targetParent) const {
  const auto camera = GetUICamera();
  if (!camera) {
    Log::Warning("UI camera not found, cannot convert coordinates");
    return {};
  }
  // The screen is the common ground between two rects that may have different parents, so the same
  // camera must serve both steps.
  const Vector2 onScreen = RectUtility::WorldToScreenPoint(camera, fromUI.Position());
  if (const auto local = RectUtility::ScreenPointToLocalPoint(targetParent, onScreen, camera)) return *local;
  Log::Warning("Coordinate conversion failed, check parameter settings");
  return {};
}

Handle<CanvasScaler> CameraManager::GetCanvasScaler() {
  // The handle turns false once the scaler is destroyed, and the search then runs again.
  if (m_CanvasScaler) return m_CanvasScaler;
  const auto ui = ComponentManager::GetComponent<Framework::UIComponent>();
  m_CanvasScaler = ui ? ui->GetComponentInChildren<CanvasScaler>() : nullptr;
  // Filled a single time, since a scaler met later may already carry a resolution that
  // ApplySafeAreaToCanvasScaler enlarged.
  if (m_CanvasScaler && !m_OriginalReferenceResolution) {
    m_OriginalReferenceResolution = m_CanvasScaler->ReferenceResolution();
  }
  return m_CanvasScaler;
}

Vector2 CameraManager::OriginalReferenceResolution() {
  // Called for its side effect of recording the resolution.
  GetCanvasScaler();
  return m_OriginalReferenceResolution.value_or(DesignResolution);
}

float CameraManager::GetScaled(float value) {
  const auto scaler = GetCanvasScaler();
  if (!scaler) return value;
  const Vector2 reference = scaler->ReferenceResolution();
  // With the height matched, a reference of 1496 and a screen 2992 high, 100 pixels make 50 units.
  // The one factor serves x and y alike, and it uses the current reference, safe area included.
  return MatchesHeight(*scaler) ? value * reference.y / Screen::Size().y : value * reference.x / Screen::Size().x;
}

void CameraManager::ApplySafeAreaToCanvasScaler(float topPx, float bottomPx, float leftPx, float rightPx) {
  const auto scaler = GetCanvasScaler();
  if (!scaler || scaler->ScaleMode() != CanvasScaleMode::ScaleWithScreenSize) return;
  const Vector2 screen = Screen::Size();
  // Starts from the original, not the current value, so repeated calls do not enlarge it further
  // and zero insets restore it.
  Vector2 reference = OriginalReferenceResolution();
  if (MatchesHeight(*scaler)) {
    // Original 1500, screen 3000, insets of 300 and 200: 1500 * 3000 / 2500 = 1800, so the 2500
    // free pixels hold the original 1500 units. The floor of 1 keeps the divisor positive when the
    // insets cover the screen. Insets on the axis that is not matched have no effect.
    reference.y = reference.y * screen.y / std::max(1.f, screen.y - topPx - bottomPx);
  } else {
    reference.x = reference.x * screen.x / std::max(1.f, screen.x - leftPx - rightPx);
  }
  scaler->SetReferenceResolution(reference);
}

REFLECT(CameraManager, type) {
  using Self = CameraManager;
  type.StaticProperty("Instance", &Self::Instance);
  type.Property("OriginalReferenceResolution", &Self::OriginalReferenceResolution);
  type.Method("ClearAll", &Self::ClearAll);
  type.Method("GetMainCamera", &Self::GetMainCamera);
  type.Method("GetUICamera", &Self::GetUICamera);
  type.Method("ResetMainCamera", &Self::ResetMainCamera);
  type.Method("ShowFabletCamera", &Self::ShowFabletCamera);
  type.Method("ScreenToUI", &Self::ScreenToUI);
  type.Method("UIToScreen", &Self::UIToScreen);
  type.Method("WorldToScreen", &Self::WorldToScreen);
  type.Method("ScreenToWorld", &Self::ScreenToWorld);
  type.Method("WorldToUI", &Self::WorldToUI);
  // Lets a script pass three numbers without making a vector first.
  type.Method("WorldToUI", [](Self& self, float x, float y, float z) { return self.WorldToUI({x, y, z}); });
  // A script cannot choose an overload by its results, so the one with two has a name of its own.
  type.Method("WorldToCanvas", &Self::WorldToCanvas);
  type.Method("CalculateUIPositionInAnotherUI", &Self::CalculateUIPositionInAnotherUI);
  type.Method("GetCanvasScaler", &Self::GetCanvasScaler);
  type.Method("GetScaled", &Self::GetScaled);
}

}  // namespace Engine
