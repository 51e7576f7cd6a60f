#pragma once

#include <optional>
#include <tuple>
#include <vector>

#include "client/foundation/singleton.h"
#include "client/services/cameras/camera_base.h"
#include "runtime/core/maths/vector.h"

namespace Runtime {
class CanvasScaler;
class RectTransform;
}  // namespace Runtime

namespace Engine {

// Knows the game's cameras, stacks them, and converts between the world, the screen and the UI. It belongs to the
// process; a camera or a scaler that has been destroyed counts as none.
class CameraManager final : public Singleton<CameraManager> {
 public:
  using Cameras = std::vector<Runtime::Handle<CameraBase>>;

  void RegisterCamera(Runtime::Handle<CameraBase> camera);
  void RegisterUICamera(Runtime::Handle<CameraBase> camera);
  void RemoveCamera(Runtime::Handle<CameraBase> camera);
  // Empties the lists. The camera of type Main and what is known of the canvas stay.
  void ClearAll();

  // In the order of drawing: the world's, the story's, the UI's.
  Cameras GetAllCameras(bool includeWorldCamera) const;
  // The world camera that was enabled last, or else the one of type Main.
  Runtime::Handle<Runtime::Camera> GetMainCamera() const;
  Runtime::Handle<Runtime::Camera> GetUICamera() const;
  // Back to its parent's origin, with the size that the camera of type Main registered with.
  void ResetMainCamera() const;
  void ShowFabletCamera(bool show) const;

  void ClearCameraStack(Runtime::Handle<CameraBase> base) const;
  // Its stack becomes the story cameras and then the UI cameras.
  void AddUICameraTo(Runtime::Handle<CameraBase> base) const;
  // These four act on the camera of type Main, whichever world camera is in front.
  void ClearMainCamera() const;
  void AddUICameraToMain() const;
  void ResetMainCameraPostProcessing() const;
  void ReleaseMainCameraPostProcessTargets() const;

  // Each answers the position unchanged when there is no camera for it.
  Runtime::Vector3 ScreenToUI(Runtime::Vector3 position) const;
  Runtime::Vector3 UIToScreen(Runtime::Vector3 position) const;
  Runtime::Vector3 WorldToScreen(Runtime::Vector3 position) const;
  // Through the first world camera, where the others use the last.
  Runtime::Vector3 ScreenToWorld(Runtime::Vector3 position) const;
  Runtime::Vector3 WorldToUI(Runtime::Vector3 position) const;
  // In canvas units from the lower left corner, and whether that is in view. The depth is not tested.
  std::tuple<Runtime::Vector3, bool> WorldToCanvas(Runtime::Vector3 position);
  // Where `fromUI` is, in the local space of `targetParent`.
  Runtime::Vector2 CalculateUIPositionInAnotherUI(const Runtime::RectTransform& fromUI,
                                                  const Runtime::RectTransform& targetParent) const;

  // The first on or below the framework's UI component.
  Runtime::Handle<Runtime::CanvasScaler> GetCanvasScaler();
  // That of the first scaler ever found, before any safe area was applied.
  Runtime::Vector2 OriginalReferenceResolution();
  // From pixels to canvas units.
  float GetScaled(float value);
  // Enlarges the reference resolution until the original one fits between the insets.
  void ApplySafeAreaToCanvasScaler(float topPx, float bottomPx, float leftPx, float rightPx);

 private:
  friend Singleton;
  CameraManager() = default;

  Cameras m_WorldCameras;
  Cameras m_UICameras;
  Cameras m_OtherCameras;
  Runtime::Handle<CameraBase> m_MainCamera;
  Runtime::Handle<Runtime::CanvasScaler> m_CanvasScaler;
  std::optional<Runtime::Vector2> m_OriginalReferenceResolution;
  float m_MainSize = 0;
};

namespace PostProcessTargetHelper {

// Turns off what makes the camera need intermediate textures, and frees them.
void ReleaseRendererTargets(Runtime::Handle<Runtime::Camera> camera);

}  // namespace PostProcessTargetHelper
}  // namespace Engine
