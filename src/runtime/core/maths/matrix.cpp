/*
 * Builds transformation and projection matrices and inverts them, leaving the general algebra to
 * glm. Matrix4 and glm::mat4 both hold sixteen floats by columns, so values cross over by a plain
 * copy of their bits. Inverse tries the general method first and falls back to InverseOfFlat when
 * the result is not finite.
 */
#include "runtime/core/maths/matrix.h"

#include <glm/gtc/matrix_transform.hpp>

#include <bit>

namespace Runtime {
namespace {

glm::mat4 ToGlm(const Matrix4& matrix) { return std::bit_cast<glm::mat4>(matrix); }
Matrix4 FromGlm(const glm::mat4& matrix) { return std::bit_cast<Matrix4>(matrix); }

bool IsFinite(const Matrix4& matrix) {
  return std::ranges::all_of(std::bit_cast<std::array<float, 16>>(matrix), [](float n) { return std::isfinite(n); });
}

// Projects onto each axis that has a length. That undoes a position, rotation and scale in which a scale is zero.
Matrix4 InverseOfFlat(const Matrix4& matrix) {
  // Filled row by row in the place of columns, then transposed. The fourth stays (0, 0, 0, 1).
  // With scale (2, 0, 1) and position (3, 0, 0), the first row is (0.5, 0, 0, -1.5), which takes x
  // = 5 back to 1; the second is all zero.
  Matrix4 rows;
  for (int i = 0; i < 3; ++i) {
    const Vector3 axis = matrix.columns[i].Xyz();
    const Vector3 row = std::isnormal(axis.SqrMagnitude()) ? axis / axis.SqrMagnitude() : Vector3::Zero();
    rows.columns[i] = {row, -Vector3::Dot(row, matrix.Position())};
  }
  return IsFinite(rows) ? rows.Transposed() : Matrix4::Scale(Vector3::Zero());
}

}  // namespace

Matrix4 Matrix4::Trs(Vector3 position, Quaternion rotation, Vector3 scale) {
  const auto [x, y, z, w] = rotation;
  // The rotated axes, for a quaternion of unit length. A quarter turn about z has z * z = z * w =
  // 0.5, so right becomes (0, 1, 0).
  const Vector3 right{1 - 2 * (y * y + z * z), 2 * (x * y + z * w), 2 * (x * z - y * w)};
  const Vector3 up{2 * (x * y - z * w), 1 - 2 * (x * x + z * z), 2 * (y * z + x * w)};
  const Vector3 forward{2 * (x * z + y * w), 2 * (y * z - x * w), 1 - 2 * (x * x + y * y)};
  return {{{{right * scale.x, 0}, {up * scale.y, 0}, {forward * scale.z, 0}, {position, 1}}}};
}

Matrix4 Matrix4::Ortho(float left, float right, float bottom, float top, float near, float far) {
  return FromGlm(glm::orthoLH_NO(left, right, bottom, top, near, far));
}

Matrix4 Matrix4::Perspective(float verticalDegrees, float aspect, float near, float far) {
  const float zoom = 1 / std::tan(verticalDegrees * Maths::Deg2Rad / 2);
  const float depth = far - near;
  // The 1 in the third column copies the view's z into w, the later divisor. With near 1 and far
  // 3, depth is 2 * z - 3: z = 1 gives -1 / 1, and z = 3 gives 3 / 3.
  return {{{{zoom / aspect, 0, 0, 0},
            {0, zoom, 0, 0},
            {0, 0, (far + near) / depth, 1},
            {0, 0, -2 * far * near / depth, 0}}}};
}

Matrix4 Matrix4::Inverse() const {
  // Worked out in doubles to lose less precision. A determinant of zero leaves infinities or NaN,
  // which the next line catches.
  const Matrix4 inverse = FromGlm(glm::inverse(glm::dmat4(ToGlm(*this))));
  return IsFinite(inverse) ? inverse : InverseOfFlat(*this);
}

Matrix4 Matrix4::Transposed() const { return FromGlm(glm::transpose(ToGlm(*this))); }

float Matrix4::Determinant() const { return glm::determinant(ToGlm(*this)); }

}  // namespace Runtime
