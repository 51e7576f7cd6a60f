#pragma once

#include "runtime/scene/behaviour.h"

namespace Runtime {
class Camera;
}

namespace Engine {

// A Fablet camera shows the story player.
enum class CameraType { Unknown, Main, World, Fablet, UI, Popup };

// Makes the camera on its object known to CameraManager while it is enabled.
class CameraBase : public Runtime::Behaviour {
 public:
  CameraType GetCameraType() const { return m_CameraType; }
  // False when the object had none as this woke, and once that is destroyed.
  Runtime::Handle<Runtime::Camera> GetCamera() const { return m_Camera; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  // Unless the scene has named a type.
  void DefaultTo(CameraType type);

 private:
  REFLECTED(CameraBase);

  CameraType m_CameraType = CameraType::Unknown;
  Runtime::Handle<Runtime::Camera> m_Camera;
};

class WorldCamera final : public CameraBase {
 protected:
  void OnEnable() override;
};

// It stays registered while it is disabled, so that it can be shown again.
class FabletCamera final : public CameraBase {
 protected:
  void OnEnable() override;
  void OnDisable() override {}
};

class UICamera final : public CameraBase {
 protected:
  void OnEnable() override;
};

}  // namespace Engine
