/*
 * Casts rays at a puppet's hit areas and starts its motions through animator triggers. The cast
 * moves the ray into the puppet's space, meets the plane of the areas there, and measures the
 * distance back in the world.
 */
#include "runtime/motion/puppets/puppet_raycaster.h"

#include <cmath>

#include "runtime/motion/animator/animator.h"
#include "runtime/motion/puppets/puppet.h"
#include "runtime/reflect/reflect.h"
#include "runtime/scene/transform.h"

namespace Runtime {

// The areas lie in the puppet's plane, z = 0 of its space.
int PuppetRaycaster::Raycast(const Ray& ray, std::span<Hit> results, float maxDistance) const {
  const Handle<Puppet> puppet = GetComponent<Puppet>();
  if (!puppet || !puppet->Model() || results.empty()) return 0;
  const Transform& place = *GetTransform();
  const Vector3 origin = place.InverseTransformPoint(ray.origin);
  // The difference of two transformed points carries the puppet's rotation and scale but not its
  // position.
  const Vector3 along = place.InverseTransformPoint(ray.origin + ray.direction) - origin;
  // A ray along the plane never meets it, and would divide by almost zero below.
  if (std::abs(along.z) < 1e-8f) return 0;
  // From z = 5 with a z step of -2 the plane is met at t = 2.5; a negative t lies behind the
  // origin.
  const float t = -origin.z / along.z;
  if (t < 0) return 0;
  const Vector3 local = origin + along * t;
  const Vector3 world = place.TransformPoint(local);
  const float distance = (world - ray.origin).Magnitude();
  if (!(distance <= maxDistance)) return 0;
  int count = 0;
  for (const PuppetModel::HitArea& area : puppet->Model()->HitAreas()) {
    if (count >= std::ssize(results)) break;
    // All areas share this one point, so hits have equal distances and come in the model's order.
    if (area.area.Contains({local.x, local.y})) results[count++] = {area.name, distance, world};
  }
  return count;
}

void PuppetAnimationController::PlayAnimation(std::string_view name) {
  const Handle<Animator> animator = GetComponent<Animator>();
  if (!animator) return;
  animator->ResetTrigger(name);
  animator->SetTrigger(name);
  // The trigger is set before this step of zero seconds, so that no time passes in the motion.
  animator->Step(0);
}

REFLECT(PuppetRaycaster::Hit, type) {
  type.ReadOnly("area", &PuppetRaycaster::Hit::area);
  type.ReadOnly("distance", &PuppetRaycaster::Hit::distance);
  type.ReadOnly("point", &PuppetRaycaster::Hit::point);
}

REFLECT(PuppetRaycaster, type) {}

REFLECT(PuppetAnimationController, type) { type.Method("PlayAnimation", &PuppetAnimationController::PlayAnimation); }

}  // namespace Runtime
