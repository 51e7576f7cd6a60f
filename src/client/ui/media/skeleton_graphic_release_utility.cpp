/*
 * Takes a skeleton graphic apart in a fixed order: the playback is emptied first, then the graphic
 * is cleared, its playback dropped and its time scale put back to 1.
 */
#include "client/ui/media/skeleton_graphic_release_utility.h"

#include "runtime/motion/skeletons/skeleton_figure_graphic.h"

namespace Engine::SkeletonGraphicReleaseUtility {

using namespace Runtime;

bool TryGetAnimationStateField(Handle<SkeletonFigureGraphic> graphic,
                               std::shared_ptr<SkeletonPlayback>& animationState) {
  // The out parameter is overwritten in either case, so a null graphic leaves null there and the
  // result is false.
  animationState = graphic ? graphic->CurrentPlayback() : nullptr;
  return animationState != nullptr;
}

std::shared_ptr<SkeletonPlayback> GetRuntimeAnimationState(Handle<SkeletonFigureGraphic> graphic) {
  std::shared_ptr<SkeletonPlayback> state;
  if (TryGetAnimationStateField(graphic, state)) return state;
  return graphic && graphic->IsValid() ? graphic->Playback() : nullptr;
}

void NullAnimationStateField(Handle<SkeletonFigureGraphic> graphic) {
  if (graphic) graphic->DropPlayback();
}

void ReleaseRuntimeState(Handle<SkeletonFigureGraphic> graphic, bool clearAssetCacheOnDestroy) {
  if (!graphic) return;
  // Emptied before it is dropped, since the playback is shared and another owner would otherwise
  // keep its tracks and handlers.
  if (const std::shared_ptr<SkeletonPlayback> state = GetRuntimeAnimationState(graphic)) {
    state->ClearTracks();
    state->ClearSubscribers();
  }
  if (graphic->IsValid()) graphic->Clear();
  NullAnimationStateField(graphic);
  graphic->SetTimeScale(1);
  if (clearAssetCacheOnDestroy && graphic->Model()) graphic->Model()->ClearCache();
}

}  // namespace Engine::SkeletonGraphicReleaseUtility
