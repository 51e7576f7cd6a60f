/*
 * Reads numbers and truth values from text and writes numbers back, leaving the digits to
 * from_chars and fmt.
 */
#include "runtime/core/numbers.h"

#include <fmt/format.h>

#include <charconv>

#include "runtime/core/text.h"

namespace Runtime {
namespace {

template <class Real>
std::string FormatReal(Real value) {
  // These must be caught before the upper-casing below, which is there for the exponent: 1e+20
  // becomes 1E+20.
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  return ToUpperAscii(fmt::format("{}", value));
}

}  // namespace

template <class Number>
std::optional<Number> Parse(std::string_view text) {
  text = Trim(text);
  // from_chars does not accept a plus sign, so one is removed. "+-5" keeps its plus and is thereby
  // refused.
  if (text.starts_with('+') && !text.starts_with("+-")) text.remove_prefix(1);
  Number number{};
  const auto [end, error] = std::from_chars(text.begin(), text.end(), number);
  // Refuses numbers out of range, and text with anything left over, such as "12px".
  if (error != std::errc() || end != text.end()) return std::nullopt;
  return number;
}

// Parse can be linked only for the types listed here, and for bool below.
template std::optional<int> Parse(std::string_view);
template std::optional<int64_t> Parse(std::string_view);
template std::optional<uint32_t> Parse(std::string_view);
template std::optional<uint64_t> Parse(std::string_view);
template std::optional<float> Parse(std::string_view);
template std::optional<double> Parse(std::string_view);

template <>
std::optional<bool> Parse(std::string_view text) {
  if (EqualsIgnoreCase(Trim(text), "true")) return true;
  if (EqualsIgnoreCase(Trim(text), "false")) return false;
  return std::nullopt;
}

std::string FormatNumber(float value) { return FormatReal(value); }

std::string FormatNumber(double value) { return FormatReal(value); }

}  // namespace Runtime
