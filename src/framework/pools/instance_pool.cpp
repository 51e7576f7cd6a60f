/*
 * Gives out a pooled instance of a loaded asset, or instantiates and registers one, so that each
 * instance holds exactly one load of its asset.
 */
#include "framework/pools/instance_pool.h"

#include "framework/base/entry.h"
#include "framework/resources/resource_component.h"
#include "runtime/reflect/reflect.h"
#include "runtime/scene/template.h"
#include "runtime/scene/transform.h"

namespace Framework {

using namespace Runtime;

Handle<GameObject> SpawnInstance(ObjectPool& pool, const std::string& assetName, const Value& asset,
                                 Handle<Transform> parent) {
  const auto resources = Entry::Require<ResourceComponent>();
  const Action unload(resources, [resources, asset] { resources->UnloadAsset(asset); });
  if (const auto idle = pool.Spawn(assetName).As<GameObject>()) {
    // The idle instance still holds the load it was created with, so this second one is given back
    // at once.
    unload();
    // Its last user may have moved it.
    idle->GetTransform()->SetParent(parent, false);
    return idle;
  }
  const auto original = asset.AsObject<GameObject>();
  const auto instance = original ? Instantiate(original, parent) : nullptr;
  if (!instance) {
    unload();
    throw Error("Asset '{}' gives no scene object.", assetName);
  }
  // Runs when the pool lets the instance go: the instance is destroyed before the asset it came
  // from is unloaded.
  pool.Register(assetName, instance, [instance, unload] {
    Destroy(instance);
    unload();
  });
  return instance;
}

}  // namespace Framework
