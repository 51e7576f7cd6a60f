#pragma once

#include <string>
#include <vector>

#include "runtime/scene/transform.h"
#include "runtime/toolkit/events/handlers.h"

namespace Engine {
class Draggable;
class LongPressable;
class LongPressDraggable;
}  // namespace Engine

// The part of Utils that works on a scene object, whether it is given the object or one of its components. Given
// anything else, or something destroyed, these do nothing and answer false.
namespace Engine::Utils {

using Target = Runtime::Handle<Runtime::Object>;

inline bool IsObjectNull(Target object) { return !object; }
Runtime::Handle<Runtime::GameObject> GetGameObject(Target object);
Runtime::Handle<Runtime::Transform> GetTransform(Target object);

// By a path of names; an empty one is the object itself.
Runtime::Handle<Runtime::GameObject> FindChild(Target object, std::string_view childName);
Target FindChild(Target object, std::string_view childName, const Runtime::Type& componentType);
template <class T>
Runtime::Handle<T> FindChild(Target object, std::string_view childName) {
  return FindChild(object, childName, Runtime::TypeOf<T>()).template As<T>();
}

template <class T>
Runtime::Handle<T> GetComponent(Target object, bool autoAdd = true) {
  const auto owner = GetGameObject(object);
  return !owner ? nullptr : autoAdd ? owner->GetOrAddComponent<T>() : owner->GetComponent<T>();
}
template <class T>
Runtime::Handle<T> AddComponent(Target object) {
  return GetComponent<T>(object);
}

void SetActive(Target object, bool active);
void SetLocalScale(Target object, Runtime::Vector3 scale);
void SetLocalPosition(Target object, Runtime::Vector3 position);
void SetLocalPositionY(Target object, float y);
void SetLayer(Target object, int layer, bool includeChildren);
void SetLayer(Target object, std::string_view layerName, bool includeChildren);

// The child takes the parent's layer, though its own children do not. Answers the child.
Runtime::Handle<Runtime::GameObject> AddChild(Target parent, Target child, bool reset = true);
Runtime::Handle<Runtime::GameObject> AddChild(Target parent, Target child, Runtime::Vector3 scale,
                                              Runtime::Vector3 position, Runtime::Vector3 angles, bool reset = true);

inline void DestroyObjectImmediate(Target object) { Runtime::DestroyImmediate(object); }

// The touch components, added where they are missing.
Runtime::Handle<LongPressable> AddLongPressable(Runtime::Handle<Runtime::GameObject> object);
Runtime::Handle<Draggable> AddDraggable(Runtime::Handle<Runtime::GameObject> object);
Runtime::Handle<LongPressDraggable> AddLongPressDraggable(Runtime::Handle<Runtime::GameObject> object);

// Replays the pointer on an interface element, as if it were at that point of the screen. The press, release, enter
// and exit, and the click, go to the deepest, last drawn interactive object under the element's object (a button, a
// LongPressable or a Draggable), the drags to its first Draggable. One event record serves them all.
void InvokeClick(Runtime::Handle<Runtime::Component> target, Runtime::Vector2 position);
void InvokeDown(Runtime::Handle<Runtime::Component> target, Runtime::Vector2 position);
void InvokeUp(Runtime::Handle<Runtime::Component> target, Runtime::Vector2 position);
void InvokeEnter(Runtime::Handle<Runtime::Component> target, Runtime::Vector2 position);
void InvokeExit(Runtime::Handle<Runtime::Component> target, Runtime::Vector2 position);
void InvokeBeginDrag(Runtime::Handle<Runtime::Component> target, Runtime::Vector2 position);
void InvokeDrag(Runtime::Handle<Runtime::Component> target, Runtime::Vector2 position);
void InvokeEndDrag(Runtime::Handle<Runtime::Component> target, Runtime::Vector2 position);

}  // namespace Engine::Utils
