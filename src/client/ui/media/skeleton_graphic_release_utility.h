#pragma once

#include <memory>

#include "runtime/core/handle.h"

namespace Runtime {
class SkeletonFigureGraphic;
class SkeletonPlayback;
}  // namespace Runtime

namespace Engine {

// Frees what a skeleton's graphic holds at run time, for one that is being destroyed: its playback, every handler on
// that playback, its pose and mesh, and with the flag the model's cached blueprint. A later initialisation builds them
// all anew.
namespace SkeletonGraphicReleaseUtility {

void ReleaseRuntimeState(Runtime::Handle<Runtime::SkeletonFigureGraphic> graphic, bool clearAssetCacheOnDestroy);
// The graphic's own playback, or, when it has none, the one it makes when valid; null otherwise.
std::shared_ptr<Runtime::SkeletonPlayback> GetRuntimeAnimationState(
    Runtime::Handle<Runtime::SkeletonFigureGraphic> graphic);
// Drops the playback that the graphic holds.
void NullAnimationStateField(Runtime::Handle<Runtime::SkeletonFigureGraphic> graphic);
// The playback that the graphic holds, without making one.
bool TryGetAnimationStateField(Runtime::Handle<Runtime::SkeletonFigureGraphic> graphic,
                               std::shared_ptr<Runtime::SkeletonPlayback>& animationState);

}  // namespace SkeletonGraphicReleaseUtility

}  // namespace Engine
