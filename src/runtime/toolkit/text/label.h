#pragma once

#include <string>

#include "runtime/text/text_generator.h"
#include "runtime/toolkit/graphics/graphic.h"
#include "runtime/toolkit/layout/layout.h"

namespace Runtime {

// What the two kinds of label share: a graphic that shows a text in its rectangle, and tells layout how much room the
// text wants. Its glyphs are drawn anew when the canvas scale changes, and its lines stay as they are.
class Label : public Graphic, public ILayoutElement {
 public:
  const std::string& GetText() const { return m_Text; }
  void SetText(std::string text) { Change(m_Text, std::move(text)); }
  // The default font when it has none of its own.
  Handle<Font> GetFont() const;
  void SetFont(Handle<Font> font) { Change(m_Font, font); }
  FontStyle GetFontStyle() const { return m_FontStyle; }
  void SetFontStyle(FontStyle style) { Change(m_FontStyle, style); }
  bool SupportsRichText() const { return m_RichText; }
  void SetSupportsRichText(bool supports) { Change(m_RichText, supports); }

  float PreferredWidth() { return PreferredWidthOf(m_Text); }
  float PreferredHeight() { return PreferredHeightOf(m_Text); }
  // Of any text with this label's settings: unwrapped, and wrapped to this label's width.
  float PreferredWidthOf(std::string_view text);
  float PreferredHeightOf(std::string_view text);

  // Holds the last mesh that was built, in the label's local space.
  TextGenerator& Generator() { return m_Generator; }
  const TextGenerator& Generator() const { return m_Generator; }
  TextSettings GenerationSettings() const;

  Handle<Texture> MainTexture() const override;
  LayoutSize SizeAlong(int axis) override;

 protected:
  // Fills in the markup, the format and the outline.
  virtual void Configure(TextSettings& settings) const = 0;

  template <class T>
  void Change(T& setting, T value) {
    if (!Assign(setting, std::move(value))) return;
    SetVerticesDirty();
    SetLayoutDirty();
  }

  // The glyph atlas's clearings, each of which leaves the quads made before it pointing at other glyphs.
  uint64_t SourceVersion() const override;

  // A subclass that overrides one of these calls it.
  void OnEnable() override;
  void OnDisable() override;

 private:
  REFLECTED(Label);

  std::string m_Text;
  Handle<Font> m_Font;
  FontStyle m_FontStyle = FontStyle::Normal;
  bool m_RichText = true;
  TextGenerator m_Generator;
};

}  // namespace Runtime
