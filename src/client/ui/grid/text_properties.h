#pragma once

#include "runtime/core/maths/color.h"
#include "runtime/core/maths/vector.h"
#include "runtime/scene/behaviour.h"
#include "runtime/text/styled_text.h"
#include "runtime/toolkit/text/text_mesh.h"

namespace Runtime {
class Font;
}

namespace Engine {

class UIGrid;

// Which cells of a grid a set of text settings is for.
enum class GroupSelectionMethod { Header, Body, All, MinMax };

// One set of text settings for a group of the cells of the grid beside it. Every change reaches all cells of the
// group at once, and the grid copies the set onto each cell that it makes. A grid carries two: the body's first, then
// the header's.
class TextProperties final : public Runtime::Behaviour {
 public:
  GroupSelectionMethod SelectionMethod() const { return m_SelectionMethod; }
  void SetSelectionMethod(GroupSelectionMethod method) { m_SelectionMethod = method; }
  Runtime::Vector2Int Min() const { return m_Min; }
  Runtime::Vector2Int Max() const { return m_Max; }

  Runtime::Handle<Runtime::Font> FontAsset() const { return m_FontAsset; }
  void SetFontAsset(Runtime::Handle<Runtime::Font> font);
  int FontStyle() const { return m_FontStyle; }
  void SetFontStyle(int style);
  float FontSize() const { return m_FontSize; }
  void SetFontSize(float size);
  bool AutoSize() const { return m_AutoSize; }
  void SetAutoSize(bool automatic);
  float FontSizeMin() const { return m_FontSizeMin; }
  void SetFontSizeMin(float size);
  float FontSizeMax() const { return m_FontSizeMax; }
  void SetFontSizeMax(float size);
  float CharacterWidthAdjustment() const { return m_CharacterWidthAdjustment; }
  void SetCharacterWidthAdjustment(float adjustment);
  float LineSpacingAdjustment() const { return m_LineSpacingAdjustment; }
  void SetLineSpacingAdjustment(float adjustment);
  Runtime::Color VertexColor() const { return m_VertexColor; }
  void SetVertexColor(Runtime::Color color);
  Runtime::TextAlignment Alignment() const { return m_Alignment; }
  void SetAlignment(Runtime::TextAlignment alignment);
  float WrapMixWC() const { return m_WrapMixWC; }
  void SetWrapMixWC(float ratio);

  // From the grid's size and header, unless the group is given by its corners.
  void UpdateMinMaxValues(const UIGrid& grid);
  void CopyAllValues(Runtime::TextMesh& text) const;

 private:
  REFLECTED(TextProperties);

  // Writes one setting to every cell of the group, and then runs `extra` on the cell.
  template <class Write, class Extra>
  void ApplyProperty(Write write, Extra extra);
  template <class Write>
  void ApplyProperty(Write write) {
    ApplyProperty(write, [](Runtime::TextMesh&) {});
  }

  GroupSelectionMethod m_SelectionMethod = GroupSelectionMethod::All;
  Runtime::Vector2Int m_Min;
  Runtime::Vector2Int m_Max;
  Runtime::Handle<Runtime::Font> m_FontAsset;
  int m_FontStyle = 0;
  float m_FontSize = 15;
  bool m_AutoSize = false;
  float m_FontSizeMin = 0;
  float m_FontSizeMax = 0;
  float m_CharacterWidthAdjustment = 0;
  float m_LineSpacingAdjustment = 0;
  Runtime::Color m_VertexColor = Runtime::Color::Black();
  Runtime::TextAlignment m_Alignment = Runtime::TextAlignment::Center;
  float m_WrapMixWC = 0.4f;
};

}  // namespace Engine
