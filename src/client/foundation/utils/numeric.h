#pragma once

#include <cmath>
#include <string>

#include "runtime/core/handle.h"
#include "runtime/core/maths/shapes.h"

namespace Runtime {
class MeshRenderer;
}

// The numeric part of Utils, the scripts' main way into the host. Angles are in degrees.
namespace Engine::Utils {

inline int CeilToInt(float value) { return Runtime::CeilToInt(value); }
inline int FloorToInt(float value) { return Runtime::FloorToInt(value); }
// Halves go to the even neighbour.
inline int RoundToInt(float value) { return Runtime::RoundToInt(static_cast<double>(value)); }
// Away from zero.
inline int CeilBig(float value) { return value < 0 ? FloorToInt(value) : CeilToInt(value); }
// Cut to two decimals.
inline float GetFloat2(float value) { return static_cast<float>(Runtime::ToInteger(value * 100)) / 100; }

// -1 for 0, whose text is "+" all the same.
template <class Number>
int GetSymbol(Number value) {
  return value > 0 ? 1 : -1;
}
inline std::string GetSymbolString(int64_t value) { return value < 0 ? "-" : "+"; }

template <class Number>
Number Abs(Number value) {
  if constexpr (std::integral<Number>) {
    return value < 0 ? Runtime::WrappingSubtract<Number>(0, value) : value;
  } else {
    return std::abs(value);
  }
}
template <class Number>
Number Clamp(Number value, Number min, Number max) {
  return value < min ? min : value > max ? max : value;
}
inline float Clamp01(float value) { return Clamp(value, 0.f, 1.f); }
inline float Pow(float base, float power) { return std::pow(base, power); }
inline float Hypot(float a, float b) { return std::sqrt(a * a + b * b); }
// Exactly, and never for infinities.
inline bool Equal(float a, float b) { return a - b == 0; }

inline float Sin(float angle) { return std::sin(angle * Runtime::Maths::Pi / 180); }
inline float Cos(float angle) { return std::cos(angle * Runtime::Maths::Pi / 180); }
float MoveTowardsAngle(float current, float target, float maxDelta);
// Clockwise from +y, or on the ground from +z, cut to two decimals.
float GetAngle(float x, float y);
inline float GetAngle(Runtime::Vector2 direction) { return GetAngle(direction.x, direction.y); }
inline float GetAngle(Runtime::Vector3 direction) { return GetAngle(direction.x, direction.z); }

bool RandomBool();
inline int RandomSymbol() { return RandomBool() ? 1 : -1; }

// The mesh's box moved and scaled into the world, and not widened by a rotation. Empty without a mesh.
Runtime::Bounds GetAccurateWorldBounds(Runtime::Handle<Runtime::MeshRenderer> renderer);

}  // namespace Engine::Utils
