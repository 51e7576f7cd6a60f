#pragma once

#include <map>

#include "runtime/core/event.h"
#include "runtime/toolkit/text/label.h"

namespace Runtime {

class Camera;

// The low byte is the horizontal alignment, the high byte the vertical one.
enum class TextAlignment {
  TopLeft = 0x101,
  Top = 0x102,
  TopRight = 0x104,
  TopJustified = 0x108,
  Left = 0x201,
  Center = 0x202,
  Right = 0x204,
  Justified = 0x208,
  BottomLeft = 0x401,
  Bottom = 0x402,
  BottomRight = 0x404,
  BottomJustified = 0x408,
};

// The full label: every tag, links, an outline, automatic sizing, and a layout that can be asked about and recoloured.
class TextMesh final : public Label {
 public:
  // A character outside the tags, or a space tag. In the label's local space.
  struct CharacterInfo : TextLayout::Character {
    float top = 0;  // of its quad; both are the baseline when it is not visible
    float bottom = 0;
    int vertexIndex = -1;  // the first of its four
  };

  // Raised after any label of this kind has laid its text out anew.
  static Event<Handle<TextMesh>>& OnTextChanged();

  // Under automatic sizing, the size that the last layout chose.
  float FontSize() const;
  void SetFontSize(float size) { Change(m_FontSize, size); }
  TextAlignment Alignment() const { return m_Alignment; }
  void SetAlignment(TextAlignment alignment) { Change(m_Alignment, alignment); }
  bool WordWrapping() const { return m_WordWrapping; }
  void SetWordWrapping(bool wraps) { Change(m_WordWrapping, wraps); }
  // How much of a justified line's slack goes between characters rather than words, from 0 to 1.
  float WordWrappingRatio() const { return m_WordWrappingRatio; }
  void SetWordWrappingRatio(float ratio) { Change(m_WordWrappingRatio, ratio); }
  TextOverflow OverflowMode() const { return m_OverflowMode; }
  void SetOverflowMode(TextOverflow mode) { Change(m_OverflowMode, mode); }

  // Added, in hundredths of the font size.
  float LineSpacing() const { return m_LineSpacing; }
  void SetLineSpacing(float spacing) { Change(m_LineSpacing, spacing); }
  float CharacterSpacing() const { return m_CharacterSpacing; }
  void SetCharacterSpacing(float spacing) { Change(m_CharacterSpacing, spacing); }
  float WordSpacing() const { return m_WordSpacing; }
  void SetWordSpacing(float spacing) { Change(m_WordSpacing, spacing); }

  bool AutoSize() const { return m_AutoSize; }
  void SetAutoSize(bool automatic) { Change(m_AutoSize, automatic); }
  float FontSizeMin() const { return m_FontSizeMin; }
  void SetFontSizeMin(float size) { Change(m_FontSizeMin, size); }
  float FontSizeMax() const { return m_FontSizeMax; }
  void SetFontSizeMax(float size) { Change(m_FontSizeMax, size); }
  // What automatic sizing may do before it gives up size: narrow the characters by up to this percentage, and lower
  // the line spacing by up to this (a negative number).
  float CharacterWidthAdjustment() const { return m_CharacterWidthAdjustment; }
  void SetCharacterWidthAdjustment(float percent) { Change(m_CharacterWidthAdjustment, percent); }
  float LineSpacingAdjustment() const { return m_LineSpacingAdjustment; }
  void SetLineSpacingAdjustment(float spacing) { Change(m_LineSpacingAdjustment, spacing); }

  // From 0 to 1, which is a quarter of the font size.
  float OutlineWidth() const { return m_OutlineWidth; }
  void SetOutlineWidth(float width) { Change(m_OutlineWidth, Maths::Clamp01(width)); }
  Color OutlineColor() const { return m_OutlineColor; }
  void SetOutlineColor(Color color) { Change(m_OutlineColor, Color(Color32(color))); }

  // Lays the text out now, active or not, rather than before the next draw. Cheap when nothing has changed.
  void ForceMeshUpdate();
  // These are about the last layout, and throw for an index outside it.
  int CharacterCount() const;
  CharacterInfo GetCharacterInfo(int index) const;
  int LineCount() const;
  float LineBaseline(int line) const;

  // Only the first `count` characters show, the rest keep their places. Changing it only recolours the mesh: the
  // hidden characters are there, transparent. Negative: all of them.
  int RevealedCharacters() const { return m_RevealedCharacters; }
  void SetRevealedCharacters(int count);

  // A colour set here shows from the next draw until the text is laid out anew. It fades the outline too.
  Color32 VertexColor(int vertex) const;
  void SetVertexColor(int vertex, Color32 color);

  // The index of the link at that place, or -1. An overlay canvas has no camera.
  int FindLinkAt(Vector2 screenPoint, Handle<Camera> camera);
  const std::string& LinkId(int link) const;

 protected:
  void Configure(TextSettings& settings) const override;
  void OnPopulateMesh(Geometry& mesh) override;

 private:
  static size_t RevealedVertices(const GlyphQuads& quads, int characters);
  bool RevealInPlace(int before);
  bool Arrange(const TextSettings& settings);

  // What the quads were last painted with, and in which state of the glyph atlas.
  struct Painted {
    TextPaint paint;
    uint64_t atlasClearings = 0;

    bool operator==(const Painted&) const = default;
  };

  REFLECTED(TextMesh);

  float m_FontSize = 36;
  TextAlignment m_Alignment = TextAlignment::TopLeft;
  bool m_WordWrapping = true;
  float m_WordWrappingRatio = 0.4f;
  TextOverflow m_OverflowMode = TextOverflow::Overflow;
  float m_LineSpacing = 0;
  float m_CharacterSpacing = 0;
  float m_WordSpacing = 0;
  bool m_AutoSize = false;
  float m_FontSizeMin = 18;
  float m_FontSizeMax = 72;
  float m_CharacterWidthAdjustment = 0;
  float m_LineSpacingAdjustment = 0;
  float m_OutlineWidth = 0;
  Color m_OutlineColor = Color::Black();
  std::map<int, Color32> m_VertexColors;
  int m_RevealedCharacters = -1;
  std::optional<Painted> m_Painted;
};

}  // namespace Runtime
