#pragma once

#include "framework/base/framework_component.h"

namespace Runtime {
class Camera;
class Transform;
}  // namespace Runtime

namespace Engine {

// Blurs everything behind a popup: the cameras that the camera manager knows, all but the popup ones, go to the blur,
// and the popup camera draws the popup sharp above them. It hands the popup layer to the UI, and asks again for what
// it wants whenever the blur has been rebuilt.
class UIBlurComponent final : public Framework::FrameworkComponent {
 public:
  // With `coverAll` the world cameras are left out.
  void Enable(bool enable, bool coverAll);
  void ResyncAfterQualityChange();

 private:
  REFLECTED(UIBlurComponent);

  void Awake() override;
  void OnDestroy() override;
  void Apply();

  Runtime::Handle<Runtime::Transform> m_PopupRoot;
  Runtime::Handle<Runtime::Camera> m_PopupCamera;
  bool m_BlurWanted = false;
  bool m_CoverAll = false;
};

}  // namespace Engine
