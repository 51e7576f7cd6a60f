/*
 * Registers the camera and the sorting order with reflection, each as a saved field and as a
 * property through its accessors; the header only declares Camera, so its definition is included
 * here.
 */
#include "runtime/motion/puppets/puppet_render_controller.h"

#include "runtime/reflect/reflect.h"
#include "runtime/render/camera.h"

namespace Runtime {

REFLECT(PuppetRenderController, type) {
  type.SavedAndField("m_CameraToFace", &PuppetRenderController::m_CameraToFace);
  type.SavedAndField("m_SortingOrder", &PuppetRenderController::m_SortingOrder);
  type.Property("CameraToFace", &PuppetRenderController::CameraToFace, &PuppetRenderController::SetCameraToFace);
  type.Property("SortingOrder", &PuppetRenderController::SortingOrder, &PuppetRenderController::SetSortingOrder);
}

}  // namespace Runtime
