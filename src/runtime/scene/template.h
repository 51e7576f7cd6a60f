#pragma once

#include <vector>

#include "runtime/core/json.h"
#include "runtime/scene/game_object.h"

// Templates (docs/formats/templates.md) and cloning.
namespace Runtime {

class AssetResolver;

// Builds the tree that `node` describes as a template: it never wakes, and is there to be cloned. Nothing is left
// behind when it fails.
Handle<GameObject> ReadTemplate(const JsonNode& node, AssetResolver& assets);

// Clones a template or an object of the scene, with all below it, and ends the name with "(Clone)". References into
// the tree lead into the clone; others are kept. The clone has its original's local placement, and wakes before this
// returns if it is active. Given a component, it answers that component's clone.
Handle<Object> InstantiateObject(const Object& original, Handle<Transform> parent = nullptr);

template <class T>
Handle<T> Instantiate(Handle<T> original, Handle<Transform> parent = nullptr) {
  return InstantiateObject(*original, parent).template As<T>();
}

// Clones the children of a scene's template as roots, under their own names. Every one of them exists before any wakes.
std::vector<Handle<GameObject>> InstantiateScene(const GameObject& scene);

}  // namespace Runtime
