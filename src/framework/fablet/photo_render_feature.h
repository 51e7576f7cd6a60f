#pragma once

#include <memory>

#include "runtime/render/render_feature.h"
#include "runtime/render/render_texture.h"

namespace Fablet {

// Takes photos of the story: while active, copies what its target camera has drawn into a texture of the screen's
// size, which it keeps until it is released. There is one, from before the first scene on; it starts inactive.
class PhotoRenderFeature final : public Runtime::RenderFeature {
 public:
  struct Settings {
    Runtime::Handle<Runtime::Camera> targetCamera;
  };

  PhotoRenderFeature();
  ~PhotoRenderFeature() override;

  static Runtime::Handle<PhotoRenderFeature> Instance() { return s_Instance; }

  Runtime::Handle<Runtime::RenderTexture> RenderTexture() const { return m_Texture; }
  void ReleaseRenderTexture();

  void QueuePasses(Runtime::Camera& camera, Runtime::RenderPasses& passes) override;

  Settings settings;

 private:
  REFLECTED(PhotoRenderFeature);
  class CopyPass;

  static inline Runtime::Handle<PhotoRenderFeature> s_Instance;

  Runtime::Handle<Runtime::RenderTexture> m_Texture;
  std::shared_ptr<CopyPass> m_CopyPass;
};

}  // namespace Fablet
