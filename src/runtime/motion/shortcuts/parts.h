#pragma once

#include "runtime/motion/tweens.h"

// Tweens of one part of a property. The other parts stay free for whoever else sets them meanwhile.
namespace Runtime {

template <class Owner, class Get, class Set>
TweenerPtr TweenAxisOf(Owner& owner, Get get, Set set, int axis, float end, float duration) {
  const auto setAxis = [=](Owner& self, float value) {
    auto vector = std::invoke(get, self);
    vector[axis] = value;
    std::invoke(set, self, vector);
  };
  return Tweens::Property(
      owner, [=](Owner& self) -> float { return std::invoke(get, self)[axis]; }, setAxis, end, duration);
}

template <class Owner, class Get, class Set>
TweenerPtr TweenAlphaOf(Owner& owner, Get get, Set set, float end, float duration) {
  return Tweens::Property(
      owner, [=](Owner& self) { return std::invoke(get, self).a; },
      [=](Owner& self, float alpha) { std::invoke(set, self, std::invoke(get, self).WithAlpha(alpha)); }, end,
      duration);
}

}  // namespace Runtime
