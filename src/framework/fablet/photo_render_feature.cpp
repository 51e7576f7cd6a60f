/*
 * Adds a feature to the render pipeline that copies a chosen camera's output into a texture it
 * owns. A loop hook creates the feature before the first scene, QueuePasses hands its one pass to
 * the target camera, and the pass makes or replaces the texture as it runs.
 */
#include "framework/fablet/photo_render_feature.h"

#include "runtime/reflect/reflect.h"
#include "runtime/render/blit.h"
#include "runtime/render/camera.h"
#include "runtime/render/render_pipeline.h"
#include "runtime/scene/loop_hook.h"

namespace Fablet {

using namespace Runtime;

class PhotoRenderFeature::CopyPass final : public RenderPass {
 public:
  explicit CopyPass(PhotoRenderFeature& feature) : m_Feature(&feature) { stage = RenderStage::AfterRendering; }

  void Execute(const CameraFrame& frame) override {
    // The pass is held by shared pointer and can outlive its feature, so the handle is checked on
    // each run.
    if (!m_Feature) return;
    auto& texture = m_Feature->m_Texture;
    const int width = frame.target.Width();
    const int height = frame.target.Height();
    // A texture of 1920 by 1080 is replaced when the target becomes 1280 by 720; handles taken to
    // the old one then no longer refer to a live texture.
    if (!texture || texture->Width() != width || texture->Height() != height) {
      if (texture) DestroyImmediate(texture);
      texture = Create<Runtime::RenderTexture>(width, height);
      texture->SetName("Fablet Photo");
      texture->SetSurvivesSceneLoad(true);
    }
    Blit(frame.target, *texture);
  }

 private:
  Handle<PhotoRenderFeature> m_Feature;
};

PhotoRenderFeature::PhotoRenderFeature() : m_CopyPass(std::make_shared<CopyPass>(*this)) {
  s_Instance = this;
  SetActive(false);
  SetSurvivesSceneLoad(true);
}

PhotoRenderFeature::~PhotoRenderFeature() { ReleaseRenderTexture(); }

void PhotoRenderFeature::ReleaseRenderTexture() {
  // Clearing the handle lets the next copy create a new texture.
  if (m_Texture) DestroyImmediate(std::exchange(m_Texture, nullptr));
}

void PhotoRenderFeature::QueuePasses(Camera& camera, RenderPasses& passes) {
  if (settings.targetCamera && settings.targetCamera.Get() == &camera) passes.push_back(m_CopyPass);
}

namespace {

void AddPhotoFeature() { RenderPipeline::AddFeature(*Create<PhotoRenderFeature>()); }

const LoopHook kPhotoFeature(Phase::BeforeFirstScene, &AddPhotoFeature);

}  // namespace

REFLECT(PhotoRenderFeature, type) {
  type.StaticProperty("Instance", &PhotoRenderFeature::Instance);
  type.Property("IsActive", &PhotoRenderFeature::IsActive, &PhotoRenderFeature::SetActive);
  type.Method("ReleaseRenderTexture", &PhotoRenderFeature::ReleaseRenderTexture);
}

}  // namespace Fablet
