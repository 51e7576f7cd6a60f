#pragma once

#include <optional>

#include "runtime/core/maths/vector.h"

// Rectangles, boxes and rays.
namespace Runtime {

// x and y are its bottom left corner.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  static constexpr Rect FromSize(Vector2 position, Vector2 size) { return {position.x, position.y, size.x, size.y}; }
  static constexpr Rect FromMinMax(Vector2 min, Vector2 max) { return FromSize(min, max - min); }

  constexpr float XMin() const { return x; }
  constexpr float YMin() const { return y; }
  constexpr float XMax() const { return x + width; }
  constexpr float YMax() const { return y + height; }
  constexpr Vector2 Position() const { return {x, y}; }
  constexpr Vector2 Size() const { return {width, height}; }
  constexpr Vector2 Min() const { return {x, y}; }
  constexpr Vector2 Max() const { return {XMax(), YMax()}; }
  constexpr Vector2 Center() const { return Min() + Size() / 2; }
  constexpr bool IsEmpty() const { return !(width > 0 && height > 0); }

  // The left and bottom edges are inside, the other two are not.
  constexpr bool Contains(Vector2 point) const {
    return point.x >= x && point.x < XMax() && point.y >= y && point.y < YMax();
  }
  constexpr bool Overlaps(Rect other) const {
    return other.XMax() > x && other.x < XMax() && other.YMax() > y && other.y < YMax();
  }
  // Empty when they do not overlap.
  constexpr Rect Intersection(Rect other) const {
    const Vector2 min = Vector2::Max(Min(), other.Min());
    return FromMinMax(min, Vector2::Max(min, Vector2::Min(Max(), other.Max())));
  }
  constexpr Rect Union(Rect other) const {
    return FromMinMax(Vector2::Min(Min(), other.Min()), Vector2::Max(Max(), other.Max()));
  }

  bool operator==(const Rect&) const = default;
};

// A half-line. Its direction has length 1, or is zero.
template <class Vector>
struct BasicRay {
  Vector origin;
  Vector direction;

  BasicRay() = default;
  BasicRay(Vector origin, Vector direction) : origin(origin), direction(direction.Normalized()) {}

  constexpr Vector GetPoint(float distance) const { return origin + direction * distance; }
  bool operator==(const BasicRay&) const = default;
};
using Ray = BasicRay<Vector3>;
using Ray2D = BasicRay<Vector2>;

// A block of cells of a grid, from its least corner.
struct RectInt {
  int x = 0, y = 0, width = 0, height = 0;

  bool operator==(const RectInt&) const = default;
};

// A box along the axes. Its faces are inside it.
struct Bounds {
  Vector3 center;
  Vector3 extents;  // half the size

  constexpr Bounds() = default;
  constexpr Bounds(Vector3 center, Vector3 size) : center(center), extents(size / 2) {}
  static constexpr Bounds FromMinMax(Vector3 min, Vector3 max) { return {(min + max) / 2, max - min}; }

  constexpr Vector3 Size() const { return extents * 2; }
  constexpr Vector3 Min() const { return center - extents; }
  constexpr Vector3 Max() const { return center + extents; }

  constexpr void Encapsulate(Vector3 point) {
    *this = FromMinMax(Vector3::Min(Min(), point), Vector3::Max(Max(), point));
  }
  constexpr void Encapsulate(const Bounds& other) {
    *this = FromMinMax(Vector3::Min(Min(), other.Min()), Vector3::Max(Max(), other.Max()));
  }
  // Adds to the size along every axis.
  constexpr void Expand(float amount) { extents += Vector3::One() * (amount / 2); }

  constexpr Vector3 ClosestPoint(Vector3 point) const { return Vector3::Min(Vector3::Max(point, Min()), Max()); }
  constexpr bool Contains(Vector3 point) const { return ClosestPoint(point) == point; }
  constexpr bool Intersects(const Bounds& other) const {
    return Bounds(center, Size() + other.Size()).Contains(other.center);
  }
  // How far along the ray it enters; 0 when it starts inside.
  std::optional<float> IntersectRay(const Ray& ray) const;

  bool operator==(const Bounds&) const = default;
};

}  // namespace Runtime
