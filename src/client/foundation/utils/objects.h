#pragma once

#include <string>
#include <vector>

#include "runtime/scene/transform.h"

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

}  // namespace Engine::Utils
