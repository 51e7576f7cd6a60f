#pragma once

#include "runtime/toolkit/text/label.h"

namespace Runtime {

// The basic label. Its mesh is one quad for each visible glyph and nothing else, which is what mesh effects and
// subclasses count on. A subclass that shows another text than its own populates Generator() with that.
class Text : public Label {
 public:
  int FontSize() const { return m_FontSize; }
  void SetFontSize(int size) { Change(m_FontSize, size); }
  TextAnchor Alignment() const { return m_Alignment; }
  void SetAlignment(TextAnchor alignment) { Change(m_Alignment, alignment); }
  // A factor of the font's line height.
  float LineSpacing() const { return m_LineSpacing; }
  void SetLineSpacing(float spacing) { Change(m_LineSpacing, spacing); }
  // Otherwise lines wrap, and those below the rectangle are left out.
  bool OverflowsHorizontally() const { return m_HorizontalOverflow; }
  void SetOverflowsHorizontally(bool overflows) { Change(m_HorizontalOverflow, overflows); }
  bool OverflowsVertically() const { return m_VerticalOverflow; }
  void SetOverflowsVertically(bool overflows) { Change(m_VerticalOverflow, overflows); }

 protected:
  void Configure(TextSettings& settings) const override;
  void OnPopulateMesh(Geometry& mesh) override;

 private:
  REFLECTED(Text);

  int m_FontSize = 14;
  TextAnchor m_Alignment = TextAnchor::UpperLeft;
  float m_LineSpacing = 1;
  bool m_HorizontalOverflow = false;
  bool m_VerticalOverflow = false;
};

}  // namespace Runtime
