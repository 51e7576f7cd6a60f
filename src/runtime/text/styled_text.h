#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/core/maths/color.h"

namespace Runtime {

// Bits, which may be combined.
enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3, Underline = 4 };

constexpr bool Has(FontStyle style, FontStyle bit) { return (static_cast<int>(style) & static_cast<int>(bit)) != 0; }

// Which tags a text may use (docs/formats/rich-text.md). Basic: b, i, color and size. Full adds u, nobr, space and
// link.
enum class Markup { None, Basic, Full };

// A length that may depend on a font size, which automatic sizing settles only after the text has been read.
struct TextLength {
  float ems = 0;
  float units = 0;

  float At(float fontSize) const { return ems * fontSize + units; }
  bool operator==(const TextLength&) const = default;
};

// A text with its tags read and taken out. A tag that is unknown or broken stays in the text.
struct StyledText {
  // The character that stands for a space tag.
  static constexpr char32_t kGap = U'\uFFFC';

  struct Style {
    TextLength size{.ems = 1};
    std::optional<Color32> color;
    std::optional<TextLength> gap;  // the width of a space tag
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool unbreakable = false;
    int link = -1;
  };

  struct Character {
    char32_t codePoint;
    int source;  // the offset of its first byte in the text that was read
    int style;
  };

  static StyledText Parse(std::string_view text, Markup markup, FontStyle fontStyle = FontStyle::Normal);

  const Style& StyleOf(size_t character) const { return styles[characters[character].style]; }

  std::vector<Character> characters;
  std::vector<Style> styles;
  std::vector<std::string> linkIds;
};

}  // namespace Runtime
