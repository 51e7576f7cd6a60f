/*
 * Searches, describes, reorders and prunes transform trees, and adds helpers for components,
 * layers, fades and image materials. The free functions come first, and the reflection blocks at
 * the end bind them to runtime types as script methods. Some bindings are lambdas that exist for
 * scripts alone. The quoted names are what scripts call, so renaming a C++ function is harmless to
 * them while changing a string is not.
 */
#include "client/foundation/kiln_extensions.h"

#include <deque>
#include <ranges>

#include "client/foundation/constants.h"
#include "client/foundation/utils/objects.h"
#include "client/shell/game_main.h"
#include "client/shell/preload_resource_component.h"
#include "runtime/motion/particles/particle_system.h"
#include "runtime/motion/shortcuts/ui_tweens.h"
#include "runtime/motion/tween_animation.h"
#include "runtime/reflect/reflect.h"
#include "runtime/render/material.h"
#include "runtime/scene/rect_transform.h"
#include "runtime/scene/template.h"
#include "runtime/toolkit/canvas/canvas_group.h"
#include "runtime/toolkit/graphics/image.h"

namespace Engine::KilnExtensions {

using namespace Runtime;

namespace {

constexpr int kHideInHierarchy = 1;

// Destruction waits for the end of the frame, so unparenting is what removes the child from its
// parent's list now. Later searches and counts in the same frame then no longer meet it. The
// second test covers a null handle.
void DetachAndDestroy(Handle<Transform> child) {
  Destroy(child);
  if (child) child->SetParent(nullptr);
}

// The default UI material serves both when no effect is wanted and when the preload component is
// absent.
Handle<Material> MaterialOrDefault(bool wanted, std::string_view name) {
  const auto preloaded = GamePlay::GameMain::PreloadResource.Get();
  return wanted && preloaded ? preloaded->GetMaterial(name) : Material::DefaultUi();
}

}  // namespace

Handle<Object> AddMissingComponent(GameObject& object, const Type& type) {
  const Handle<Object> found = object.FindComponent(type);
  return found ? found : Handle<Object>(object.AddComponent(type));
}

Handle<Transform> GetXF(Handle<GameObject> object) { return Utils::GetTransform(object); }

Handle<Transform> InstantXF(Handle<GameObject> object, Handle<Transform> parent) {
  return object ? GetXF(Instantiate(object, parent)) : nullptr;
}

void SetLayerRecursive(GameObject& object, int layer) {
  for (const auto& transform : object.GetComponentsInChildren<Transform>(true))
    transform->GetGameObject()->SetLayer(layer);
}

// Only the one bit changes: flags 5 become 4 when shown, and 4 become 5 when hidden.
void SetInHierarchy(Handle<Object> object, bool visible, std::string_view childName) {
  if (const auto target = Utils::FindChild(object, childName)) {
    target->SetHideFlags(visible ? target->HideFlags() & ~kHideInHierarchy : target->HideFlags() | kHideInHierarchy);
  }
}

// Recurses upwards and appends names on the way back. For Root/Panel/Button the result is
// "Panel/Button" with stopAt at Root, and "Root/Panel/Button" without it. The comparison starts at
// the parent, so passing the transform itself as stopAt does not shorten the path.
std::string GetFullTransformPath(const Transform& transform, Handle<Transform> stopAt) {
  const Handle<Transform> parent = transform.Parent();
  return !parent || parent == stopAt ? transform.Name()
                                     : GetFullTransformPath(*parent, stopAt) + "/" + transform.Name();
}

std::optional<std::string> FindTreePath(const Transform& transform, Handle<Transform> ancestor) {
  // Checked first, because GetFullTransformPath would answer a path from the root for an unrelated
  // ancestor.
  if (!ancestor || !transform.IsChildOf(*ancestor)) return std::nullopt;
  return ancestor.Get() == &transform ? "" : GetFullTransformPath(transform, ancestor);
}

// With A/B/X and C/X below the start, a recursive search finishes A's whole branch first and finds
// A/B/X, whereas FindDeepChild finds C/X. Without recursion only direct children are compared.
Handle<Transform> FindRecursive(Handle<Transform> transform, std::string_view childName, bool recursive) {
  if (!transform || childName.empty()) return nullptr;
  for (const auto& child : transform->Children()) {
    if (child->Name() == childName) return child;
  }
  for (const auto& child : transform->Children()) {
    if (const auto found = recursive ? FindRecursive(child, childName, true) : nullptr) return found;
  }
  return nullptr;
}

Handle<Transform> FindDeepChild(const Transform& transform, std::string_view childName, Handle<Transform> fail) {
  if (childName.empty()) return fail;
  // The queue holds nodes level by level, and each node's children join at the back. The starting
  // transform itself is not compared.
  for (std::deque queue(transform.Children().begin(), transform.Children().end()); !queue.empty(); queue.pop_front()) {
    const Handle<Transform> node = queue.front();
    if (node->Name() == childName) return node;
    queue.insert(queue.end(), node->Children().begin(), node->Children().end());
  }
  return fail;
}

void DestroyChildren(Transform& transform) {
  // Loops over a copy, since each detachment alters the child list.
  for (const auto& child : std::vector(transform.Children())) DetachAndDestroy(child);
}

void DestroyChild(Handle<Transform> transform, std::string_view name) {
  if (!transform || name.empty()) return;
  // Walks backwards to meet the last match first, and returns at once because detaching changes
  // the list being walked.
  for (const auto& child : transform->Children() | std::views::reverse) {
    if (child->Name() == name) return DetachAndDestroy(child);
  }
}

void SetTopmost(Handle<Transform> transform) {
  if (!transform || !transform->Parent()) return;
  const auto& siblings = transform->Parent()->Children();
  // Looks down from the last sibling until it meets the transform, so inactive siblings above it
  // cause no move. For children T, A, B with only B inactive, A at index 1 is the first active one
  // and T is given index 2.
  for (int index = transform->Parent()->ChildCount() - 1; siblings[index] != transform; --index) {
    if (siblings[index]->GetGameObject()->IsActiveSelf()) return transform->SetSiblingIndex(index + 1);
  }
}

TweenPtr FadeCanvasGroup(Transform& transform, float alpha, float duration, int loops, Ease ease, float initialAlpha) {
  const auto group = transform.GetComponent<CanvasGroup>();
  if (!group) return nullptr;
  // Applied before the tween is created; zero counts as a real starting value.
  if (initialAlpha >= 0) group->SetAlpha(initialAlpha);
  return TweenFade(*group, alpha, duration)->SetLoops(loops, LoopType::Yoyo)->SetEase(ease);
}

void OnComplete(TweenAnimation& animation, Action call) { animation.Completed.Add(std::move(call)); }

void Clear(TweenAnimation& animation) { animation.Completed.Clear(); }

// Shares the image's single material slot with SetMask, so the later call wins and a false in
// either restores the default material.
void SetGray(Image& image, bool gray) {
  image.SetMaterial(MaterialOrDefault(gray, GamePlay::Constants::PreloadResourceNames::UIGrayMat));
}

void SetMask(Image& image, bool mask) {
  image.SetMaterial(MaterialOrDefault(mask, GamePlay::Constants::PreloadResourceNames::UIMaskMat));
}

REFLECT_STATICS("Engine.KilnExtensions", type) { type.Static("GetFullTransformPath", &GetFullTransformPath); }

REFLECT_MORE(Object, type) {
  type.Method("SetInHierarchy", &SetInHierarchy, Defaults(""));
  type.Method(
      "ShowInHierarchy", [](Handle<Object> object, std::string_view child) { SetInHierarchy(object, true, child); },
      Defaults(""));
  type.Method(
      "HideInHierarchy", [](Handle<Object> object, std::string_view child) { SetInHierarchy(object, false, child); },
      Defaults(""));
}

REFLECT_MORE(GameObject, type) {
  // Wrapped in a lambda because the name also belongs to a template, so its bare address would be
  // ambiguous.
  type.Method("AddMissingComponent",
              [](GameObject& object, const Type& wanted) { return AddMissingComponent(object, wanted); });
  type.Method("GetXF", &GetXF);
  type.Method("InstantXF", &InstantXF);
  type.Method("SetLayerRecursive", &SetLayerRecursive);
}

REFLECT_MORE(Component, type) { type.Method("RectTransform", &Component::GetRectTransform); }

REFLECT_MORE(Transform, type) {
  // Binds the transform's own member, not GetFullTransformPath above.
  type.Method("GetFullPath", &Transform::FullPath);
  type.Method("FindRecursive", &FindRecursive, Defaults(false));
  type.Method("FindDeepChild", &FindDeepChild);
  type.Method("FindTreePath", &FindTreePath);
  type.Method("DestroyChildren", &DestroyChildren);
  type.Method("DestroyChild", &DestroyChild);
  // Unlike DestroyChild, this does not unparent the object first.
  type.Method("DestroySelf", [](Transform& transform) { Destroy(transform.GetGameObject()); });
  type.Method("SetTopmost", &SetTopmost);
  // Repeats the defaults of the C++ declaration; change both together.
  type.Method("FadeCanvasGroup", &FadeCanvasGroup, Defaults(-1, Ease::Linear, -1.f));

  // By coordinates, so that no vector need cross.
  type.Method("GetPosXYZ", [](Handle<Transform> transform) {
    // A missing transform gives the default vector, and the fourth result tells scripts whether
    // the position is real.
    const Vector3 position = transform ? transform->Position() : Vector3();
    return std::tuple(position.x, position.y, position.z, bool(transform));
  });
  type.Method("GetPosition", [](const Transform& transform) {
    const Vector3 position = transform.Position();
    return std::tuple(position.x, position.y, position.z);
  });
  type.Method("SetPosition", [](Transform& transform, float x, float y, float z) { transform.SetPosition({x, y, z}); });
  type.Method("SetLocalPosition",
              [](Transform& transform, float x, float y, float z) { transform.SetLocalPosition({x, y, z}); });
  type.Method("SetLocalRotation",
              [](Transform& transform, float x, float y, float z) { transform.SetLocalEulerAngles({x, y, z}); });
}

REFLECT_MORE(ParticleSystem, type) {
  using Particles = Handle<ParticleSystem>;
  // These four take handles and do nothing when the system is gone, so scripts need no check of
  // their own.
  type.Method("SetSpeed", [](Particles system, float speed) {
    if (system) system->Settings().simulationSpeed = speed;
  });
  type.Method("SafePlay", [](Particles system) {
    if (system) system->Play();
  });
  type.Method("SafePause", [](Particles system) {
    if (system) system->Pause();
  });
  type.Method("SafeStop", [](Particles system) {
    if (system) system->Stop();
  });
}

}  // namespace Engine::KilnExtensions
