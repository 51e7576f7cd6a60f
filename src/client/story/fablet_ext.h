#pragma once

#include <string>

#include "runtime/core/object.h"

namespace Runtime {
class Transform;
}

namespace GamePlay {

// What a story leaves behind, released when it ends: the photo feature, the story camera's targets, the actors, the
// models and the story's resources. The story session calls the three entry points.
class FabletExt {
 public:
  // The key under which the engine knows the game's resource provider.
  static const std::string& ZuviProviderTypeName();

  static void CleanupStoryRuntimeResources();
  static void FlushStoryMemoryRelease();
  static void FinalizeStoryMemoryRelease();

  static void ReleaseStoryRenderTargets();
  static void ReleaseFabletCameraPostProcessTargets();
  static void ReleasePhotoRenderFeature();
  static void RemoveFabletActors();
  static void DestroyFabletLive2DInstances();
  // The nearest transform, from `node` up, that carries both a model's render controller and the story's actor
  // controller; `node` itself when none does.
  static Runtime::Handle<Runtime::Transform> FindLive2DModelRoot(Runtime::Handle<Runtime::Transform> node);
  static void ClearContainerChildren(const std::string& containerName);
  static void UnloadZuviRuntimeResources();

 private:
  template <class T>
  static void RemoveAllActors();
};

}  // namespace GamePlay
