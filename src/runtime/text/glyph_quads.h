#pragma once

#include <cstdint>
#include <vector>

#include "runtime/render/geometry.h"
#include "runtime/text/text_layout.h"

namespace Runtime {

// How a laid-out text is drawn.
struct TextPaint {
  Color color = Color::White();  // its alpha also fades the colours of tags
  Color outlineColor = Color::Black();
  float outlineWidth = 0;   // in font sizes
  float pixelsPerUnit = 1;  // on the screen
  Vector2 originOnScreen;   // in pixels: glyphs are moved onto whole ones

  bool operator==(const TextPaint&) const = default;
};

// A laid-out text as quads of the glyph atlas, in the layout's units. Each quad is four vertices: top left, top right,
// bottom right, bottom left. They are good until the atlas is next cleared.
struct GlyphQuads {
  static GlyphQuads Build(const ShapedText& text, const TextLayout& layout, const TextPaint& paint);
  // The same into these quads, whose storage is used again.
  void Rebuild(const ShapedText& text, const TextLayout& layout, const TextPaint& paint);
  // Empty, keeping the storage.
  void Clear();

  // Outlines below glyphs below underlines. An outline fades with the glyph that it surrounds. Glyphs from
  // `glyphVertices` on are left out, with their outlines and all underlines.
  void AppendTo(Geometry& geometry, size_t glyphVertices = SIZE_MAX) const;
  // As AppendTo, with what it would leave out there but transparent: showing more then changes only colours.
  void AppendConcealed(Geometry& geometry, size_t glyphVertices) const;

  std::vector<Vertex> glyphs;
  std::vector<Vertex> outlines;  // one for each glyph, or none
  std::vector<Vertex> underlines;
  std::vector<int> firstVertex;  // of each character in `glyphs`; -1 when it is not visible
};

}  // namespace Runtime
