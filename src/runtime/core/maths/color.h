/*
 * Holds colours in two forms: Color, whose float channels may leave 0 to 1 during arithmetic, and
 * Color32, whose bytes cannot. Color does its sums through Vector4, so alpha takes part like the
 * other channels. The two convert into each other implicitly; going to bytes clamps and rounds, so
 * it loses precision.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/core/maths/vector.h"

namespace Runtime {

// Red, green, blue and alpha, normally within 0 to 1. Alpha is not premultiplied.
struct Color {
  // Alpha starts at 0, so a default Color is transparent black, while the constructor from three
  // channels gives an opaque one.
  float r = 0, g = 0, b = 0, a = 0;

  constexpr Color() = default;
  constexpr Color(float r, float g, float b, float a = 1) : r(r), g(g), b(b), a(a) {}
  constexpr explicit Color(Vector4 v) : r(v.x), g(v.y), b(v.z), a(v.w) {}
  constexpr Vector4 ToVector() const { return {r, g, b, a}; }

  static constexpr Color Clear() { return {}; }
  static constexpr Color White() { return {1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0}; }
  static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f}; }
  static constexpr Color Red() { return {1, 0, 0}; }
  static constexpr Color Green() { return {0, 1, 0}; }
  static constexpr Color Blue() { return {0, 0, 1}; }
  static constexpr Color Yellow() { return {1, 1, 0}; }
  static constexpr Color Cyan() { return {0, 1, 1}; }
  static constexpr Color Magenta() { return {1, 0, 1}; }

  // "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" or a common name such as "orange", in any case.
  static std::optional<Color> Parse(std::string_view text);
  // "RRGGBB" and "RRGGBBAA", in capitals.
  std::string ToHexRgb() const;
  std::string ToHexRgba() const;

  static constexpr Color LerpUnclamped(Color from, Color to, float t) { return from + (to - from) * t; }
  // Holds t within 0 to 1, so the result stays between the two colours; LerpUnclamped goes past
  // them.
  static constexpr Color Lerp(Color from, Color to, float t) { return LerpUnclamped(from, to, Maths::Clamp01(t)); }
  constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
  // The weights add up to 1, so a grey keeps its value: 0.5 in all three channels gives 0.5. Alpha
  // is ignored.
  constexpr float Grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }

  bool operator==(const Color&) const = default;
  // Nothing is clamped, and alpha is added too: the sum of two opaque colours has an alpha of 2.
  constexpr Color operator+(Color other) const { return Color(ToVector() + other.ToVector()); }
  constexpr Color operator-(Color other) const { return Color(ToVector() - other.ToVector()); }
  constexpr Color operator*(float factor) const { return Color(ToVector() * factor); }
  constexpr Color operator/(float divisor) const { return Color(ToVector() / divisor); }
  // Tints channel by channel, alpha included. Opaque white leaves the other colour as it is.
  friend constexpr Color operator*(Color x, Color y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }
  constexpr Color& operator*=(Color other) { return *this = *this * other; }
};

// A colour in four bytes, as pixels and vertices hold it. It converts to and from Color.
struct Color32 {
  uint8_t r = 0, g = 0, b = 0, a = 0;

  constexpr Color32() = default;
  constexpr Color32(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) : r(r), g(g), b(b), a(a) {}
  constexpr Color32(Color color) : r(ToByte(color.r)), g(ToByte(color.g)), b(ToByte(color.b)), a(ToByte(color.a)) {}
  // Dividing by 255 makes a full byte exactly 1, and ToByte brings each byte back unchanged.
  constexpr operator Color() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }

  static constexpr Color32 White() { return {255, 255, 255}; }
  // Clamps and rounds; NaN gives 0.
  static constexpr uint8_t ToByte(float channel) {
    // The comparisons come before the cast, which is undefined for a float that does not fit a
    // byte. 0.5 gives 127.5 + 0.5, so 128.
    return channel >= 1 ? 255 : channel > 0 ? static_cast<uint8_t>(channel * 255 + 0.5f) : 0;
  }

  bool operator==(const Color32&) const = default;
};

}  // namespace Runtime
