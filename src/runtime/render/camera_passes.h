#pragma once

#include "runtime/render/render_feature.h"

namespace Runtime {

// For the pipeline: the passes that a camera's own settings ask for.
void QueueCameraPasses(const Camera& camera, RenderPasses& passes);

}  // namespace Runtime
