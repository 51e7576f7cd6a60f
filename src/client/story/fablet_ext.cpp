/*
 * Releases what a story holds, in three grades. The full cleanup works only on a running engine
 * and goes from the photo feature and the cameras through actors and models to the provider's
 * resources. The flush drops render targets alone, and the finalize drops them again and then the
 * models. Nothing is kept between calls except one cached name: the engine's services are looked
 * up at each step, and one that is absent is skipped.
 */
#include "client/story/fablet_ext.h"

#include <set>

#include "client/services/cameras/camera_manager.h"
#include "client/story/zuvi_resource_provider.h"
#include "framework/fablet/actors.h"
#include "framework/fablet/engine.h"
#include "framework/fablet/photo_render_feature.h"
#include "framework/fablet/resources.h"
#include "runtime/motion/puppets/puppet_actor_controller.h"
#include "runtime/motion/puppets/puppet_render_controller.h"
#include "runtime/reflect/type.h"
#include "runtime/render/camera.h"
#include "runtime/scene/game_object.h"
#include "runtime/scene/transform.h"

namespace GamePlay {

using namespace Runtime;
using Fablet::Engine;

const std::string& FabletExt::ZuviProviderTypeName() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const std::string kName = TypeOf<ZuviResourceProvider>().name;
  return kName;
}

void FabletExt::CleanupStoryRuntimeResources() {
  if (!Engine::Initialized()) return;
  ReleasePhotoRenderFeature();
  ::Engine::CameraManager::Instance()->ShowFabletCamera(false);
  RemoveFabletActors();
  DestroyFabletLive2DInstances();
  UnloadZuviRuntimeResources();
}

void FabletExt::FlushStoryMemoryRelease() { ReleaseStoryRenderTargets(); }

void FabletExt::FinalizeStoryMemoryRelease() {
  ReleaseStoryRenderTargets();
  DestroyFabletLive2DInstances();
}

// Has no check for a running engine of its own: the game's camera and the photo feature are dealt
// with either way, and only the story camera's step needs the engine.
void FabletExt::ReleaseStoryRenderTargets() {
  const auto cameras = ::Engine::CameraManager::Instance();
  cameras->ShowFabletCamera(false);
  cameras->ReleaseMainCameraPostProcessTargets();
  ReleaseFabletCameraPostProcessTargets();
  ReleasePhotoRenderFeature();
}

void FabletExt::ReleaseFabletCameraPostProcessTargets() {
  if (!Engine::Initialized()) return;
  const auto cameras = Engine::GetService<Fablet::CameraManager>();
  const auto camera = cameras ? cameras->Camera() : nullptr;
  if (!camera) return;
  // What makes the camera ask for extra targets is switched off before the targets themselves are
  // released.
  camera->SetRendersPostProcessing(false);
  camera->SetRequiresDepthTexture(false);
  camera->SetRequiresColorTexture(false);
  camera->SetAntialiasing(Antialiasing::None);
  ::Engine::PostProcessTargetHelper::ReleaseRendererTargets(camera);
}

void FabletExt::ReleasePhotoRenderFeature() {
  const auto feature = Fablet::PhotoRenderFeature::Instance();
  if (!feature) return;
  feature->SetActive(false);
  // The settings would otherwise go on pointing at the story's camera after the story has ended.
  feature->settings.targetCamera = nullptr;
  feature->ReleaseRenderTexture();
}

template <class T>
void FabletExt::RemoveAllActors() {
  if (const auto actors = Engine::GetService<T>()) actors->RemoveAllActors();
}

void FabletExt::RemoveFabletActors() {
  RemoveAllActors<Fablet::CharacterManager>();
  RemoveAllActors<Fablet::BackgroundManager>();
}

void FabletExt::DestroyFabletLive2DInstances() {
  const auto root = Engine::Root();
  if (!Engine::Initialized() || !root) return;
  // Several render controllers can lead to the same model root, so the ids make sure that each
  // root is destroyed once.
  std::set<ObjectId> destroyed;
  for (const auto& controller : root->GetComponentsInChildren<PuppetRenderController>(true)) {
    // A controller later in the list may have gone together with a model destroyed earlier in this
    // loop.
    if (!controller) continue;
    const auto model = FindLive2DModelRoot(controller->GetTransform());
    if (destroyed.insert(model->Id()).second) DestroyImmediate(model->GetGameObject());
  }
  // Whatever else hangs under the two containers goes too, including objects that have no render
  // controller.
  ClearContainerChildren("Character");
  ClearContainerChildren("Background");
}

Handle<Transform> FabletExt::FindLive2DModelRoot(Handle<Transform> node) {
  // A node with only a render controller under a parent that has both controllers gives the
  // parent, so the whole model is destroyed and not just a part of it.
  for (auto at = node; at; at = at->Parent()) {
    const auto object = at->GetGameObject();
    if (object->GetComponent<PuppetRenderController>() && object->GetComponent<PuppetActorController>()) return at;
  }
  return node;
}

void FabletExt::ClearContainerChildren(const std::string& containerName) {
  const auto container = Engine::FindObject(containerName);
  if (!container) return;
  const auto transform = container->GetTransform();
  // Runs backwards because each child leaves at once and the later ones move down: going forwards
  // over three children, removing 0 would turn the old 1 into the new 0 and the loop would step
  // over it.
  for (int child = transform->ChildCount() - 1; child >= 0; --child) {
    DestroyImmediate(transform->GetChild(child)->GetGameObject());
  }
}

void FabletExt::UnloadZuviRuntimeResources() {
  const auto resources = Engine::GetService<Fablet::ResourceProviderManager>();
  // A provider that was not initialized has nothing to unload and is not asked for.
  if (!resources || !resources->IsProviderInitialized(ZuviProviderTypeName())) return;
  if (const auto provider = resources->GetProvider(ZuviProviderTypeName()).As<ZuviResourceProvider>()) {
    provider->UnloadStoryRuntimeResources();
  }
}

}  // namespace GamePlay
