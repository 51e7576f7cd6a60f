#pragma once

#include <string>

#include "runtime/core/callback.h"
#include "runtime/reflect/value.h"
#include "runtime/scene/behaviour.h"

namespace Runtime {
class Camera;
class RawImage;
class RenderTexture;
}  // namespace Runtime

namespace Engine {

// Shows an effect template in a form through a camera of its own: the camera stands far from everything else, each
// preview's a step further along x, and draws the effect into a texture that the raw image beside it shows. The rig
// is small, so that the view of one never reaches the next. Only the latest Show instantiates; every callback comes.
class UIEffectPreview final : public Runtime::Behaviour {
 public:
  static constexpr float k_Spacing = 20;

  void Show(const std::string& assetPath, Runtime::Action callback);
  void Hide();

  Runtime::Handle<Runtime::Camera> PreviewCamera() const { return m_PreviewCamera; }
  Runtime::Handle<Runtime::GameObject> Instance() const { return m_Instance; }

 private:
  REFLECTED(UIEffectPreview);

  void Awake() override;
  void OnDestroy() override;

  void Initialize();
  void CreateCamera();
  void CreateRenderTexture();
  void Loaded(int request, const std::string& path, const Runtime::Value& asset);
  void ShowInstance(Runtime::Handle<Runtime::GameObject> effect);

  Runtime::Handle<Runtime::RawImage> m_RawImage;
  Runtime::Handle<Runtime::Camera> m_PreviewCamera;
  Runtime::Handle<Runtime::RenderTexture> m_RT;
  Runtime::Handle<Runtime::GameObject> m_Instance;
  int m_PreviewLayer = 0;
  std::string m_CurrentAsset;
  bool m_Initialized = false;
  float m_ViewDistance = 50;
  int m_Request = 0;
};

}  // namespace Engine
