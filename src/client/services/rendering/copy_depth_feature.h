#pragma once

#include <memory>

#include "runtime/render/material.h"
#include "runtime/render/render_feature.h"
#include "runtime/render/render_texture.h"

namespace Engine {

// Copies each camera's depth, once its transparent objects are drawn, into a texture that shaders see as
// "_CameraDepthTexture": a depth texture, or with `depthUsesPrepass` off one float channel of colour.
class CopyDepthFeature final : public Runtime::RenderFeature {
 public:
  static constexpr int k_DepthBufferBits = 24;

  CopyDepthFeature();
  ~CopyDepthFeature() override;

  // The last one made.
  static Runtime::Handle<CopyDepthFeature> Instance() { return s_Instance; }

  Runtime::Handle<Runtime::RenderTexture> DepthTexture() const { return m_DepthTexture; }

  void Build() override;
  void QueuePasses(Runtime::Camera& camera, Runtime::RenderPasses& passes) override;

  Runtime::RenderStage m_RenderPassEvent = Runtime::RenderStage::AfterTransparents;
  bool depthUsesPrepass = true;
  Runtime::Handle<Runtime::Material> m_CopyDepthMaterial;

 private:
  REFLECTED(CopyDepthFeature);
  class SetGlobalTexPass;
  class CopyDepthPass;

  // Made anew only when the camera's size or the kind of copy changed.
  void AllocateDepthTexture(int width, int height);

  static inline Runtime::Handle<CopyDepthFeature> s_Instance;

  Runtime::Handle<Runtime::RenderTexture> m_DepthTexture;
  std::shared_ptr<SetGlobalTexPass> m_SetGlobalTexPass;
  std::shared_ptr<CopyDepthPass> m_CopyDepthPass;
};

}  // namespace Engine
