#pragma once

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <type_traits>

// Helpers for single numbers. Angles are in degrees. Rounding and conversion to integers are in core/numbers.h.
namespace Runtime::Maths {

inline constexpr float Pi = std::numbers::pi_v<float>;
inline constexpr float Deg2Rad = Pi / 180;
inline constexpr float Rad2Deg = 180 / Pi;
inline constexpr float Infinity = std::numeric_limits<float>::infinity();
inline constexpr float Epsilon = std::numeric_limits<float>::denorm_min();

// Unlike std::clamp it accepts crossed limits: the lower one is tested first.
template <class Number>
constexpr Number Clamp(Number value, std::type_identity_t<Number> min, std::type_identity_t<Number> max) {
  return value < min ? min : value > max ? max : value;
}
constexpr float Clamp01(float value) { return Clamp(value, 0, 1); }

// Zero counts as positive.
constexpr float Sign(float value) { return value >= 0 ? 1 : -1; }

constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
constexpr float Lerp(float a, float b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }
// Where `value` lies from `a` to `b`, within 0 to 1; 0 when they are equal.
constexpr float InverseLerp(float a, float b, float value) { return a == b ? 0 : Clamp01((value - a) / (b - a)); }
constexpr float SmoothStep(float a, float b, float t) {
  t = Clamp01(t);
  return LerpUnclamped(a, b, t * t * (3 - 2 * t));
}

// Equal to about six digits.
inline bool Approximately(float a, float b) {
  return std::abs(b - a) < std::max(1e-6f * std::max(std::abs(a), std::abs(b)), Epsilon * 8);
}

// Wraps into 0 to `length`, negative values too.
inline float Repeat(float value, float length) {
  return length == 0 ? 0 : Clamp(value - std::floor(value / length) * length, 0, length);
}
inline float PingPong(float value, float length) { return length - std::abs(Repeat(value, length * 2) - length); }

inline float MoveTowards(float current, float target, float maxDelta) {
  return std::abs(target - current) <= maxDelta ? target : current + Sign(target - current) * maxDelta;
}

// The shorter way round, within -180 to 180.
inline float DeltaAngle(float from, float to) {
  const float delta = Repeat(to - from, 360);
  return delta > 180 ? delta - 360 : delta;
}
inline float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

// One step of a critically damped spring, which arrives in about `smoothTime` and never overshoots.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime);

// Gradient noise over the plane: smooth, the same for the same point, and within 0 to 1 around a middle of 0.5. It
// repeats every 256 units on each axis, and is 0.5 on every point of whole coordinates.
float PerlinNoise(float x, float y);

}  // namespace Runtime::Maths
