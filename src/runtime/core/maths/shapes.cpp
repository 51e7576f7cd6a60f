/*
 * Finds where a ray enters a box by narrowing one span of distances, `enter` to `leave`, axis by
 * axis.
 */
#include "runtime/core/maths/shapes.h"

namespace Runtime {

std::optional<float> Bounds::IntersectRay(const Ray& ray) const {
  float enter = 0;
  float leave = Maths::Infinity;
  for (int axis = 0; axis < 3; ++axis) {
    const float toMin = Min()[axis] - ray.origin[axis];
    const float toMax = Max()[axis] - ray.origin[axis];
    const float speed = ray.direction[axis];
    // A ray that does not move along this axis can only hit if it starts between the two faces.
    if (std::isnan(toMin + toMax + speed) || (speed == 0 && (toMin > 0 || toMax < 0))) return std::nullopt;
    if (speed == 0) continue;
    enter = std::max(enter, std::min(toMin / speed, toMax / speed));
    leave = std::min(leave, std::max(toMin / speed, toMax / speed));
  }
  return enter <= leave ? std::optional(enter) : std::nullopt;
}

}  // namespace Runtime
