#pragma once

#include <optional>
#include <string>
#include <tuple>

#include "runtime/motion/tween.h"
#include "runtime/scene/transform.h"

namespace Runtime {
class Image;
class Material;
class TweenAnimation;
}  // namespace Runtime

// Operations on the runtime's types, which scripts call as methods of the first parameter. One that takes a Handle
// accepts a destroyed object.
namespace Engine::KilnExtensions {

using Runtime::GameObject;
using Runtime::Handle;
using Runtime::Transform;

Handle<Runtime::Object> AddMissingComponent(GameObject& object, const Runtime::Type& type);
template <class T>
Handle<T> AddMissingComponent(GameObject& object) {
  return object.GetOrAddComponent<T>();
}
Handle<Transform> GetXF(Handle<GameObject> object);
// Clones it, and answers the clone's transform.
Handle<Transform> InstantXF(Handle<GameObject> object, Handle<Transform> parent = nullptr);
void SetLayerRecursive(GameObject& object, int layer);
// Only a tool that lists the hierarchy looks at this.
void SetInHierarchy(Handle<Runtime::Object> object, bool visible, std::string_view childName = {});

// From just below `stopAt`, or from the root when that is no ancestor.
std::string GetFullTransformPath(const Transform& transform, Handle<Transform> stopAt = nullptr);
// Nothing when `ancestor` is not one, and empty when it is the transform itself.
std::optional<std::string> FindTreePath(const Transform& transform, Handle<Transform> ancestor);
// The children first, then depth first below each of them.
Handle<Transform> FindRecursive(Handle<Transform> transform, std::string_view childName, bool recursive = false);
// The shallowest of that name.
Handle<Transform> FindDeepChild(const Transform& transform, std::string_view childName,
                                Handle<Transform> fail = nullptr);

// They leave their parent at once, and are destroyed at the end of the frame. Of several of one name, only the last.
void DestroyChildren(Transform& transform);
void DestroyChild(Handle<Transform> transform, std::string_view name);
// Above its active siblings.
void SetTopmost(Handle<Transform> transform);

// Back and forth. Null without a canvas group. A negative `initialAlpha` keeps the group's.
Runtime::TweenPtr FadeCanvasGroup(Transform& transform, float alpha, float duration, int loops = -1,
                                  Runtime::Ease ease = Runtime::Ease::Linear, float initialAlpha = -1);

// Adds a listener of its completion, and removes them all.
void OnComplete(Runtime::TweenAnimation& animation, Runtime::Action call);
void Clear(Runtime::TweenAnimation& animation);

// With a preloaded material. While that has not loaded, the image looks as it does without.
void SetGray(Runtime::Image& image, bool gray);
void SetMask(Runtime::Image& image, bool mask);

}  // namespace Engine::KilnExtensions
