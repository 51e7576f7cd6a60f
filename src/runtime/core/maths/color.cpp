/*
 * Reads colours from hex digits or names and writes them back as hex. Both kinds of input become
 * one packed number, which Unpack splits into bytes and turns into a Color. Output goes through
 * Color32, so channels outside 0 to 1 are clamped there.
 */
#include "runtime/core/maths/color.h"

#include <fmt/format.h>

#include <charconv>

#include "runtime/core/text.h"

namespace Runtime {
namespace {

// Packed as 0xRRGGBBAA. "green" is the darker 0x008000; Color::Green() corresponds to "lime".
constexpr std::pair<std::string_view, uint32_t> kNamedColors[] = {
    {"aqua", 0x00FFFFFF},    {"black", 0x000000FF},       {"blue", 0x0000FFFF},      {"brown", 0xA52A2AFF},
    {"cyan", 0x00FFFFFF},    {"darkblue", 0x00008BFF},    {"fuchsia", 0xFF00FFFF},   {"gray", 0x808080FF},
    {"green", 0x008000FF},   {"grey", 0x808080FF},        {"lightblue", 0xADD8E6FF}, {"lime", 0x00FF00FF},
    {"magenta", 0xFF00FFFF}, {"maroon", 0x800000FF},      {"navy", 0x000080FF},      {"olive", 0x808000FF},
    {"orange", 0xFFA500FF},  {"purple", 0x800080FF},      {"red", 0xFF0000FF},       {"silver", 0xC0C0C0FF},
    {"teal", 0x008080FF},    {"transparent", 0x00000000}, {"white", 0xFFFFFFFF},     {"yellow", 0xFFFF00FF},
};

Color Unpack(uint32_t rgba) { return Color32(rgba >> 24, rgba >> 16 & 0xFF, rgba >> 8 & 0xFF, rgba & 0xFF); }

std::optional<Color> ParseDigits(std::string_view digits) {
  std::string full;
  // Up to four digits are each doubled: "F80" becomes "FF8800", and the next line makes it opaque
  // with "FF". One, two, five or seven digits fail the length check.
  for (const char digit : digits) full.append(digits.size() <= 4 ? 2 : 1, digit);
  if (full.size() == 6) full += "FF";
  if (full.size() != 8) return std::nullopt;

  uint32_t rgba = 0;
  const char* end = full.data() + full.size();
  // A character that is not a hex digit stops the conversion before the end.
  if (std::from_chars(full.data(), end, rgba, 16).ptr != end) return std::nullopt;
  return Unpack(rgba);
}

}  // namespace

std::optional<Color> Color::Parse(std::string_view text) {
  if (text.starts_with('#')) return ParseDigits(text.substr(1));
  for (const auto& [name, rgba] : kNamedColors) {
    if (EqualsIgnoreCase(name, text)) return Unpack(rgba);
  }
  return std::nullopt;
}

std::string Color::ToHexRgb() const { return ToHexRgba().substr(0, 6); }

std::string Color::ToHexRgba() const {
  const Color32 bytes = *this;
  // Color(1, 0.5, 0) gives "FF8000FF". There is no leading '#', which Parse would need to read it
  // again.
  return fmt::format("{:02X}{:02X}{:02X}{:02X}", bytes.r, bytes.g, bytes.b, bytes.a);
}

}  // namespace Runtime
