/*
 * Moves a value toward a target like a critically damped spring, for vectors and, by way of a
 * Vector2 whose y stays 0, for single numbers.
 */
#include "runtime/core/maths/vector.h"

namespace Runtime {

template <class Vector>
Vector VectorOperations<Vector>::SmoothDamp(Vector current, Vector target, Vector& velocity, float smoothTime,
                                            float maxSpeed, float deltaTime) {
  // Keeps the division below away from zero.
  smoothTime = std::max(smoothTime, 0.0001f);
  const float stiffness = 2 / smoothTime;
  const float decay = std::exp(-stiffness * deltaTime);
  const Vector offset = ClampMagnitude(current - target, maxSpeed * smoothTime);
  const Vector drift = (velocity + offset * stiffness) * deltaTime;
  const Vector next = current - offset + (offset + drift) * decay;

  // Positive when `next` lies beyond the target as seen from `current`: from 0 to 10, a step to
  // 10.2 gives 10 * 0.2. It then stops on the target.
  const bool overshot = Vector::Dot(target - current, next - target) > 0;
  velocity = overshot ? Vector{} : (velocity - drift * stiffness) * decay;
  return overshot ? target : next;
}

// The body is visible only in this file, so a further vector type needs a line here to link.
template struct VectorOperations<Vector2>;
template struct VectorOperations<Vector3>;
template struct VectorOperations<Vector4>;

float Maths::SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                        float deltaTime) {
  Vector2 onAxis{velocity, 0};
  const Vector2 next = Vector2::SmoothDamp({current, 0}, {target, 0}, onAxis, smoothTime, maxSpeed, deltaTime);
  velocity = onAxis.x;
  return next.x;
}

}  // namespace Runtime
