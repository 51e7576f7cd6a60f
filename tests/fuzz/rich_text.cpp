// Any bytes as a marked-up text, through reading, shaping and layout. The first byte chooses the format.
#include <cmath>
#include <cstdlib>

#include "runtime/text/font.h"
#include "runtime/text/text_layout.h"

using namespace Runtime;

namespace {

void Require(bool holds) {
  if (!holds) std::abort();
}

TextFormat FormatFrom(uint8_t bits) {
  TextFormat format{.justified = (bits & 1) != 0, .wraps = (bits & 2) != 0};
  // Bit 8 counts only together with bit 4: 12 gives Ellipsis, 4 gives Truncate, and 8 alone leaves
  // the default overflow.
  if (bits & 4) format.overflow = bits & 8 ? TextOverflow::Ellipsis : TextOverflow::Truncate;
  if (bits & 16) format.autoSize = {4, 20, 0.2f, 0.1f};
  return format;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  const Markup markup = data[0] & 32 ? Markup::Basic : Markup::Full;
  const ShapedText shaped = ShapedText::Shape(StyledText::Parse(text, markup), *Font::Default());
  // Bit 64 picks a width of 90 or a width of 3, which is less than the smallest automatic size of
  // 4.
  const TextLayout layout = TextLayout::Arrange(shaped, FormatFrom(data[0]), {0, 0, data[0] & 64 ? 90.0f : 3.0f, 50});

  int lastSource = -1;
  for (size_t index = 0; index < layout.characters.size(); ++index) {
    const TextLayout::Character& character = layout.characters[index];
    // The exchange yields the previous source and stores the new one, so the second test already
    // sees the new value. Sources must rise strictly from 0: 0, 2, 5 passes, while 0, 2, 2 aborts.
    Require(std::exchange(lastSource, character.source) < character.source && lastSource < std::ssize(text));
    Require(shaped.text.StyleOf(index).link < std::ssize(shaped.text.linkIds));
    Require(std::isfinite(character.advance) && std::isfinite(character.baseline));
    // A character may go without a line only when the layout was cut.
    Require(character.line >= 0 || layout.isCut);
    Require(layout.CaretNearest({layout.CaretX(index), character.baseline}) <= layout.characters.size());
  }
  return 0;
}
