#include "client/foundation/utils/objects.h"

#include "client/foundation/kiln_extensions.h"
#include "runtime/reflect/reflect.h"

namespace Engine::Utils {

using namespace Runtime;

Handle<GameObject> GetGameObject(Target object) {
  const auto component = object.As<Component>();
  return component ? component->GetGameObject() : object.As<GameObject>();
}

Handle<Transform> GetTransform(Target object) {
  const auto owner = GetGameObject(object);
  return owner ? owner->GetTransform() : nullptr;
}

Handle<GameObject> FindChild(Target object, std::string_view childName) {
  const auto transform = GetTransform(object);
  return transform ? GetGameObject(transform->Find(childName)) : nullptr;
}

Target FindChild(Target object, std::string_view childName, const Type& componentType) {
  const auto child = FindChild(object, childName);
  return child ? child->FindComponent(componentType) : nullptr;
}

void SetActive(Target object, bool active) {
  if (const auto owner = GetGameObject(object)) owner->SetActive(active);
}

void SetLocalScale(Target object, Vector3 scale) {
  if (const auto transform = GetTransform(object)) transform->SetLocalScale(scale);
}

void SetLocalPosition(Target object, Vector3 position) {
  if (const auto transform = GetTransform(object)) transform->SetLocalPosition(position);
}

void SetLocalPositionY(Target object, float y) {
  if (const auto transform = GetTransform(object)) {
    transform->SetLocalPosition({transform->LocalPosition().x, y, transform->LocalPosition().z});
  }
}

void SetLayer(Target object, int layer, bool includeChildren) {
  if (const auto owner = GetGameObject(object)) {
    includeChildren ? KilnExtensions::SetLayerRecursive(*owner, layer) : owner->SetLayer(layer);
  }
}

void SetLayer(Target object, std::string_view layerName, bool includeChildren) {
  SetLayer(object, Layers::FromName(layerName), includeChildren);
}

Handle<GameObject> AddChild(Target parent, Target child, bool reset) {
  return AddChild(parent, child, Vector3::One(), {}, {}, reset);
}

Handle<GameObject> AddChild(Target parent, Target child, Vector3 scale, Vector3 position, Vector3 angles, bool reset) {
  const auto owner = GetGameObject(parent);
  const auto added = GetGameObject(child);
  if (!owner || !added) return added;

  added->SetLayer(owner->Layer());
  added->GetTransform()->SetParent(owner->GetTransform());
  if (const auto transform = GetTransform(added); transform && reset) {
    transform->SetLocalScale(scale);
    transform->SetLocalPosition(position);
    transform->SetLocalEulerAngles(angles);
  }
  return added;
}

REFLECT_STATICS("Engine.Utils", type) {
  type.Static("IsObjectNull", &IsObjectNull);
  type.Static("GetGameObject", &GetGameObject);
  type.Static("GetTransform", &GetTransform);
  type.Static("FindChild", [](Target object, std::string_view name) { return FindChild(object, name); }, Defaults(""));
  type.Static("FindChild",
              [](Target object, std::string_view name, const Type& wanted) { return FindChild(object, name, wanted); });
  type.Static("SetActive", &SetActive);
  type.Static("SetLocalScale", &SetLocalScale);
  type.Static("SetLocalScale", [](Target object, float scale) { SetLocalScale(object, Vector3::One() * scale); });
  type.Static("SetLocalScale", [](Target object, float x, float y, float z) { SetLocalScale(object, {x, y, z}); });
  type.Static("SetLocalPosition", &SetLocalPosition);
  type.Static("SetLocalPosition",
              [](Target object, float x, float y, float z) { SetLocalPosition(object, {x, y, z}); });
  type.Static("SetLocalPositionY", &SetLocalPositionY);
  type.Static("SetLayer", Overloaded<Target, int, bool>(&SetLayer));
  type.Static("SetLayer", Overloaded<Target, std::string_view, bool>(&SetLayer));
  type.Static("AddChild", Overloaded<Target, Target, bool>(&AddChild), Defaults(true));
  type.Static("AddChild", Overloaded<Target, Target, Vector3, Vector3, Vector3, bool>(&AddChild), Defaults(true));
  type.Static("DestroyObjectImmediate", &DestroyObjectImmediate);

  // For scripts that were written with an editor in mind, which the client is not.
  for (const char* name : {"IsEditor", "IsDevBuild"}) type.Static(name, [] { return false; });
  for (const char* name : {"SetDirty", "RegisterFullObjectHierarchyUndo", "RegisterCreatedObjectUndo", "RecordObject",
                           "RecordObjects", "PingObject"}) {
    type.Static(name, [](const Values&) {});
  }
}

}  // namespace Engine::Utils
