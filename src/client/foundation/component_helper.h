/*
 * Collects components below a transform, leaving out those that sit on the transform itself.
 */
#pragma once

#include <vector>

#include "runtime/scene/transform.h"

namespace Engine::ComponentHelper {

// On every descendant, and not on the parent itself.
template <class T>
std::vector<Runtime::Handle<T>> GetComponentsInChildrenOnly(Runtime::Handle<Runtime::Transform> parent,
                                                            bool includeInactive) {
  if (!parent) return {};
  auto components = parent->GetComponentsInChildren<T>(includeInactive);
  // The search can also return the parent's own components, so those are dropped by comparing
  // transforms.
  std::erase_if(components, [&](const Runtime::Handle<T>& component) { return component->GetTransform() == parent; });
  return components;
}

}  // namespace Engine::ComponentHelper
