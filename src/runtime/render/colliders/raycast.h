#pragma once

#include <span>

#include "runtime/render/colliders/collider.h"

namespace Runtime {

struct RaycastHit {
  Handle<Collider> collider;
  Vector3 point;
  float distance = 0;
};

// Both fill `hits` with the nearest of the enabled colliders on the layers of the mask, the nearest first, and answer
// the part that they filled. A ray without direction hits what contains its origin. Flat colliders at the same distance
// come in the order of their z.
std::span<RaycastHit> Raycast(const Ray& ray, std::span<RaycastHit> hits, float maxDistance = Maths::Infinity,
                              int layerMask = ~0);
std::span<RaycastHit> Raycast2D(const Ray2D& ray, std::span<RaycastHit> hits, float maxDistance = Maths::Infinity,
                                int layerMask = ~0);

}  // namespace Runtime
