/*
 * Gives float vectors of two, three and four parts their arithmetic and geometry. Each of them
 * supplies its parts, Dot and the basic operators, then passes itself to VectorOperations, which
 * builds lengths, blends, angles and compound assignment on top. The larger types hand much of
 * their work to the smaller ones through Xy and Xyz. All are plain values with no shared state.
 * The integer types stand apart: they have no such base, and can be ordered as well as compared.
 */
#pragma once

#include "runtime/core/maths/scalar.h"
#include "runtime/core/numbers.h"

// Points and directions. x is right, y is up and z is forward. Equality is exact; see Approximately.
namespace Runtime {

// What vectors of every size share, given their +, -, * and Dot.
template <class Vector>
struct VectorOperations {
  // Takes no root, so comparisons of length are better made on squares, as ClampMagnitude does.
  constexpr float SqrMagnitude() const { return Vector::Dot(Self(), Self()); }
  float Magnitude() const { return std::sqrt(SqrMagnitude()); }
  // Zero when it is too short to have a direction.
  Vector Normalized() const {
    // A NaN length fails the test too and gives zero. Callers can therefore compare the result
    // with Zero() to detect a missing direction, as Quaternion::AngleAxis does.
    const float length = Magnitude();
    return length > 1e-5f ? Self() / length : Vector{};
  }

  static constexpr Vector Zero() { return {}; }
  static float Distance(Vector a, Vector b) { return (a - b).Magnitude(); }
  // Less than 0.00001 apart.
  static constexpr bool Approximately(Vector a, Vector b) { return (a - b).SqrMagnitude() < 1e-10f; }
  // `t` outside 0 to 1 carries on past the ends: from 0 to 10, 1.5 gives 15.
  static constexpr Vector LerpUnclamped(Vector a, Vector b, float t) { return a + (b - a) * t; }
  static constexpr Vector Lerp(Vector a, Vector b, float t) { return LerpUnclamped(a, b, Maths::Clamp01(t)); }
  static Vector ClampMagnitude(Vector vector, float limit) {
    // The root is taken only when the vector is too long, and a zero vector never gets as far as
    // the division. (3, 4) with a limit of 2 becomes (1.2, 1.6).
    return vector.SqrMagnitude() > limit * limit ? vector / vector.Magnitude() * limit : vector;
  }
  static Vector MoveTowards(Vector current, Vector target, float maxDistance) {
    const float distance = Distance(current, target);
    // The test for 0 matters when `maxDistance` is negative, since the division would then be 0 /
    // 0. A negative distance otherwise moves away from the target.
    return distance == 0 || distance <= maxDistance ? target : current + (target - current) / distance * maxDistance;
  }
  static Vector Project(Vector vector, Vector onto) {
    // This is the squared length, which is why `onto` need not have length 1: (3, 4) onto (2, 0)
    // is (2, 0) * (6 / 4), or (3, 0).
    const float length = onto.SqrMagnitude();
    return length > 0 ? onto * (Vector::Dot(vector, onto) / length) : Vector{};
  }
  // In degrees, from 0 to 180.
  static float Angle(Vector a, Vector b) {
    const float lengths = std::sqrt(a.SqrMagnitude() * b.SqrMagnitude());
    // Rounding can push the cosine of parallel vectors just past 1, where acos gives NaN, hence
    // the clamp. Vectors with almost no length count as 0 degrees apart.
    return lengths < 1e-15f ? 0 : std::acos(Maths::Clamp(Vector::Dot(a, b) / lengths, -1, 1)) * Maths::Rad2Deg;
  }
  // See Maths::SmoothDamp.
  static Vector SmoothDamp(Vector current, Vector target, Vector& velocity, float smoothTime, float maxSpeed,
                           float deltaTime);

  // Subtracting from zero keeps a zero part at +0, where a plain minus would make it -0.
  friend constexpr Vector operator-(Vector a) { return Vector{} - a; }
  friend constexpr Vector operator*(float factor, Vector a) { return a * factor; }
  friend constexpr Vector& operator+=(Vector& a, Vector b) { return a = a + b; }
  friend constexpr Vector& operator-=(Vector& a, Vector b) { return a = a - b; }
  friend constexpr Vector& operator*=(Vector& a, float factor) { return a = a * factor; }
  friend constexpr Vector& operator/=(Vector& a, float divisor) { return a = a / divisor; }

 private:
  // Valid only because a vector type derives from VectorOperations of itself; any other argument
  // would make this cast undefined.
  constexpr const Vector& Self() const { return static_cast<const Vector&>(*this); }
};

struct Vector2 : VectorOperations<Vector2> {
  float x = 0, y = 0;

  constexpr Vector2() = default;
  constexpr Vector2(float x, float y) : x(x), y(y) {}

  static constexpr Vector2 One() { return {1, 1}; }
  static constexpr Vector2 Right() { return {1, 0}; }
  static constexpr Vector2 Left() { return {-1, 0}; }
  static constexpr Vector2 Up() { return {0, 1}; }
  static constexpr Vector2 Down() { return {0, -1}; }

  static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
  // Positive when `b` lies anticlockwise of `a`.
  static constexpr float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }
  static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
  static constexpr Vector2 Min(Vector2 a, Vector2 b) { return {std::min(a.x, b.x), std::min(a.y, b.y)}; }
  static constexpr Vector2 Max(Vector2 a, Vector2 b) { return {std::max(a.x, b.x), std::max(a.y, b.y)}; }
  // A quarter turn anticlockwise.
  static constexpr Vector2 Perpendicular(Vector2 a) { return {-a.y, a.x}; }
  // Angle has no sign, so Cross lends its own: Right to Up is 90, Up to Right is -90. Opposite
  // vectors whose cross product is 0 give +180, as Sign counts zero as positive.
  static float SignedAngle(Vector2 from, Vector2 to) { return Angle(from, to) * Maths::Sign(Cross(from, to)); }

  // Axis 0 is x; any other index gives y.
  constexpr float& operator[](int axis) { return axis == 0 ? x : y; }
  constexpr float operator[](int axis) const { return axis == 0 ? x : y; }

  // Written out because a defaulted one would also compare the base, which has no == of its own.
  // NaN parts make a vector unequal to itself.
  friend constexpr bool operator==(Vector2 a, Vector2 b) { return a.x == b.x && a.y == b.y; }
  friend constexpr Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
  friend constexpr Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
  // Part by part: (2, 3) * (4, 5) is (8, 15). Vector3 and Vector4 have only Scale for this.
  friend constexpr Vector2 operator*(Vector2 a, Vector2 b) { return Scale(a, b); }
  friend constexpr Vector2 operator/(Vector2 a, Vector2 b) { return {a.x / b.x, a.y / b.y}; }
  friend constexpr Vector2 operator*(Vector2 a, float factor) { return {a.x * factor, a.y * factor}; }
  friend constexpr Vector2 operator/(Vector2 a, float divisor) { return {a.x / divisor, a.y / divisor}; }
};

struct Vector3 : VectorOperations<Vector3> {
  float x = 0, y = 0, z = 0;

  constexpr Vector3() = default;
  // Two numbers are enough, and put the point on the plane z = 0.
  constexpr Vector3(float x, float y, float z = 0) : x(x), y(y), z(z) {}
  // Widening is implicit; narrowing is spelt Xy().
  constexpr Vector3(Vector2 xy, float z = 0) : x(xy.x), y(xy.y), z(z) {}
  constexpr Vector2 Xy() const { return {x, y}; }

  static constexpr Vector3 One() { return {1, 1, 1}; }
  static constexpr Vector3 Right() { return {1, 0, 0}; }
  static constexpr Vector3 Left() { return {-1, 0, 0}; }
  static constexpr Vector3 Up() { return {0, 1, 0}; }
  static constexpr Vector3 Down() { return {0, -1, 0}; }
  static constexpr Vector3 Forward() { return {0, 0, 1}; }
  static constexpr Vector3 Back() { return {0, 0, -1}; }

  static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // At right angles to both, and reversed when the arguments change places: Right and Up give
  // Forward, Up and Right give Back. Parallel vectors give zero, which Quaternion::LookRotation
  // relies on to notice that it has no usable `up`.
  static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  // x and y go through Vector2, and the result is put together by the constructor that takes a
  // Vector2 and z.
  static constexpr Vector3 Min(Vector3 a, Vector3 b) { return {Vector2::Min(a.Xy(), b.Xy()), std::min(a.z, b.z)}; }
  static constexpr Vector3 Max(Vector3 a, Vector3 b) { return {Vector2::Max(a.Xy(), b.Xy()), std::max(a.z, b.z)}; }

  // Lets code loop over the axes, as Bounds::IntersectRay does. Any index other than 0 and 1 gives
  // z.
  constexpr float& operator[](int axis) { return axis == 0 ? x : axis == 1 ? y : z; }
  constexpr float operator[](int axis) const { return axis == 0 ? x : axis == 1 ? y : z; }

  friend constexpr bool operator==(Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
  friend constexpr Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend constexpr Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend constexpr Vector3 operator*(Vector3 a, float factor) { return {a.Xy() * factor, a.z * factor}; }
  friend constexpr Vector3 operator/(Vector3 a, float divisor) { return {a.Xy() / divisor, a.z / divisor}; }
};

struct Vector4 : VectorOperations<Vector4> {
  float x = 0, y = 0, z = 0, w = 0;

  constexpr Vector4() = default;
  constexpr Vector4(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}
  // Takes w explicitly, so a Vector3 never turns into a Vector4 unnoticed.
  constexpr Vector4(Vector3 xyz, float w) : x(xyz.x), y(xyz.y), z(xyz.z), w(w) {}
  constexpr Vector2 Xy() const { return {x, y}; }
  constexpr Vector3 Xyz() const { return {x, y, z}; }

  static constexpr Vector4 One() { return {1, 1, 1, 1}; }

  static constexpr float Dot(Vector4 a, Vector4 b) { return Vector3::Dot(a.Xyz(), b.Xyz()) + a.w * b.w; }
  static constexpr Vector4 Scale(Vector4 a, Vector4 b) { return {Vector3::Scale(a.Xyz(), b.Xyz()), a.w * b.w}; }
  static constexpr Vector4 Min(Vector4 a, Vector4 b) { return {Vector3::Min(a.Xyz(), b.Xyz()), std::min(a.w, b.w)}; }
  static constexpr Vector4 Max(Vector4 a, Vector4 b) { return {Vector3::Max(a.Xyz(), b.Xyz()), std::max(a.w, b.w)}; }

  constexpr float& operator[](int axis) { return axis == 0 ? x : axis == 1 ? y : axis == 2 ? z : w; }
  // Indices 0 to 2 are passed on to Vector3. Keep the index within 0 to 3, the range in which this
  // agrees with the writable version above.
  constexpr float operator[](int axis) const { return axis == 3 ? w : Xyz()[axis]; }

  friend constexpr bool operator==(Vector4 a, Vector4 b) { return a.Xyz() == b.Xyz() && a.w == b.w; }
  friend constexpr Vector4 operator+(Vector4 a, Vector4 b) { return {a.Xyz() + b.Xyz(), a.w + b.w}; }
  friend constexpr Vector4 operator-(Vector4 a, Vector4 b) { return {a.Xyz() - b.Xyz(), a.w - b.w}; }
  friend constexpr Vector4 operator*(Vector4 a, float factor) { return {a.Xyz() * factor, a.w * factor}; }
  friend constexpr Vector4 operator/(Vector4 a, float divisor) { return {a.Xyz() / divisor, a.w / divisor}; }
};

// A cell of a grid, or a size in pixels. Its arithmetic wraps.
struct Vector2Int {
  int x = 0, y = 0;

  static constexpr Vector2Int Zero() { return {}; }
  static constexpr Vector2Int One() { return {1, 1}; }
  // A float holds whole numbers exactly up to 16777216; larger coordinates may be rounded.
  constexpr Vector2 ToFloat() const { return {static_cast<float>(x), static_cast<float>(y)}; }

  // Orders by x and then y, so (1, 9) comes before (2, 0). This also provides ==, and makes cells
  // usable as keys of an ordered map.
  auto operator<=>(const Vector2Int&) const = default;
  friend constexpr Vector2Int operator+(Vector2Int a, Vector2Int b) {
    // Plain int overflow would be undefined. This way 2147483647 + 1 is -2147483648.
    return {WrappingAdd(a.x, b.x), WrappingAdd(a.y, b.y)};
  }
  friend constexpr Vector2Int operator-(Vector2Int a, Vector2Int b) {
    return {WrappingSubtract(a.x, b.x), WrappingSubtract(a.y, b.y)};
  }
  friend constexpr Vector2Int operator*(Vector2Int a, int factor) {
    return {WrappingMultiply(a.x, factor), WrappingMultiply(a.y, factor)};
  }
};

// A cell with three coordinates, to be stored and compared: it orders by x, then y, then z, and
// has no arithmetic.
struct Vector3Int {
  int x = 0, y = 0, z = 0;

  auto operator<=>(const Vector3Int&) const = default;
};

}  // namespace Runtime
