#pragma once

#include <cmath>
#include <span>
#include <string>

#include "runtime/core/maths/shapes.h"
#include "runtime/scene/behaviour.h"

namespace Runtime {

// Finds the hit areas of the puppet beside it under a ray.
class PuppetRaycaster final : public Behaviour {
 public:
  struct Hit {
    std::string area;
    float distance = 0;
    Vector3 point;  // in the world
  };

  // Fills the buffer with the areas hit within `maxDistance`, nearest first as far as it holds them, and answers how
  // many it filled.
  int Raycast(const Ray& ray, std::span<Hit> results, float maxDistance = INFINITY) const;

 private:
  REFLECTED(PuppetRaycaster);
};

// Plays a puppet's motions by firing the trigger of their name on the animator beside it.
class PuppetAnimationController final : public Behaviour {
 public:
  void PlayAnimation(std::string_view name);

 private:
  REFLECTED(PuppetAnimationController);
};

}  // namespace Runtime
