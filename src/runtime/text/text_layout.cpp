/*
 * Breaks shaped text into lines and places them in a box whose y axis points up. A Paragraphs
 * object breaks the lines when it is constructed, hanging them down from zero; it can then be
 * measured, tested for fit or placed. Automatic sizing builds one for each size it tries and keeps
 * only the chosen Fit, from which Arrange builds the final one. The caret functions at the end
 * work on the finished layout alone.
 */
#include "runtime/text/text_layout.h"

#include <algorithm>
#include <cmath>

namespace Runtime {
namespace {

using Kind = ShapedText::Kind;
using Line = TextLayout::Line;

// A box made exactly as large as its text must still hold it after rounding.
constexpr float kTolerance = 0.01f;
constexpr float kLargestFontSize = 32767;
constexpr float kAutoSizeStep = 0.25f;

// NaN fails the comparison and becomes 0, as negative sizes do.
float SaneSize(float size) { return size > 0 ? std::min(size, kLargestFontSize) : 0; }

// The text broken into lines at one font size and width. Until they are placed, lines hang from y = 0.
class Paragraphs {
 public:
  // The font size is the label's, before size tags. The scale multiplies advances, and the
  // tightening is taken from the line spacing, in ems.
  struct Fit {
    float fontSize;
    float widthScale = 1;
    float tightening = 0;
  };

  Paragraphs(const ShapedText& text, const TextFormat& format, Fit fit, float width)
      : m_Text(text), m_Format(format), m_Fit(fit), m_Width(width) {
    size_t first = 0;
    // Runs at least once, so even an empty text has one line and m_Lines.back() is valid.
    do {
      const size_t end = FindLineEnd(first);
      AddLine(first, end);
      first = end;
    } while (first < Count());
    // After a final line end the caret needs a line to stand on: "a\n" makes the lines [0, 2) and
    // [2, 2).
    if (Count() > 0 && KindAt(Count() - 1) == Kind::LineEnd) AddLine(Count(), Count());
  }

  // The height is right only while the lines hang from zero, that is, until PlaceIn moves them.
  Vector2 Size() const { return {std::ranges::max(m_Lines, {}, &Line::width).width, -m_Lines.back().bottom}; }

  // A word split for want of room does not count as fitting.
  bool FitsIn(float height) const {
    return !m_SplitsWord && Size().x <= m_Width + kTolerance && Size().y <= height + kTolerance;
  }

  TextLayout PlaceIn(const Rect& box) && {
    TextLayout layout{.fontSize = m_Fit.fontSize, .widthScale = m_Fit.widthScale};
    for (const StyledText::Character& character : m_Text.text.characters) {
      layout.characters.push_back({character.codePoint, character.source});
    }
    // Cutting comes before alignment, because the lines that remain decide the height to be
    // aligned.
    layout.isCut = m_Format.overflow != TextOverflow::Overflow && Cut(box.height);
    const bool marked = layout.isCut && m_Format.overflow == TextOverflow::Ellipsis && Count() > 0;
    // The last character kept by the cut, whose size the ellipsis takes. The maximum keeps an
    // empty first line from wrapping around below zero.
    const size_t last = std::max<size_t>(m_Lines.back().end, 1) - 1;
    const float markWidth = marked ? MakeRoomForEllipsis(last) : 0;

    // Computed once, before the loop changes the bottoms that Size reads. For a text 40 high in a
    // box of 100 at y = 0, an alignment of 0 puts the top at 40 and 1 puts it at 100.
    const float top = box.y + Size().y + (box.height - Size().y) * m_Format.alignment.y;
    for (Line& line : m_Lines) {
      line.top += top;
      line.baseline += top;
      line.bottom += top;
      // Comes before the left edge is computed, since justifying may widen the line to the full
      // width.
      const Stretch stretch = Justify(line);
      line.left = box.x + (box.width - line.width) * m_Format.alignment.x;
      PlaceCharacters(line, stretch, layout);
    }
    if (marked) {
      const Line& line = m_Lines.back();
      // Making room may have dropped this character from the line, and then PlaceCharacters has
      // not set its size.
      layout.characters[last].size = SizeAt(last);
      layout.ellipsis = {{line.left + line.width - markWidth, line.baseline}, last};
    }
    layout.lines = std::move(m_Lines);
    return layout;
  }

 private:
  struct Stretch {
    float perSpace = 0;
    float perCharacter = 0;
  };

  size_t Count() const { return m_Text.characters.size(); }
  Kind KindAt(size_t index) const { return m_Text.characters[index].kind; }
  bool TakesRoomAtLineEnd(size_t index) const { return KindAt(index) == Kind::Printed || KindAt(index) == Kind::Gap; }
  float SizeAt(size_t index) const { return SaneSize(m_Text.text.StyleOf(index).size.At(m_Fit.fontSize)); }

  float WidthAt(size_t index) const {
    const float size = SizeAt(index);
    // A gap has the width its tag asked for, without spacing or narrowing.
    if (KindAt(index) == Kind::Gap) return m_Text.text.StyleOf(index).gap->At(size);
    const float advance = m_Text.characters[index].advance;
    // Characters without an advance, such as merged ones, get no spacing either, or they would
    // open a hole in the word.
    if (advance == 0) return 0;
    const float spacing = m_Format.characterSpacing + (KindAt(index) == Kind::Space ? m_Format.wordSpacing : 0);
    return (advance + spacing) * size * m_Fit.widthScale;
  }

  size_t WithoutTrailingSpace(size_t first, size_t end) const {
    while (end > first && !TakesRoomAtLineEnd(end - 1)) --end;
    return end;
  }

  float WidthOf(size_t first, size_t end) const {
    float width = 0;
    for (size_t index = first, printed = WithoutTrailingSpace(first, end); index < printed; ++index) {
      width += WidthAt(index);
    }
    return width;
  }

  // Answers the index after the line's last character. With characters 10 wide and a width of 45,
  // "aaa bbb" passes the limit at the first b and breaks there, leaving the space to hang.
  // "aaaaaa" has no such place, so it is split after four characters and marked as a split word.
  size_t FindLineEnd(size_t first) {
    size_t lastBreak = first;
    size_t lastCluster = first;
    float pen = 0;
    for (size_t index = first; index < Count(); ++index) {
      const ShapedText::Character& character = m_Text.characters[index];
      if (character.kind == Kind::LineEnd) return index + 1;
      if (character.mayStartLine) lastBreak = index;
      if (!character.joinsPrevious) lastCluster = index;
      pen += WidthAt(index);
      // Spaces may run over the limit without a break. Asking for a cluster beyond the first
      // leaves at least one on the line, so the constructor's loop moves forward even in a box of
      // no width.
      if (m_Format.wraps && pen > m_Width + kTolerance && TakesRoomAtLineEnd(index) && lastCluster > first) {
        m_SplitsWord |= lastBreak == first;
        return lastBreak > first ? lastBreak : lastCluster;
      }
    }
    return Count();
  }

  // Heights are those of the label's own font, so that a fallback glyph does not push its line about.
  void AddLine(size_t first, size_t end) {
    // An empty line takes the label's own size. A line end counts below only when it stands alone,
    // so its size does not raise a line that has text.
    float size = first == end ? m_Fit.fontSize : 0;
    for (size_t index = first; index < end; ++index) {
      if (KindAt(index) != Kind::LineEnd || index == first) size = std::max(size, SizeAt(index));
    }
    const FontFace::Metrics& metrics = m_Text.faces.front()->GetMetrics();
    const float ascent = metrics.ascender * size;
    float baseline = -ascent;
    if (!m_Lines.empty()) {
      const Line& above = m_Lines.back();
      // From baseline to baseline: the descent above, the gap and the ascent here. With a size of
      // 20, an ascender of 0.8, a descender of -0.2 and a gap of 0.1, this is 4 + 2 + 16 = 22.
      const float natural = above.baseline - above.bottom + metrics.lineGap * size + ascent;
      const float added = (m_Format.lineSpacing - m_Fit.tightening) * m_Fit.fontSize;
      baseline = above.baseline - natural * m_Format.lineScale - added;
    }
    m_Lines.push_back(
        {first, end, 0, WidthOf(first, end), baseline + ascent, baseline, baseline + metrics.descender * size});
  }

  // Drops everything from the first line that is too low, or the first character that is too far out.
  bool Cut(float height) {
    for (auto line = m_Lines.begin(); line != m_Lines.end(); ++line) {
      // The first line stays however low the box is.
      if (line != m_Lines.begin() && -line->bottom > height + kTolerance) {
        // Dropping only the empty line after a final line end loses no text, so it calls for no
        // ellipsis.
        const bool losesText = line->first < Count();
        m_Lines.erase(line, m_Lines.end());
        return losesText;
      }
      if (m_Format.cutsWideLines && line->width > m_Width + kTolerance) {
        Shorten(*line, m_Width);
        m_Lines.erase(line + 1, m_Lines.end());
        return true;
      }
    }
    return false;
  }

  // Takes the characters that fit, then steps back if the cut would part a mark from its base. The
  // line may end up empty, as it does when the ellipsis alone is wider than the box.
  void Shorten(Line& line, float width) const {
    size_t end = line.first;
    for (float pen = 0; end < line.end && (pen += WidthAt(end)) <= width + kTolerance;) ++end;
    while (end > line.first && end < Count() && m_Text.characters[end].joinsPrevious) --end;
    line.end = WithoutTrailingSpace(line.first, end);
    line.width = WidthOf(line.first, line.end);
  }

  float MakeRoomForEllipsis(size_t like) {
    const float width = ShapedText::kEllipsisDots * m_Text.dotAdvance * SizeAt(like) * m_Fit.widthScale;
    // With a dot advance of 0.25 at size 20 and no narrowing, three dots take 15, so a width of
    // 100 leaves 85 for the text. The dots then count as part of the line's width for alignment.
    Shorten(m_Lines.back(), m_Width - width);
    m_Lines.back().width += width;
    return width;
  }

  // The last line of a paragraph keeps its width.
  Stretch Justify(Line& line) const {
    const size_t printed = WithoutTrailingSpace(line.first, line.end);
    // The test for the last line must come before the look at line.end - 1, because only the last
    // line can be empty.
    if (!m_Format.justified || &line == &m_Lines.back() || KindAt(line.end - 1) == Kind::LineEnd) return {};
    float spaces = 0;
    float joints = 0;
    for (size_t index = line.first + 1; index < printed; ++index) {
      spaces += KindAt(index - 1) == Kind::Space ? 1 : 0;
      joints += m_Text.characters[index].joinsPrevious ? 0 : 1;
    }
    const float slack = m_Width - line.width;
    // A single cluster has no joint to widen, and the division below would be by zero.
    if (joints == 0 || !(slack > 0)) return {};
    line.width = m_Width;
    if (spaces == 0) return {0, slack / joints};
    const float share = std::clamp(m_Format.justifyByCharacters, 0.0f, 1.0f);
    // With a slack of 12, 2 spaces, 6 joints and a share of 0.25, each space gets 4.5 and each
    // joint 0.5.
    return {slack * (1 - share) / spaces, slack * share / joints};
  }

  void PlaceCharacters(const Line& line, Stretch stretch, TextLayout& layout) const {
    float pen = line.left;
    for (size_t index = line.first; index < line.end; ++index) {
      if (index > line.first && !m_Text.characters[index].joinsPrevious) pen += stretch.perCharacter;
      TextLayout::Character& character = layout.characters[index];
      // The number comes from the line's address, so the line must still be in m_Lines; PlaceIn
      // moves them out only afterwards.
      character.line = static_cast<int>(&line - m_Lines.data());
      character.origin = pen;
      pen += WidthAt(index) + (KindAt(index) == Kind::Space ? stretch.perSpace : 0);
      // This is the position of the right edge, not a width.
      character.advance = pen;
      character.baseline = line.baseline;
      character.size = SizeAt(index);
      character.visible = m_Text.characters[index].glyphCount > 0;
    }
  }

  // Text and format are held by reference and must outlive this object.
  const ShapedText& m_Text;
  const TextFormat& m_Format;
  Fit m_Fit;
  float m_Width;
  std::vector<Line> m_Lines;
  bool m_SplitsWord = false;
};

// Searches for the largest size that fits with both squeezes at their limit, then gives back the
// squeezes that this size can do without. If not even the smallest size fits, it is used with
// both.
Paragraphs::Fit ChooseFit(const ShapedText& text, const TextFormat& format, const Rect& box) {
  if (!format.autoSize) return {SaneSize(format.fontSize)};
  const auto fits = [&](Paragraphs::Fit fit) { return Paragraphs(text, format, fit, box.width).FitsIn(box.height); };
  const float narrowest = 1 - std::clamp(format.autoSize->narrowing, 0.0f, 0.5f);
  const float tightest = std::max(format.autoSize->tightening, 0.0f);

  float high = SaneSize(format.autoSize->largest);
  float low = std::min(SaneSize(format.autoSize->smallest), high);
  // When the largest size fits, low meets high and the search is skipped. Otherwise high stands
  // for a size that does not fit.
  if (fits({high, narrowest, tightest})) low = high;
  while (high - low > kAutoSizeStep) {
    // Rounding up moves at least one step, so low cannot stand still. Between 10 and 20 the first
    // try is 15; between 10 and 10.5 it is 10.25.
    const float middle = low + std::ceil((high - low) / 2 / kAutoSizeStep) * kAutoSizeStep;
    if (middle >= high) break;  // they were more than a step apart only by rounding
    (fits({middle, narrowest, tightest}) ? low : high) = middle;
  }
  // Tried in order of preference: no squeeze, tighter lines, narrower characters.
  for (const Paragraphs::Fit gentler : {Paragraphs::Fit{low}, {low, 1, tightest}, {low, narrowest, 0}}) {
    if (fits(gentler)) return gentler;
  }
  return {low, narrowest, tightest};
}

}  // namespace

TextLayout TextLayout::Arrange(const ShapedText& text, const TextFormat& format, const Rect& box) {
  return Paragraphs(text, format, ChooseFit(text, format, box), box.width).PlaceIn(box);
}

Vector2 TextLayout::Measure(const ShapedText& text, const TextFormat& format, float width) {
  // Without this, an empty text would measure one line high.
  if (text.characters.empty()) return {};
  const float fontSize = SaneSize(format.autoSize ? format.autoSize->largest : format.fontSize);
  return Paragraphs(text, format, {fontSize}, width).Size();
}

std::optional<size_t> TextLayout::CharacterAt(Vector2 point) const {
  for (const Line& line : lines) {
    if (point.y > line.top || point.y < line.bottom) continue;
    for (size_t index = line.first; index < line.end; ++index) {
      // The right edge belongs to the next character, and a character without width is not found.
      if (characters[index].origin <= point.x && point.x < characters[index].advance) return index;
    }
  }
  return std::nullopt;
}

size_t TextLayout::CaretNearest(Vector2 point) const {
  // The last line is left out of the search and serves as the answer for points below all others.
  // The layout must have a line, as one made by Arrange does.
  const auto line =
      std::find_if(lines.begin(), lines.end() - 1, [&](const Line& own) { return point.y >= own.bottom; });
  // The caret after a line's last character is the start of the next line.
  const size_t last = line == lines.end() - 1 ? line->end : line->end - 1;
  size_t caret = line->first;
  while (caret < last && point.x > (characters[caret].origin + characters[caret].advance) / 2) ++caret;
  return caret;
}

size_t TextLayout::LineOfCaret(size_t caret) const {
  // A caret at a line's end belongs to the next line, except on the last, which takes whatever is
  // left.
  const auto line = std::find_if(lines.begin(), lines.end() - 1, [&](const Line& own) { return caret < own.end; });
  return line - lines.begin();
}

float TextLayout::CaretX(size_t caret) const {
  const Line& line = lines[LineOfCaret(caret)];
  if (caret < line.end) return characters[caret].origin;
  // Reached on the last line alone, where the caret may stand after the final character.
  return line.first == line.end ? line.left : characters[line.end - 1].advance;
}

}  // namespace Runtime
