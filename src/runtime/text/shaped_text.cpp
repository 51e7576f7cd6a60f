/*
 * Turns styled characters into glyphs with offsets and advances in font sizes, using ICU to find
 * breaks and HarfBuzz to shape. Shaper first marks where clusters and lines may break, then picks
 * a kind and a face for each character, then shapes run by run. The order matters: choosing a face
 * needs the cluster marks, and runs are cut by face and kind. A character's index travels through
 * HarfBuzz as the cluster value, by which glyphs find their character again.
 */
#include "runtime/text/shaped_text.h"

#include <hb.h>
#include <unicode/ubrk.h>
#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include "runtime/core/error.h"
#include "runtime/text/font.h"
#include "runtime/text/font_copy.h"

namespace Runtime {
namespace {

using Kind = ShapedText::Kind;

constexpr float kTabWidth = 1;

// Ligatures are off because callers count on one quad for each visible character.
constexpr hb_feature_t kFeatures[] = {{HB_TAG('l', 'i', 'g', 'a'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
                                      {HB_TAG('c', 'l', 'i', 'g'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END}};

UBreakIterator* OpenBreaker(UBreakIteratorType type) {
  UErrorCode status = U_ZERO_ERROR;
  // Strict: small kana and the prolonged sound mark never start a line.
  UBreakIterator* breaker = ubrk_open(type, "@lb=strict", nullptr, 0, &status);
  if (U_FAILURE(status)) throw Error("The rules for breaking text are missing: {}.", u_errorName(status));
  return breaker;
}

// Costly to make, so all texts of a thread share them.
struct Tools {
  Tools() = default;
  Tools(const Tools&) = delete;
  Tools& operator=(const Tools&) = delete;
  ~Tools() {
    ubrk_close(lines);
    ubrk_close(clusters);
    hb_buffer_destroy(buffer);
  }

  static Tools& OfThisThread() {
    // Break iterators and the buffer hold state between calls, so threads cannot share them.
    thread_local Tools tools;
    return tools;
  }

  UBreakIterator* lines = OpenBreaker(UBRK_LINE);
  UBreakIterator* clusters = OpenBreaker(UBRK_CHARACTER);
  hb_buffer_t* buffer = hb_buffer_create();
};

Kind KindOf(char32_t codePoint, const StyledText::Style& style) {
  const auto point = static_cast<UChar32>(codePoint);
  if (style.gap) return Kind::Gap;
  // Newline and tab are control characters too, so both are settled before the check below, which
  // hides others, such as a carriage return.
  if (codePoint == '\n' || codePoint == U'\u2028' || codePoint == U'\u2029') return Kind::LineEnd;
  if (codePoint == '\t') return Kind::Space;
  if (u_charType(point) == U_CONTROL_CHAR || u_hasBinaryProperty(point, UCHAR_DEFAULT_IGNORABLE_CODE_POINT)) {
    return Kind::Hidden;
  }
  return IsWhiteSpace(codePoint) ? Kind::Space : Kind::Printed;
}

// Punctuation, digits and marks have none: they go with the script around them.
std::optional<hb_script_t> ScriptOf(char32_t codePoint) {
  const hb_script_t script = hb_unicode_script(hb_unicode_funcs_get_default(), codePoint);
  if (script == HB_SCRIPT_COMMON || script == HB_SCRIPT_INHERITED || script == HB_SCRIPT_UNKNOWN) return std::nullopt;
  return script;
}

// `FontLike` answers the font's own face and the face for each character: a font, or a copy of one.
template <class FontLike>
class Shaper {
 public:
  Shaper(ShapedText& shaped, FontLike& font) : m_Shaped(shaped), m_Text(shaped.text), m_Font(font) {}

  void Run() {
    m_Shaped.characters.resize(m_Text.characters.size());
    FindBreaks();
    ChooseFaces();
    for (size_t first = 0; first < m_Shaped.characters.size();) first = ShapeRunFrom(first);
  }

 private:
  char32_t CodePoint(size_t index) const { return m_Text.characters[index].codePoint; }

  void FindBreaks() {
    std::u16string units;
    for (const StyledText::Character& character : m_Text.characters) {
      if (U16_LENGTH(character.codePoint) == 1) {
        units += static_cast<char16_t>(character.codePoint);
      } else {
        units += {U16_LEAD(character.codePoint), U16_TRAIL(character.codePoint)};
      }
    }
    ForEachCharacter(m_Tools.clusters, units,
                     [&](size_t index, bool atBoundary) { m_Shaped.characters[index].joinsPrevious = !atBoundary; });
    ForEachCharacter(m_Tools.lines, units, [&](size_t index, bool atBoundary) {
      // Both neighbours must be unbreakable, so a line may still start at the first character of
      // such a stretch.
      const bool tied = index > 0 && m_Text.StyleOf(index - 1).unbreakable && m_Text.StyleOf(index).unbreakable;
      m_Shaped.characters[index].mayStartLine = atBoundary && !tied;
    });
  }

  template <class Visit>
  void ForEachCharacter(UBreakIterator* breaker, const std::u16string& units, Visit visit) const {
    UErrorCode status = U_ZERO_ERROR;
    // The iterator reads the text in place and counts in UTF-16 units. Characters and boundaries
    // advance together: for 'a', U+1F600, 'b' the characters start at units 0, 1 and 3.
    ubrk_setText(breaker, units.data(), static_cast<int32_t>(units.size()), &status);
    int32_t boundary = ubrk_first(breaker);
    int32_t unit = 0;
    for (size_t index = 0; index < m_Text.characters.size(); unit += U16_LENGTH(CodePoint(index)), ++index) {
      while (boundary != UBRK_DONE && boundary < unit) boundary = ubrk_next(breaker);
      visit(index, boundary == unit);
    }
  }

  void ChooseFaces() {
    m_Shaped.faces = {m_Font.Face()};
    const FontFace* previous = nullptr;
    for (size_t index = 0; index < m_Shaped.characters.size(); ++index) {
      ShapedText::Character& character = m_Shaped.characters[index];
      character.kind = KindOf(CodePoint(index), m_Text.StyleOf(index));
      // A character that continues a cluster stays in the face before it if that has the glyph. A
      // mark in another face would fall into another run and could not be placed on its base.
      if (character.joinsPrevious && previous && previous->HasGlyph(CodePoint(index))) {
        character.face = previous;
      } else {
        character.face = character.kind == Kind::Printed ? Keep(m_Font.FaceFor(CodePoint(index))) : m_Font.Face().get();
      }
      previous = character.face;
    }
  }

  // Characters hold plain pointers; this list owns the faces and keeps them alive.
  const FontFace* Keep(const std::shared_ptr<const FontFace>& face) {
    if (std::ranges::find(m_Shaped.faces, face) == m_Shaped.faces.end()) m_Shaped.faces.push_back(face);
    return face.get();
  }

  bool IsShaped(size_t index) const {
    const Kind kind = m_Shaped.characters[index].kind;
    return kind == Kind::Printed || (kind == Kind::Space && CodePoint(index) != '\t');
  }

  // A run has one face, one size and one script. Answers where it ends.
  size_t ShapeRunFrom(size_t first) {
    // Line ends, gaps, hidden characters and tabs get no glyphs here, and meeting one also ends a
    // run.
    if (!IsShaped(first)) {
      if (CodePoint(first) == '\t') m_Shaped.characters[first].advance = kTabWidth;
      return first + 1;
    }
    const FontFace& face = *m_Shaped.characters[first].face;
    hb_buffer_t* buffer = m_Tools.buffer;
    hb_buffer_clear_contents(buffer);
    // Characters are added singly below, which leaves the content type unset, and shaping needs
    // it.
    hb_buffer_set_content_type(buffer, HB_BUFFER_CONTENT_TYPE_UNICODE);

    std::optional<hb_script_t> script;
    size_t end = first;
    for (; end < m_Shaped.characters.size() && IsShaped(end); ++end) {
      const auto own = ScriptOf(CodePoint(end));
      // The first character passes these tests, so a run holds at least one and Run moves forward.
      if (m_Shaped.characters[end].face != &face || m_Text.StyleOf(end).size != m_Text.StyleOf(first).size) break;
      if (own && script && own != script) break;
      // In '1 a б' the digit and the spaces have no script, so '1 a ' is one Latin run and 'б'
      // begins the next.
      if (own) script = own;
      hb_buffer_add(buffer, CodePoint(end), end);
    }
    // Does not merge a mark's cluster with its base's beforehand. With the left-to-right
    // direction, cluster values do not decrease, so a character's glyphs lie side by side, as
    // firstGlyph and glyphCount need.
    hb_buffer_set_cluster_level(buffer, HB_BUFFER_CLUSTER_LEVEL_MONOTONE_CHARACTERS);
    hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
    hb_buffer_set_script(buffer, script.value_or(HB_SCRIPT_COMMON));
    hb_shape(face.Shaper(), buffer, kFeatures, std::size(kFeatures));
    TakeGlyphs(face.ShaperUnit());
    return end;
  }

  void TakeGlyphs(float unit) {
    unsigned count = 0;
    const hb_glyph_info_t* glyphs = hb_buffer_get_glyph_infos(m_Tools.buffer, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(m_Tools.buffer, nullptr);
    for (unsigned i = 0; i < count; ++i) {
      ShapedText::Character& character = m_Shaped.characters[glyphs[i].cluster];
      const float advance = static_cast<float>(positions[i].x_advance) * unit;
      // A space keeps its advance but leaves no glyph to draw.
      if (character.kind == Kind::Printed) {
        if (character.glyphCount++ == 0) character.firstGlyph = m_Shaped.glyphs.size();
        const Vector2 offset(static_cast<float>(positions[i].x_offset), static_cast<float>(positions[i].y_offset));
        // Offsets count from the character's origin, so the advance of its earlier glyphs is
        // added: after one of 0.5, the next glyph starts at 0.5.
        m_Shaped.glyphs.push_back({glyphs[i].codepoint, offset * unit + Vector2(character.advance, 0)});
        // Matches the widening that Draw gives a bold glyph. Marks without an advance get none,
        // and neither do spaces.
        if (advance != 0 && m_Text.StyleOf(glyphs[i].cluster).bold) character.advance += FontFace::kBoldGrowth;
      }
      character.advance += advance;
    }
  }

  ShapedText& m_Shaped;
  const StyledText& m_Text;
  FontLike& m_Font;
  Tools& m_Tools = Tools::OfThisThread();
};

template <class FontLike>
ShapedText ShapeWith(StyledText text, FontLike& font) {
  ShapedText shaped{.text = std::move(text)};
  Shaper<FontLike>(shaped, font).Run();
  const FontFace& face = *font.Face();
  // Taken from the font's own face, which is also faces.front(), so that an ellipsis can be drawn
  // without shaping again.
  hb_font_get_nominal_glyph(face.Shaper(), '.', &shaped.dotGlyph);
  shaped.dotAdvance =
      static_cast<float>(hb_font_get_glyph_h_advance(face.Shaper(), shaped.dotGlyph)) * face.ShaperUnit();
  return shaped;
}

}  // namespace

ShapedText ShapedText::Shape(StyledText text, const Font& font) { return ShapeWith(std::move(text), font); }

// Not const, because a copy opens faces while the text is shaped.
ShapedText ShapedText::Shape(StyledText text, FontCopy& font) { return ShapeWith(std::move(text), font); }

}  // namespace Runtime
