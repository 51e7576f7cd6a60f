#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "runtime/core/maths/vector.h"
#include "runtime/text/font_face.h"
#include "runtime/text/styled_text.h"

namespace Runtime {

class Font;
class FontCopy;

// A text turned into glyphs, with the places where a line may end. Its lengths are in font sizes, so one shaping serves
// every size and every box. Text runs from left to right.
struct ShapedText {
  enum class Kind : uint8_t {
    Printed,
    Space,    // may hang over the end of a line
    Hidden,   // takes no room: U+200B, control characters
    Gap,      // a space tag
    LineEnd,  // ends its line
  };

  struct Glyph {
    uint32_t index;
    Vector2 offset;  // from its character's origin
  };

  // Usually one glyph; none when it is blank or has merged with the character before it.
  struct Character {
    const FontFace* face = nullptr;
    Kind kind = Kind::Printed;
    bool mayStartLine = false;
    bool joinsPrevious = false;  // a combining mark or the like, never parted from its base
    float advance = 0;
    uint32_t firstGlyph = 0;
    uint32_t glyphCount = 0;
  };

  // An ellipsis is this many full stops, which every font has.
  static constexpr int kEllipsisDots = 3;

  static ShapedText Shape(StyledText text, const Font& font);
  // The same on any thread, with the faces of the copy.
  static ShapedText Shape(StyledText text, FontCopy& font);

  StyledText text;
  std::vector<Character> characters;  // one for each of the text's
  std::vector<Glyph> glyphs;
  std::vector<std::shared_ptr<const FontFace>> faces;  // the font's own comes first
  uint32_t dotGlyph = 0;
  float dotAdvance = 0;
};

}  // namespace Runtime
