/*
 * Casts a ray at the enabled colliders and keeps the nearest hits, sorted, in the caller's buffer.
 * Both public casts run the same loop and differ in whether it tests the flat colliders or the
 * others.
 */
#include "runtime/render/colliders/raycast.h"

#include "runtime/scene/game_object.h"
#include "runtime/scene/transform.h"

namespace Runtime {
namespace {

bool IsNearer(const RaycastHit& a, const RaycastHit& b) {
  if (a.distance != b.distance) return a.distance < b.distance;
  return a.collider->GetTransform()->Position().z < b.collider->GetTransform()->Position().z;
}

std::span<RaycastHit> Cast(const Ray& ray, bool flat, std::span<RaycastHit> hits, float maxDistance, int layerMask) {
  size_t count = 0;
  for (const auto& collider : Collider::AllEnabled()) {
    if (collider->IsFlat() != flat || !(layerMask >> collider->GetGameObject()->Layer() & 1)) continue;
    const std::optional<float> distance = collider->Intersect(ray);
    // Negated so that a distance that is not a number is dropped too.
    if (!distance || !(*distance <= maxDistance)) continue;

    // Sinks to its place; the farthest falls off the end of a full buffer.
    RaycastHit hit{collider, ray.GetPoint(*distance), *distance};
    size_t place = 0;
    while (place < count && !IsNearer(hit, hits[place])) ++place;
    // With room for two and distances 1 and 4 held, a hit at 3 takes place 1, and the 4 is left
    // over in `hit`. An empty buffer keeps count at 0.
    count = std::min(count + 1, hits.size());
    for (; place < count; ++place) std::swap(hit, hits[place]);
  }
  return hits.first(count);
}

}  // namespace

std::span<RaycastHit> Raycast(const Ray& ray, std::span<RaycastHit> hits, float maxDistance, int layerMask) {
  return Cast(ray, false, hits, maxDistance, layerMask);
}

std::span<RaycastHit> Raycast2D(const Ray2D& ray, std::span<RaycastHit> hits, float maxDistance, int layerMask) {
  return Cast({ray.origin, ray.direction}, true, hits, maxDistance, layerMask);
}

}  // namespace Runtime
