/*
 * Builds rotations, blends them and takes them apart again, with glm doing the matrix conversions
 * and the spherical blend. Euler is a product of AngleAxis turns; LookRotation falls back on
 * FromToRotation, and that on AngleAxis for a half turn.
 */
#include "runtime/core/maths/quaternion.h"

#include <glm/gtc/quaternion.hpp>

namespace Runtime {
namespace {

// w comes first in glm's constructor but last in Quaternion.
glm::quat ToGlm(Quaternion q) { return {q.w, q.x, q.y, q.z}; }
glm::vec3 ToGlm(Vector3 v) { return {v.x, v.y, v.z}; }
Quaternion FromGlm(glm::quat q) { return {q.x, q.y, q.z, q.w}; }

// Crossing with a parallel axis would give zero, so a vector near x is crossed with y instead: (1,
// 0, 0) gives (0, 0, -1).
Vector3 AnyPerpendicular(Vector3 unit) {
  return Vector3::Cross(std::abs(unit.x) < 0.9f ? Vector3::Right() : Vector3::Up(), unit).Normalized();
}

// Rounding must not make 359.99999 of an angle that is meant to be zero.
float ToPositiveDegrees(double radians) {
  // So -90 becomes 270, while -0.00001 becomes 0.
  const double degrees = radians * 180 / std::numbers::pi;
  return static_cast<float>(degrees < -1e-4 ? degrees + 360 : std::max(0.0, degrees));
}

}  // namespace

Quaternion Quaternion::Euler(Vector3 degrees) {
  return AngleAxis(degrees.y, Vector3::Up()) * AngleAxis(degrees.x, Vector3::Right()) *
         AngleAxis(degrees.z, Vector3::Forward());
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
  axis = axis.Normalized();
  if (degrees == 0 || axis == Vector3::Zero()) return {};
  // Half the angle, in radians: 90 degrees about y gives (0, 0.707, 0, 0.707).
  const double half = degrees * std::numbers::pi / 360;
  axis *= static_cast<float>(std::sin(half));
  return {axis.x, axis.y, axis.z, static_cast<float>(std::cos(half))};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
  forward = forward.Normalized();
  const Vector3 right = Vector3::Cross(up, forward).Normalized();
  // `forward` runs along `up`, or one of them is zero, so `up` cannot settle the roll.
  if (right == Vector3::Zero()) return FromToRotation(Vector3::Forward(), forward);
  return FromGlm(glm::quat_cast(glm::mat3(ToGlm(right), ToGlm(Vector3::Cross(forward, right)), ToGlm(forward))));
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
  from = from.Normalized();
  to = to.Normalized();
  const float cosine = Vector3::Dot(from, to);
  // For opposite directions the sum below would be almost zero in every part, with no axis left to
  // normalize.
  if (cosine < -0.999999f) return AngleAxis(180, AnyPerpendicular(from));
  const Vector3 axis = Vector3::Cross(from, to);
  // Adding 1 to the cosine halves the angle: at 90 degrees the axis part and w are both 1, which
  // normalize to 0.707, the sine and cosine of 45.
  return Quaternion{axis.x, axis.y, axis.z, 1 + cosine}.Normalized();
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
  return FromGlm(glm::slerp(ToGlm(a), ToGlm(b), Maths::Clamp01(t))).Normalized();
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
  t = Maths::Clamp01(t);
  // q and -q are the same rotation, so a negative dot product flips `b` to the nearer of the two.
  return FromGlm(ToGlm(a) * (1 - t) + ToGlm(b) * (t * Maths::Sign(Dot(a, b)))).Normalized();
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
  const Quaternion turn = a.Inverse() * b;
  // Dropping the sign of w picks the shorter turn, so the result is at most 180. atan2 stays exact
  // for small angles, where acos would not.
  return 2 * std::atan2(Vector3(turn.x, turn.y, turn.z).Magnitude(), std::abs(turn.w)) * Maths::Rad2Deg;
}

Vector3 Quaternion::EulerAngles() const {
  const glm::dmat3 axes = glm::mat3_cast(glm::normalize(glm::dquat(ToGlm(*this))));
  const double cosineOfX = std::hypot(axes[2].x, axes[2].z);
  // The cosine is never negative, so x comes out within 0 to 90 or 270 to 360.
  const float aboutX = ToPositiveDegrees(std::atan2(-axes[2].y, cosineOfX));
  // Looking straight up or down, y and z are the same axis: y takes the whole turn.
  if (cosineOfX < 1e-5) return {aboutX, ToPositiveDegrees(std::atan2(-axes[0].z, axes[0].x)), 0};
  return {aboutX, ToPositiveDegrees(std::atan2(axes[2].x, axes[2].z)),
          ToPositiveDegrees(std::atan2(axes[0].y, axes[1].y))};
}

Quaternion Quaternion::Normalized() const {
  const float length = std::sqrt(Dot(*this, *this));
  // isnormal refuses zero, denormal, infinite and NaN lengths alike.
  return std::isnormal(length) ? Quaternion{x / length, y / length, z / length, w / length} : Quaternion{};
}

}  // namespace Runtime
