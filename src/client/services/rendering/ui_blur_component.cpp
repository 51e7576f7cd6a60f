/*
 * Keeps the last wish for a popup blur and applies it to whichever blur feature is the current
 * instance. Enable stores the wish and Apply carries it out; as a rebuilt feature starts switched
 * off, its event runs Apply again with the stored values. The subscription lasts from Awake to
 * OnDestroy.
 */
#include "client/services/rendering/ui_blur_component.h"

#include "client/services/cameras/camera_manager.h"
#include "client/services/rendering/gaussian_blur_feature.h"
#include "client/ui/framework/forms/ui_manager.h"
#include "runtime/reflect/reflect.h"
#include "runtime/render/camera.h"

namespace Engine {

using namespace Runtime;

void UIBlurComponent::Awake() {
  FrameworkComponent::Awake();
  UIManager::Instance()->SetPopupRoot(m_PopupRoot);
  if (m_PopupCamera) m_PopupCamera->SetEnabled(false);
  const Action resync{this, &UIBlurComponent::ResyncAfterQualityChange};
  // Taken off first, so that a second Awake does not leave two subscriptions.
  GaussianBlurFeature::AfterFeatureRecreated().Remove(resync);
  GaussianBlurFeature::AfterFeatureRecreated().Add(resync);
}

void UIBlurComponent::OnDestroy() {
  GaussianBlurFeature::AfterFeatureRecreated().Remove({this, &UIBlurComponent::ResyncAfterQualityChange});
}

void UIBlurComponent::Enable(bool enable, bool coverAll) {
  m_BlurWanted = enable;
  m_CoverAll = coverAll;
  Apply();
}

void UIBlurComponent::ResyncAfterQualityChange() { Apply(); }

void UIBlurComponent::Apply() {
  if (const auto blur = GaussianBlurFeature::Instance()) {
    // Starts from an empty list, so that cameras of an earlier request with another `coverAll` do
    // not stay blurred.
    blur->ClearBlurCameraStack();
    if (m_BlurWanted) {
      for (const auto& camera : CameraManager::Instance()->GetAllCameras(!m_CoverAll)) {
        if (camera && camera->GetCameraType() != CameraType::Popup) {
          blur->AddBlurCamera(camera->GetCamera(), RenderStage::AfterRendering);
        }
      }
      blur->EnableBlur();
    } else {
      blur->DisableBlur();
    }
  }
  // Stands outside the check above: the popup camera follows the wish even when there is no blur
  // feature.
  if (m_PopupCamera) m_PopupCamera->SetEnabled(m_BlurWanted);
}

REFLECT(UIBlurComponent, type) {
  using Self = UIBlurComponent;
  type.Saved("m_PopupRoot", &Self::m_PopupRoot);
  type.Saved("m_PopupCamera", &Self::m_PopupCamera);
  type.Method("Enable", &Self::Enable);
  type.Method("ResyncAfterQualityChange", &Self::ResyncAfterQualityChange);
}

}  // namespace Engine
