/*
 * Turns a shaped and laid-out text into atlas quads and copies them into geometry. Painter walks
 * the lines, looks glyphs up in the shared atlas at their size on the screen, and converts the
 * pixel rectangles back to layout units. If the atlas lacks room, the whole text is painted again
 * after MakeRoom, because clearing spoils the quads already made. Outline and glyph vertices are
 * pushed in step, so one index means the same glyph in both lists, and the Append methods rely on
 * it.
 */
#include "runtime/text/glyph_quads.h"

#include "runtime/text/glyph_atlas.h"

namespace Runtime {
namespace {

// In pixels. Larger glyphs are stretched; smaller ones are drawn at several places within a pixel, to keep their
// spacing even.
constexpr float kLargestImageSize = 400;
constexpr float kFinelyPlacedSize = 28;

// In font sizes.
constexpr float kUnderlineDrop = 0.1f;
constexpr float kUnderlineThickness = 0.06f;

void AddQuad(std::vector<Vertex>& vertices, const Rect& area, const Rect& uv, Color32 color) {
  vertices.push_back({{area.XMin(), area.YMax()}, color, {uv.XMin(), uv.YMax()}});
  vertices.push_back({{area.XMax(), area.YMax()}, color, {uv.XMax(), uv.YMax()}});
  vertices.push_back({{area.XMax(), area.YMin()}, color, {uv.XMax(), uv.YMin()}});
  vertices.push_back({{area.XMin(), area.YMin()}, color, {uv.XMin(), uv.YMin()}});
}

class Painter {
 public:
  Painter(const ShapedText& text, const TextLayout& layout, const TextPaint& paint, GlyphQuads& quads)
      : m_Text(text), m_Layout(layout), m_Paint(paint), m_Quads(quads) {}

  // Answers whether the atlas had room for everything.
  bool Paint() {
    m_Quads.Clear();
    m_Quads.firstVertex.assign(m_Layout.characters.size(), -1);
    m_Quads.glyphs.reserve(4 * m_Text.glyphs.size());
    for (const TextLayout::Line& line : m_Layout.lines) {
      for (size_t index = line.first; index < line.end; ++index) AddCharacter(index);
      AddUnderlines(line);
    }
    if (m_Layout.ellipsis) AddEllipsis(*m_Layout.ellipsis);
    return m_Complete;
  }

 private:
  Vector2 ToPixels(Vector2 point) const { return point * m_Paint.pixelsPerUnit + m_Paint.originOnScreen; }
  Vector2 ToUnits(Vector2 pixel) const { return (pixel - m_Paint.originOnScreen) / m_Paint.pixelsPerUnit; }

  Color32 ColorOf(size_t index) const {
    const std::optional<Color32> tagged = m_Text.text.StyleOf(index).color;
    // White with the paint's alpha scales the tag's alpha and leaves its red, green and blue
    // alone.
    return tagged ? Color(*tagged) * Color::White().WithAlpha(m_Paint.color.a) : m_Paint.color;
  }

  void AddCharacter(size_t index) {
    const TextLayout::Character& placed = m_Layout.characters[index];
    const ShapedText::Character& shaped = m_Text.characters[index];
    if (placed.visible) m_Quads.firstVertex[index] = static_cast<int>(m_Quads.glyphs.size());
    for (const ShapedText::Glyph& glyph : std::span(m_Text.glyphs).subspan(shaped.firstGlyph, shaped.glyphCount)) {
      const Vector2 offset = glyph.offset * Vector2(m_Layout.widthScale, 1) * placed.size;
      AddGlyph(*shaped.face, glyph.index, Vector2(placed.origin, placed.baseline) + offset, index);
    }
  }

  // The dots use the font's own face, the first in the list, because shaping took the dot's glyph
  // and advance from it. Their quads follow those of the last character and have no entry in
  // firstVertex.
  void AddEllipsis(TextLayout::Ellipsis ellipsis) {
    const float step = m_Text.dotAdvance * m_Layout.characters[ellipsis.like].size * m_Layout.widthScale;
    for (int dot = 0; dot < ShapedText::kEllipsisDots; ++dot, ellipsis.origin.x += step) {
      AddGlyph(*m_Text.faces.front(), m_Text.dotGlyph, ellipsis.origin, ellipsis.like);
    }
  }

  void AddGlyph(const FontFace& face, uint32_t glyph, Vector2 pen, size_t character) {
    const StyledText::Style& style = m_Text.text.StyleOf(character);
    const float size = m_Layout.characters[character].size * m_Paint.pixelsPerUnit;
    const float imageSize = Maths::Clamp(size, 1, kLargestImageSize);
    const float steps = size < kFinelyPlacedSize ? GlyphLook::kSteps : 1;
    // At 20 pixels, a pen at 10.3 goes to 10.25: pixel 10 and a shift of 1 quarter. A pen at 10.9
    // goes to pixel 11 with no shift, so the shift stays below a whole pixel. From 28 pixels on,
    // the pen goes to whole pixels.
    const float x = RoundHalfEven(ToPixels(pen).x * steps) / steps;
    const Vector2 pixel(std::floor(x), std::floor(ToPixels(pen).y + 0.5f));
    const Vector2 stretch = Vector2(m_Layout.widthScale, 1) * (size / imageSize);

    GlyphLook look{.glyph = glyph,
                   .size = RoundToInt(imageSize * GlyphLook::kSteps),
                   .shift = RoundToInt((x - pixel.x) * GlyphLook::kSteps),
                   .bold = style.bold,
                   .italic = style.italic};
    const auto add = [&](std::vector<Vertex>& vertices, Color32 color) {
      const auto found = m_Atlas.Find(face, look);
      // A glyph without room still gets a quad, from a default Entry, which keeps the lists in
      // step; the flag makes Rebuild start again.
      m_Complete &= found.has_value();
      const auto [bounds, uv] = found.value_or(GlyphAtlas::Entry{});
      const Rect area =
          Rect::FromMinMax(ToUnits(pixel + bounds.Min() * stretch), ToUnits(pixel + bounds.Max() * stretch));
      AddQuad(vertices, area, uv, color);
    };
    add(m_Quads.glyphs, ColorOf(character));
    if (m_Paint.outlineWidth > 0) {
      // Set after the plain glyph is added, because `add` reads `look` by reference. A width of
      // 0.05 at 20 pixels is 0.05 * 80 = 4 quarters, one pixel; the thinnest outline is one
      // quarter.
      look.outline = std::max(RoundToInt(std::min(m_Paint.outlineWidth, 1.0f) * static_cast<float>(look.size)), 1);
      add(m_Quads.outlines, m_Paint.outlineColor);
    }
  }

  // One quad for each stretch of one style, and none under the spaces at the end of the line.
  void AddUnderlines(const TextLayout::Line& line) {
    const auto& styled = m_Text.text.characters;
    for (size_t first = line.first, end = first; first < line.end; first = end) {
      while (end < line.end && styled[end].style == styled[first].style) ++end;
      const TextLayout::Character& start = m_Layout.characters[first];
      const float right = std::min(m_Layout.characters[end - 1].advance, line.left + line.width);
      if (!m_Text.text.StyleOf(first).underline || right <= start.origin) continue;

      // The top edge and the thickness are whole pixels, so the line stays sharp: 0.06 * 40 is 2.4
      // and becomes 2, while small text still gets 1.
      const float top = RoundHalfEven(ToPixels({0, line.baseline - kUnderlineDrop * start.size}).y);
      const float thickness = std::max(RoundHalfEven(kUnderlineThickness * start.size * m_Paint.pixelsPerUnit), 1.0f);
      const Rect area = Rect::FromMinMax({start.origin, ToUnits({0, top - thickness}).y}, {right, ToUnits({0, top}).y});
      AddQuad(m_Quads.underlines, area, m_Atlas.SolidUv(), ColorOf(first));
    }
  }

  const ShapedText& m_Text;
  const TextLayout& m_Layout;
  const TextPaint& m_Paint;
  GlyphQuads& m_Quads;
  GlyphAtlas& m_Atlas = GlyphAtlas::Shared();
  bool m_Complete = true;
};

}  // namespace

GlyphQuads GlyphQuads::Build(const ShapedText& text, const TextLayout& layout, const TextPaint& paint) {
  GlyphQuads quads;
  quads.Rebuild(text, layout, paint);
  return quads;
}

void GlyphQuads::Rebuild(const ShapedText& text, const TextLayout& layout, const TextPaint& paint) {
  // From 1024, with no clearing yet in this frame, a text too large for any side gets 2048, then
  // 4096, then false. The quads of the last pass then stay, with default entries for glyphs that
  // found no room.
  while (!Painter(text, layout, paint, *this).Paint() && GlyphAtlas::Shared().MakeRoom()) {
  }
}

void GlyphQuads::Clear() {
  glyphs.clear();
  outlines.clear();
  underlines.clear();
  firstVertex.clear();
}

void GlyphQuads::AppendTo(Geometry& geometry, size_t glyphVertices) const {
  // `glyphVertices` must be a multiple of four, since the index loop below makes whole quads.
  const size_t shown = std::min(glyphVertices, glyphs.size());
  const size_t firstOutline = geometry.vertices.size();
  // Whole layers at a time: a long text is thousands of vertices.
  for (const std::vector<Vertex>* layer : {&outlines, &glyphs, &underlines}) {
    const size_t count =
        layer == &underlines ? (shown < glyphs.size() ? 0 : layer->size()) : std::min(shown, layer->size());
    const auto first = static_cast<uint32_t>(geometry.vertices.size());
    geometry.vertices.insert(geometry.vertices.end(), layer->begin(), layer->begin() + static_cast<ptrdiff_t>(count));
    for (uint32_t quad = first; quad < first + count; quad += 4) {
      for (const uint32_t corner : kQuadIndices) geometry.indices.push_back(quad + corner);
    }
  }
  for (size_t index = 0; index < std::min(outlines.size(), shown); ++index) {
    uint8_t& alpha = geometry.vertices[firstOutline + index].color.a;
    // A glyph alpha of 128 takes an outline's 200 to 200 * 128 / 255 = 100. The product is an int,
    // so it does not wrap at a byte.
    alpha = alpha * glyphs[index].color.a / 255;
  }
}

// Appends the whole text and then zeroes the alpha of what is hidden, so the vertex and index
// counts do not depend on `glyphVertices`.
void GlyphQuads::AppendConcealed(Geometry& geometry, size_t glyphVertices) const {
  const size_t first = geometry.vertices.size();
  AppendTo(geometry);
  const size_t shown = std::min(glyphVertices, glyphs.size());
  if (shown == glyphs.size()) return;
  const auto conceal = [&](size_t from, size_t end) {
    for (size_t vertex = from; vertex < end; ++vertex) geometry.vertices[first + vertex].color.a = 0;
  };
  const size_t glyphsStart = outlines.size();
  const size_t underlinesStart = glyphsStart + glyphs.size();
  // With 3 outlined glyphs and 4 vertices shown, outlines are 0 to 11 and glyphs 12 to 23: 4 to 11
  // and 16 to 23 turn transparent, then the underlines. Without outlines the first range is empty.
  conceal(std::min(shown, outlines.size()), glyphsStart);
  conceal(glyphsStart + shown, underlinesStart);
  conceal(underlinesStart, underlinesStart + underlines.size());
}

}  // namespace Runtime
