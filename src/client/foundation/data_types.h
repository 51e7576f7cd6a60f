/*
 * Defines small value types that mirror the runtime's vectors, rectangles and colour. The
 * conversions in both directions are implicit, so a value passes between game data and runtime
 * calls without a cast. Float types with an equality compare member by member within a tolerance,
 * integer types exactly. Hashes are combined from the members in their order by one shared helper.
 */
#pragma once

#include <functional>

#include "runtime/core/maths/color.h"
#include "runtime/core/maths/shapes.h"

// The runtime's value types as the game's data records hold them: with the member names of the JSON files, and with
// floats that are equal when they are nearly so. Each converts to and from its counterpart.
namespace GamePlay::DataTypes {

using Runtime::Maths::Approximately;

// The order of the fields counts. Where std::hash<int> returns the number itself, (1, 2) gives 1 *
// 31 + 2 = 33 and (2, 1) gives 2 * 31 + 1 = 63.
template <class... Fields>
size_t CombineHashes(Fields... fields) {
  // Unsigned, so that an overflow in the multiplication simply wraps around.
  size_t hash = 0;
  ((hash = hash * 31 + std::hash<Fields>()(fields)), ...);
  return hash;
}

struct Vector2 {
  float x = 0, y = 0;

  constexpr Vector2() = default;
  constexpr Vector2(float x, float y) : x(x), y(y) {}
  // Not explicit on purpose of use: a runtime vector can be given wherever this type is expected,
  // and the operator below covers the way back.
  constexpr Vector2(Runtime::Vector2 v) : x(v.x), y(v.y) {}
  constexpr operator Runtime::Vector2() const { return {x, y}; }
  static constexpr Vector2 zero() { return {}; }
  static constexpr Vector2 one() { return {1, 1}; }

  // Both members must be close; a large difference in one is not made up for by the other.
  bool operator==(const Vector2& other) const { return Approximately(x, other.x) && Approximately(y, other.y); }
  size_t GetHashCode() const { return CombineHashes(x, y); }
};

struct Vector3 {
  float x = 0, y = 0, z = 0;

  constexpr Vector3() = default;
  constexpr Vector3(float x, float y, float z) : x(x), y(y), z(z) {}
  constexpr Vector3(Runtime::Vector3 v) : x(v.x), y(v.y), z(v.z) {}
  constexpr operator Runtime::Vector3() const { return {x, y, z}; }
  static constexpr Vector3 zero() { return {}; }
  static constexpr Vector3 one() { return {1, 1, 1}; }

  // Compares x and y through Vector2, so a change of its tolerance applies here too.
  bool operator==(const Vector3& other) const {
    return Vector2(x, y) == Vector2(other.x, other.y) && Approximately(z, other.z);
  }
  size_t GetHashCode() const { return CombineHashes(x, y, z); }
};

struct Vector2Int {
  int x = 0, y = 0;

  constexpr Vector2Int() = default;
  constexpr Vector2Int(int x, int y) : x(x), y(y) {}
  constexpr Vector2Int(Runtime::Vector2Int v) : x(v.x), y(v.y) {}
  constexpr operator Runtime::Vector2Int() const { return {x, y}; }
  static constexpr Vector2Int zero() { return {}; }
  static constexpr Vector2Int one() { return {1, 1}; }

  // Integers need no tolerance, so the generated comparison of all members is enough.
  bool operator==(const Vector2Int&) const = default;
  size_t GetHashCode() const { return CombineHashes(x, y); }
};

struct Vector3Int {
  int x = 0, y = 0, z = 0;

  constexpr Vector3Int() = default;
  constexpr Vector3Int(int x, int y, int z) : x(x), y(y), z(z) {}
  constexpr Vector3Int(Runtime::Vector3Int v) : x(v.x), y(v.y), z(v.z) {}
  constexpr operator Runtime::Vector3Int() const { return {x, y, z}; }
  static constexpr Vector3Int zero() { return {}; }
  static constexpr Vector3Int one() { return {1, 1, 1}; }

  bool operator==(const Vector3Int&) const = default;
  size_t GetHashCode() const { return CombineHashes(x, y, z); }
};

// Holds a corner and a size, not two corners. It has no equality and no hash of its own, unlike
// RectInt.
struct Rect {
  float x = 0, y = 0, w = 0, h = 0;

  constexpr Rect() = default;
  constexpr Rect(Runtime::Rect r) : x(r.x), y(r.y), w(r.width), h(r.height) {}
  constexpr operator Runtime::Rect() const { return {x, y, w, h}; }
};

struct RectInt {
  int x = 0, y = 0, w = 0, h = 0;

  constexpr RectInt() = default;
  constexpr RectInt(int x, int y, int width, int height) : x(x), y(y), w(width), h(height) {}
  constexpr RectInt(Runtime::RectInt r) : x(r.x), y(r.y), w(r.width), h(r.height) {}
  constexpr operator Runtime::RectInt() const { return {x, y, w, h}; }
  // Gives the size under the runtime's names as well, since the members are called w and h.
  constexpr int width() const { return w; }
  constexpr int height() const { return h; }

  bool operator==(const RectInt&) const = default;
  size_t GetHashCode() const { return CombineHashes(x, y, w, h); }
};

struct Color {
  // The default has an alpha of 0, so a colour that was never set is transparent and equals
  // clear(), not black().
  float r = 0, g = 0, b = 0, a = 0;

  constexpr Color() = default;
  constexpr Color(float r, float g, float b, float a) : r(r), g(g), b(b), a(a) {}
  constexpr Color(Runtime::Color c) : r(c.r), g(c.g), b(c.b), a(c.a) {}
  constexpr operator Runtime::Color() const { return {r, g, b, a}; }
  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color clear() { return {}; }

  // Alpha counts as well: black() and clear() differ in nothing else, and are unequal.
  bool operator==(const Color& other) const {
    return Vector3(r, g, b) == Vector3(other.r, other.g, other.b) && Approximately(a, other.a);
  }
  size_t GetHashCode() const { return CombineHashes(r, g, b, a); }
};

}  // namespace GamePlay::DataTypes
