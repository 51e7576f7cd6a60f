/*
 * Ties registration with CameraManager to a camera's being enabled. A derived class settles its
 * type through DefaultTo before it registers, because the manager reads the type to choose a list
 * or a place in it.
 */
#include "client/services/cameras/camera_base.h"

#include "client/services/cameras/camera_manager.h"
#include "runtime/reflect/reflect.h"
#include "runtime/render/camera.h"

namespace Engine {

using namespace Runtime;

void CameraBase::Awake() { m_Camera = GetComponent<Camera>(); }

void CameraBase::OnEnable() { CameraManager::Instance()->RegisterCamera(this); }

void CameraBase::OnDisable() { CameraManager::Instance()->RemoveCamera(this); }

void CameraBase::DefaultTo(CameraType type) {
  // A type saved in the scene, such as Main on a WorldCamera, is kept.
  if (m_CameraType == CameraType::Unknown) m_CameraType = type;
}

void WorldCamera::OnEnable() {
  DefaultTo(CameraType::World);
  CameraBase::OnEnable();
}

void FabletCamera::OnEnable() {
  DefaultTo(CameraType::Fablet);
  CameraBase::OnEnable();
}

void UICamera::OnEnable() {
  DefaultTo(CameraType::UI);
  // Bypasses CameraBase::OnEnable, whose RegisterCamera would file this with the world cameras.
  CameraManager::Instance()->RegisterUICamera(this);
}

REFLECT_ENUM(CameraType, Unknown, Main, World, Fablet, UI, Popup)

REFLECT(CameraBase, type) {
  type.Saved("m_CameraType", &CameraBase::m_CameraType);
  type.Property("CameraType", &CameraBase::GetCameraType);
  type.Property("Camera", &CameraBase::GetCamera);
}

REFLECT(WorldCamera, type) {}
REFLECT(FabletCamera, type) {}
REFLECT(UICamera, type) {}

}  // namespace Engine
