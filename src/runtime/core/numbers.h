#pragma once

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

// Conversions that are defined for every input and do not depend on the locale.
namespace Runtime {

template <std::floating_point Real>
Real RoundHalfEven(Real value) {
  return std::nearbyint(value);
}

// Truncates toward zero. What is out of range gives the nearest limit, and NaN gives 0.
template <std::integral Integer = int, std::floating_point Real>
Integer ToInteger(Real value) {
  using Limits = std::numeric_limits<Integer>;
  if (std::isnan(value)) return 0;
  if (value <= static_cast<Real>(Limits::min())) return Limits::min();
  if (value >= static_cast<Real>(Limits::max())) return Limits::max();
  return static_cast<Integer>(value);
}

template <std::floating_point Real>
int RoundToInt(Real value) {
  return ToInteger(RoundHalfEven(value));
}
template <std::floating_point Real>
int FloorToInt(Real value) {
  return ToInteger(std::floor(value));
}
template <std::floating_point Real>
int CeilToInt(Real value) {
  return ToInteger(std::ceil(value));
}

template <std::integral Integer>
constexpr Integer WrappingAdd(Integer a, std::type_identity_t<Integer> b) {
  return static_cast<Integer>(static_cast<uint64_t>(a) + static_cast<uint64_t>(b));
}
template <std::integral Integer>
constexpr Integer WrappingSubtract(Integer a, std::type_identity_t<Integer> b) {
  return static_cast<Integer>(static_cast<uint64_t>(a) - static_cast<uint64_t>(b));
}
template <std::integral Integer>
constexpr Integer WrappingMultiply(Integer a, std::type_identity_t<Integer> b) {
  return static_cast<Integer>(static_cast<uint64_t>(a) * static_cast<uint64_t>(b));
}

// The whole text as one decimal number, with an optional sign and white space around it. For int, int64_t, uint32_t,
// uint64_t, float and double.
template <class Number>
std::optional<Number> Parse(std::string_view text);
// "true" or "false", in any case.
template <>
std::optional<bool> Parse(std::string_view text);

// The shortest text that reads back as the same number: "1", "0.1", "1E+20", "NaN", "-Infinity".
std::string FormatNumber(float value);
std::string FormatNumber(double value);

}  // namespace Runtime
