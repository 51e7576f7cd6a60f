#pragma once

#include <optional>
#include <vector>

#include "runtime/core/maths/shapes.h"
#include "runtime/core/maths/vector.h"
#include "runtime/text/shaped_text.h"

namespace Runtime {

// What becomes of a text that its box cannot hold. A first line is kept however low the box is.
enum class TextOverflow { Overflow = 0, Ellipsis = 1, Truncate = 3 };

// How a text is set into a box.
struct TextFormat {
  // Chooses the largest font size at which the text fits. Before it gives up size it narrows the characters by up to
  // `narrowing` (0 to 0.5) and draws the lines together by up to `tightening` font sizes.
  struct AutoSize {
    float smallest = 0;
    float largest = 0;
    float narrowing = 0;
    float tightening = 0;

    bool operator==(const AutoSize&) const = default;
  };

  float fontSize = 14;
  std::optional<AutoSize> autoSize;
  Vector2 alignment{0, 1};  // the place in the box, from (0, 0) at the bottom left to (1, 1)
  bool justified = false;
  float justifyByCharacters = 0;  // the share of a justified line's slack that does not go to its spaces
  bool wraps = true;
  TextOverflow overflow = TextOverflow::Overflow;
  bool cutsWideLines = true;  // whether `overflow` also holds for the width
  float lineScale = 1;        // multiplies the distance between baselines
  float lineSpacing = 0;      // these three are added, and are in font sizes
  float characterSpacing = 0;
  float wordSpacing = 0;

  bool operator==(const TextFormat&) const = default;
};

// Where each character of a shaped text lies in a box, in the box's own units with y up. Nothing here depends on
// pixels, so a text breaks in the same places at every canvas scale.
struct TextLayout {
  struct Character {
    char32_t codePoint = 0;
    int source = 0;     // the offset of its first byte in the text with its tags
    int line = -1;      // -1 when it was cut off
    float origin = 0;   // the pen before it
    float advance = 0;  // the pen after it
    float baseline = 0;
    float size = 0;
    bool visible = false;
  };

  struct Line {
    size_t first = 0;
    size_t end = 0;
    float left = 0;
    float width = 0;  // without the spaces at its end
    float top = 0;
    float baseline = 0;
    float bottom = 0;
  };

  // The mark that stands for what was cut off. It has the style of the character `like`.
  struct Ellipsis {
    Vector2 origin;
    size_t like = 0;
  };

  static constexpr float kUnlimited = 1e9f;

  static TextLayout Arrange(const ShapedText& text, const TextFormat& format, const Rect& box);
  // The room that the whole text takes at its largest size when lines are at most `width` long.
  static Vector2 Measure(const ShapedText& text, const TextFormat& format, float width = kUnlimited);

  // The character whose cell holds the point.
  std::optional<size_t> CharacterAt(Vector2 point) const;
  // A caret stands before the character of its index, or after the last.
  size_t CaretNearest(Vector2 point) const;
  size_t LineOfCaret(size_t caret) const;
  float CaretX(size_t caret) const;

  std::vector<Character> characters;  // one for each of the shaped text's
  std::vector<Line> lines;            // at least one
  std::optional<Ellipsis> ellipsis;
  float fontSize = 0;
  float widthScale = 1;
  bool isCut = false;
};

}  // namespace Runtime
