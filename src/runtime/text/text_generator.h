#pragma once

#include <optional>
#include <span>
#include <string>

#include "runtime/core/handle.h"
#include "runtime/text/glyph_quads.h"

namespace Runtime {

class Font;

struct TextSettings {
  Handle<Font> font;  // the default font when false
  Markup markup = Markup::None;
  FontStyle style = FontStyle::Normal;
  TextFormat format;
  Rect box;
  TextPaint paint;
};

// The whole way from a text to its quads: reading, shaping, layout, painting. It remembers the first three, and repeats
// only those whose input changed. Every position and size is in the units of the box, at whatever canvas scale.
class TextGenerator {
 public:
  // Makes four vertices for each visible glyph, and none for white space and tags.
  void Populate(std::string_view text, const TextSettings& settings);
  // Its two halves. The first answers whether the layout had to be made anew.
  bool Arrange(std::string_view text, const TextSettings& settings);
  void Paint(const TextPaint& paint);

  // On one line for each paragraph, and wrapped to the box's width. Both leave the last layout as it is.
  float PreferredWidth(std::string_view text, const TextSettings& settings);
  float PreferredHeight(std::string_view text, const TextSettings& settings);

  // Of the last layout.
  const StyledText& GetStyledText() const;
  const TextLayout& Layout() const { return m_Layout; }
  // The character that starts at that byte of the text; nothing inside a tag.
  std::optional<size_t> CharacterAtSource(size_t offset) const;

  // Of the last Populate.
  std::span<const Vertex> Vertices() const { return m_Quads.glyphs; }
  std::optional<size_t> VertexAtSource(size_t offset) const;
  const GlyphQuads& Quads() const { return m_Quads; }
  GlyphQuads& Quads() { return m_Quads; }

 private:
  struct Shaping {
    std::string text;
    Markup markup;
    FontStyle style;
    ShapedText shaped;
  };

  std::shared_ptr<const Shaping> Shape(std::string_view text, const TextSettings& settings);

  std::shared_ptr<const Shaping> m_Latest;
  std::shared_ptr<const Shaping> m_Arranged;
  TextFormat m_Format;
  Rect m_Box;
  TextLayout m_Layout;
  GlyphQuads m_Quads;
};

}  // namespace Runtime
