#pragma once

#include <array>

#include "runtime/core/maths/quaternion.h"

namespace Runtime {

// A transformation of column vectors, stored by columns as OpenGL wants it; the identity by default.
struct Matrix4 {
  std::array<Vector4, 4> columns{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};

  static constexpr Matrix4 Identity() { return {}; }
  // Scales, then rotates, then moves.
  static Matrix4 Trs(Vector3 position, Quaternion rotation, Vector3 scale);
  static Matrix4 Translate(Vector3 offset) { return Trs(offset, {}, Vector3::One()); }
  static Matrix4 Rotate(Quaternion rotation) { return Trs({}, rotation, Vector3::One()); }
  static Matrix4 Scale(Vector3 scale) { return Trs({}, {}, scale); }

  // Both take a view that looks along +z to OpenGL's clip space: z = `near` becomes -1 and z = `far` becomes 1.
  static Matrix4 Ortho(float left, float right, float bottom, float top, float near, float far);
  static Matrix4 Perspective(float verticalDegrees, float aspect, float near, float far);

  // A singular matrix has none. An axis that it flattens stays flat, so the result is always finite.
  Matrix4 Inverse() const;
  Matrix4 Transposed() const;
  float Determinant() const;

  constexpr Vector3 Position() const { return columns[3].Xyz(); }
  // Without the translation.
  constexpr Vector3 MultiplyVector(Vector3 v) const {
    return columns[0].Xyz() * v.x + columns[1].Xyz() * v.y + columns[2].Xyz() * v.z;
  }
  // For a matrix that is known to have no perspective.
  constexpr Vector3 MultiplyPointAffine(Vector3 point) const { return MultiplyVector(point) + Position(); }
  constexpr Vector3 MultiplyPoint(Vector3 point) const {
    const Vector4 result = *this * Vector4(point, 1);
    return result.w == 1 || result.w == 0 ? result.Xyz() : result.Xyz() / result.w;
  }

  constexpr float& operator()(int row, int column) { return columns[column][row]; }
  constexpr float operator()(int row, int column) const { return columns[column][row]; }
  const float* Data() const { return &columns[0].x; }

  bool operator==(const Matrix4&) const = default;
  constexpr Vector4 operator*(Vector4 v) const {
    return columns[0] * v.x + columns[1] * v.y + columns[2] * v.z + columns[3] * v.w;
  }
  // `b` first, then `a`.
  friend constexpr Matrix4 operator*(const Matrix4& a, const Matrix4& b) {
    return {{a * b.columns[0], a * b.columns[1], a * b.columns[2], a * b.columns[3]}};
  }
};

}  // namespace Runtime
