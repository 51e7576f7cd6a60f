/*
 * Fills in the settings that the label's text is laid out with, then has the generator build the
 * quads from them and appends those to the mesh.
 */
#include "runtime/toolkit/text/text.h"

#include "runtime/reflect/reflect.h"

namespace Runtime {

void Text::Configure(TextSettings& settings) const {
  settings.markup = SupportsRichText() ? Markup::Basic : Markup::None;
  // Masking keeps the bold and italic bits of the incoming style and drops any other bit it
  // carries.
  settings.style =
      static_cast<FontStyle>(static_cast<int>(settings.style) & static_cast<int>(FontStyle::BoldAndItalic));
  // The overflow flags are turned round here: with both at false, lines wrap and the overflow mode
  // is Truncate. Setting m_HorizontalOverflow to true makes wraps false.
  settings.format = {.fontSize = static_cast<float>(m_FontSize),
                     .alignment = AnchorPoint(m_Alignment),
                     .wraps = !m_HorizontalOverflow,
                     .overflow = m_VerticalOverflow ? TextOverflow::Overflow : TextOverflow::Truncate,
                     .cutsWideLines = false,
                     .lineScale = m_LineSpacing};
}

void Text::OnPopulateMesh(Geometry& mesh) {
  Generator().Populate(GetText(), GenerationSettings());
  Generator().Quads().AppendTo(mesh);
}

REFLECT(Text, type) {
  type.Saved("m_FontSize", &Text::m_FontSize);
  type.Saved("m_Alignment", &Text::m_Alignment);
  type.Saved("m_LineSpacing", &Text::m_LineSpacing);
  type.Saved("m_HorizontalOverflow", &Text::m_HorizontalOverflow);
  type.Saved("m_VerticalOverflow", &Text::m_VerticalOverflow);
  type.Property("FontSize", &Text::FontSize, &Text::SetFontSize);
  type.Property("Alignment", &Text::Alignment, &Text::SetAlignment);
  type.Property("LineSpacing", &Text::LineSpacing, &Text::SetLineSpacing);
  type.Property("OverflowsHorizontally", &Text::OverflowsHorizontally, &Text::SetOverflowsHorizontally);
  type.Property("OverflowsVertically", &Text::OverflowsVertically, &Text::SetOverflowsVertically);
}

}  // namespace Runtime
