// The game's own features of the render pipeline, there from before the first scene to the end.

#include "client/services/rendering/copy_depth_feature.h"
#include "client/services/rendering/gaussian_blur_feature.h"
#include "client/services/rendering/time_override_feature.h"
#include "runtime/render/render_pipeline.h"
#include "runtime/scene/loop_hook.h"

namespace Engine {
namespace {

using namespace Runtime;

// The depth copy costs a draw for every camera, so it waits until something that needs it switches it on.
void AddGameFeatures() {
  RenderPipeline::AddFeature(*Create<TimeOverrideFeature>());
  const auto depth = Create<CopyDepthFeature>();
  depth->SetActive(false);
  RenderPipeline::AddFeature(*depth);
  RenderPipeline::AddFeature(*Create<GaussianBlurFeature>());
}

const LoopHook kGameFeatures(Phase::BeforeFirstScene, &AddGameFeatures);

}  // namespace
}  // namespace Engine
