/*
 * Keeps the results of shaping, layout and painting apart, so that a change repeats no more than
 * it must. Shape hands back a remembered shaping when its input is the same, and Arrange compares
 * that pointer, the format and the box to decide about the layout. Paint then fills the quads from
 * what Arrange left behind.
 */
#include "runtime/text/text_generator.h"

#include "runtime/core/scoped.h"
#include "runtime/text/font.h"

namespace Runtime {

void TextGenerator::Populate(std::string_view text, const TextSettings& settings) {
  Arrange(text, settings);
  Paint(settings.paint);
}

bool TextGenerator::Arrange(std::string_view text, const TextSettings& settings) {
  auto shaping = Shape(text, settings);
  // Comparing pointers is enough, because Shape returns the same object for the same input. The
  // paint is not compared, so a new colour alone does not cause a new layout.
  if (shaping == m_Arranged && settings.format == m_Format && settings.box == m_Box) return false;
  m_Layout = TextLayout::Arrange(shaping->shaped, settings.format, settings.box);
  m_Arranged = std::move(shaping);
  m_Format = settings.format;
  m_Box = settings.box;
  // The quads belong to the old layout. Until Paint runs, -1 tells VertexAtSource that a character
  // has no vertices.
  m_Quads.Clear();
  m_Quads.firstVertex.assign(m_Layout.characters.size(), -1);
  return true;
}

void TextGenerator::Paint(const TextPaint& paint) {
  if (m_Arranged) m_Quads.Rebuild(m_Arranged->shaped, m_Layout, paint);
}

float TextGenerator::PreferredWidth(std::string_view text, const TextSettings& settings) {
  // The shaping stays in m_Latest, so an Arrange of the same text that follows need not shape
  // again.
  return TextLayout::Measure(Shape(text, settings)->shaped, settings.format).x;
}

float TextGenerator::PreferredHeight(std::string_view text, const TextSettings& settings) {
  // A box that has no width yet would put each character on a line of its own.
  const float width = settings.box.width > 0 ? settings.box.width : TextLayout::kUnlimited;
  return TextLayout::Measure(Shape(text, settings)->shaped, settings.format, width).y;
}

const StyledText& TextGenerator::GetStyledText() const {
  return m_Arranged ? m_Arranged->shaped.text : Immortal<StyledText>();
}

std::optional<size_t> TextGenerator::CharacterAtSource(size_t offset) const {
  const auto source = [](const TextLayout::Character& character) { return static_cast<size_t>(character.source); };
  // The parser reads from front to back, so the offsets rise and can be searched by halves. With
  // "<b>a" and basic markup, offset 3 finds character 0 and offset 0 finds nothing.
  const auto found = std::ranges::lower_bound(m_Layout.characters, offset, {}, source);
  if (found == m_Layout.characters.end() || source(*found) != offset) return std::nullopt;
  return found - m_Layout.characters.begin();
}

std::optional<size_t> TextGenerator::VertexAtSource(size_t offset) const {
  const auto character = CharacterAtSource(offset);
  if (!character || m_Quads.firstVertex[*character] < 0) return std::nullopt;
  return m_Quads.firstVertex[*character];
}

std::shared_ptr<const TextGenerator::Shaping> TextGenerator::Shape(std::string_view text,
                                                                   const TextSettings& settings) {
  const Font& font = settings.font ? *settings.font : *Font::Default();
  // Two are remembered so that measuring another text does not push out the one on display. The
  // font is compared by its face.
  for (const auto& known : {m_Arranged, m_Latest}) {
    if (known && known->text == text && known->markup == settings.markup && known->style == settings.style &&
        known->shaped.faces.front() == font.Face()) {
      return known;
    }
  }
  ShapedText shaped = ShapedText::Shape(StyledText::Parse(text, settings.markup, settings.style), font);
  return m_Latest =
             std::make_shared<Shaping>(Shaping{std::string(text), settings.markup, settings.style, std::move(shaped)});
}

}  // namespace Runtime
