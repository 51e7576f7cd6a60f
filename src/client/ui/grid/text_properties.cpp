/*
 * Keeps one set of text settings and spreads each change over a group of grid cells. A setter
 * compares, stores, and hands a small writer to ApplyProperty, which works out the group's bounds
 * anew from the grid and visits the cells. Recomputing them on each change means that rows or
 * columns added since then are included. CopyAllValues goes the other way: it writes the whole set
 * onto a single cell, without looking at the bounds.
 */
#include "client/ui/grid/text_properties.h"

#include "client/ui/grid/ui_grid.h"
#include "runtime/core/maths/scalar.h"
#include "runtime/reflect/reflect.h"
#include "runtime/scene/game_object.h"
#include "runtime/text/font.h"

namespace Engine {

using namespace Runtime;

// The bounds are half open, with x for columns and y for rows. A grid of 4 columns and 6 rows with
// a header gives (0, 0) to (4, 1) for the header and (0, 1) to (4, 6) for the body, which is 20
// cells.
void TextProperties::UpdateMinMaxValues(const UIGrid& grid) {
  const int columns = grid.Columns();
  const int rows = grid.Rows();
  const bool header = grid.Header();
  switch (m_SelectionMethod) {
    case GroupSelectionMethod::Header:
      m_Min = {0, 0};
      // Without a header the maximum equals the minimum, so the group is empty and the loops of
      // ApplyProperty do nothing.
      m_Max = header ? Vector2Int{columns, 1} : Vector2Int{0, 0};
      break;
    case GroupSelectionMethod::Body:
      m_Min = {0, header ? 1 : 0};
      m_Max = {columns, rows};
      break;
    case GroupSelectionMethod::All:
      m_Min = {0, 0};
      m_Max = {columns, rows};
      break;
    // The corners are taken as they were saved. They may reach past the grid, since ApplyProperty
    // skips cells that it cannot get.
    case GroupSelectionMethod::MinMax:
      break;
  }
}

// The positions that the grid does not have, or whose cell is empty, are skipped.
template <class Write, class Extra>
void TextProperties::ApplyProperty(Write write, Extra extra) {
  // Looked up on each call. Without a grid on the same object the new value is just stored by the
  // setter.
  const auto grid = GetGameObject()->GetComponent<UIGrid>();
  if (!grid) return;
  UpdateMinMaxValues(*grid);
  for (int x = m_Min.x; x < m_Max.x; ++x) {
    for (int y = m_Min.y; y < m_Max.y; ++y) {
      // GetCell takes the row first, so y comes before x.
      const auto text = grid->GetCell(y, x);
      if (!text) continue;
      write(*text);
      extra(*text);
    }
  }
}

void TextProperties::SetFontAsset(Handle<Font> font) {
  if (font == m_FontAsset) return;
  // The first font is only kept.
  const bool first = !m_FontAsset;
  m_FontAsset = font;
  // `first` had to be read before the assignment above, which overwrites the handle it tests.
  if (!first) ApplyProperty([&](TextMesh& text) { text.SetFont(font); });
}

void TextProperties::SetFontStyle(int style) {
  if (style == m_FontStyle) return;
  m_FontStyle = style;
  ApplyProperty([&](TextMesh& text) { text.SetFontStyle(static_cast<Runtime::FontStyle>(style)); });
}

void TextProperties::SetFontSize(float size) {
  // A nearly equal size counts as unchanged, so rounding noise does not rewrite every cell.
  if (Maths::Approximately(size, m_FontSize)) return;
  m_FontSize = size;
  ApplyProperty([&](TextMesh& text) { text.SetFontSize(size); });
}

// A cell that sizes itself tells its size; one that stops also tells its limits.
void TextProperties::SetAutoSize(bool automatic) {
  if (automatic == m_AutoSize) return;
  m_AutoSize = automatic;
  // The second function runs on each cell right after the first, so it reads values that already
  // reflect the new mode.
  ApplyProperty([&](TextMesh& text) { text.SetAutoSize(automatic); },
                [&](TextMesh& text) {
                  // Each visited cell overwrites what the one before it told, so the values kept
                  // are those of the last cell: the last row of the last column in the group. With
                  // no cells the old values stay.
                  m_FontSize = text.FontSize();
                  if (automatic) return;
                  m_FontSizeMin = text.FontSizeMin();
                  m_FontSizeMax = text.FontSizeMax();
                  m_CharacterWidthAdjustment = text.CharacterWidthAdjustment();
                  m_LineSpacingAdjustment = text.LineSpacingAdjustment();
                });
}

void TextProperties::SetFontSizeMin(float size) {
  if (size == m_FontSizeMin) return;
  m_FontSizeMin = size;
  ApplyProperty([&](TextMesh& text) { text.SetFontSizeMin(size); });
}

void TextProperties::SetFontSizeMax(float size) {
  if (Maths::Approximately(size, m_FontSizeMax)) return;
  m_FontSizeMax = size;
  ApplyProperty([&](TextMesh& text) { text.SetFontSizeMax(size); });
}

void TextProperties::SetCharacterWidthAdjustment(float adjustment) {
  if (Maths::Approximately(adjustment, m_CharacterWidthAdjustment)) return;
  m_CharacterWidthAdjustment = adjustment;
  ApplyProperty([&](TextMesh& text) { text.SetCharacterWidthAdjustment(adjustment); });
}

void TextProperties::SetLineSpacingAdjustment(float adjustment) {
  if (Maths::Approximately(adjustment, m_LineSpacingAdjustment)) return;
  m_LineSpacingAdjustment = adjustment;
  ApplyProperty([&](TextMesh& text) { text.SetLineSpacingAdjustment(adjustment); });
}

void TextProperties::SetVertexColor(Color color) {
  // Shares the grid's colour tolerance, so both agree on what counts as a change.
  if (UIGrid::SameColor(color, m_VertexColor)) return;
  m_VertexColor = color;
  ApplyProperty([&](TextMesh& text) { text.SetColor(color); });
}

void TextProperties::SetAlignment(TextAlignment alignment) {
  if (alignment == m_Alignment) return;
  m_Alignment = alignment;
  ApplyProperty([&](TextMesh& text) { text.SetAlignment(alignment); });
}

void TextProperties::SetWrapMixWC(float ratio) {
  if (Maths::Approximately(ratio, m_WrapMixWC)) return;
  m_WrapMixWC = ratio;
  ApplyProperty([&](TextMesh& text) { text.SetWordWrappingRatio(ratio); });
}

// Writes unconditionally, unlike the setters, because a newly made cell has none of these values
// yet. UIGrid calls it while it builds a cell.
void TextProperties::CopyAllValues(TextMesh& text) const {
  text.SetFont(m_FontAsset);
  text.SetFontStyle(static_cast<Runtime::FontStyle>(m_FontStyle));
  text.SetFontSize(m_FontSize);
  text.SetAutoSize(m_AutoSize);
  // The limits and adjustments matter only to a text that sizes itself. They start at 0 here, so a
  // fixed-size cell is spared them.
  if (m_AutoSize) {
    text.SetFontSizeMin(m_FontSizeMin);
    text.SetFontSizeMax(m_FontSizeMax);
    text.SetCharacterWidthAdjustment(m_CharacterWidthAdjustment);
    text.SetLineSpacingAdjustment(m_LineSpacingAdjustment);
  }
  text.SetColor(m_VertexColor);
  text.SetAlignment(m_Alignment);
  text.SetWordWrappingRatio(m_WrapMixWC);
}

REFLECT_ENUM(GroupSelectionMethod, Header, Body, All, MinMax)

REFLECT(TextProperties, type) {
  using Self = TextProperties;
  // The saved fields include the corners, which carry a MinMax group across loading. The
  // properties further down go through the setters, so a script's change reaches the cells.
  type.Saved("m_SelectionMethod", &Self::m_SelectionMethod);
  type.Saved("m_Min", &Self::m_Min);
  type.Saved("m_Max", &Self::m_Max);
  type.Saved("m_FontAsset", &Self::m_FontAsset);
  type.Saved("m_FontStyle", &Self::m_FontStyle);
  type.Saved("m_FontSize", &Self::m_FontSize);
  type.Saved("m_AutoSize", &Self::m_AutoSize);
  type.Saved("m_FontSizeMin", &Self::m_FontSizeMin);
  type.Saved("m_FontSizeMax", &Self::m_FontSizeMax);
  type.Saved("m_CharacterWidthAdjustment", &Self::m_CharacterWidthAdjustment);
  type.Saved("m_LineSpacingAdjustment", &Self::m_LineSpacingAdjustment);
  type.Saved("m_VertexColor", &Self::m_VertexColor);
  type.Saved("m_Alignment", &Self::m_Alignment);
  type.Saved("m_WrapMixWC", &Self::m_WrapMixWC);
  type.Property("FontAsset", &Self::FontAsset, &Self::SetFontAsset);
  type.Property("FontStyle", &Self::FontStyle, &Self::SetFontStyle);
  type.Property("FontSize", &Self::FontSize, &Self::SetFontSize);
  type.Property("AutoSize", &Self::AutoSize, &Self::SetAutoSize);
  type.Property("FontSizeMin", &Self::FontSizeMin, &Self::SetFontSizeMin);
  type.Property("FontSizeMax", &Self::FontSizeMax, &Self::SetFontSizeMax);
  type.Property("CharacterWidthAdjustment", &Self::CharacterWidthAdjustment, &Self::SetCharacterWidthAdjustment);
  type.Property("LineSpacingAdjustment", &Self::LineSpacingAdjustment, &Self::SetLineSpacingAdjustment);
  type.Property("VertexColor", &Self::VertexColor, &Self::SetVertexColor);
  type.Property("Alignment", &Self::Alignment, &Self::SetAlignment);
  type.Property("WrapMixWC", &Self::WrapMixWC, &Self::SetWrapMixWC);
}

}  // namespace Engine
