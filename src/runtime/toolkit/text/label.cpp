/*
 * Gives both kinds of label their settings, their preferred sizes and their tie to the shared
 * glyph atlas. GenerationSettings gathers the font, the rectangle, the colour and the canvas
 * scale, then lets the subclass complete them, and measuring uses the same settings. Enabled
 * labels are kept in a set, so that a clearing of the atlas can have their meshes built again.
 */
#include "runtime/toolkit/text/label.h"

#include <set>

#include "runtime/core/scoped.h"
#include "runtime/reflect/reflect.h"
#include "runtime/render/texture.h"
#include "runtime/text/font.h"
#include "runtime/text/glyph_atlas.h"
#include "runtime/toolkit/canvas/canvas.h"
#include "runtime/toolkit/canvas/rect_utility.h"

namespace Runtime {
namespace {

// The enabled labels, whose meshes point into the glyph atlas.
struct ShownLabels : std::set<Handle<Label>> {
  // Runs once, when the set is first used, so there is one subscription for all labels and not one
  // for each.
  ShownLabels() {
    GlyphAtlas::Shared().OnCleared().Add([] {
      for (const Handle<Label>& label : Immortal<ShownLabels>()) label->SetVerticesDirty();
    });
  }
};

}  // namespace

Handle<Font> Label::GetFont() const { return m_Font ? m_Font : Font::Default(); }

float Label::PreferredWidthOf(std::string_view text) { return m_Generator.PreferredWidth(text, GenerationSettings()); }

float Label::PreferredHeightOf(std::string_view text) {
  return m_Generator.PreferredHeight(text, GenerationSettings());
}

TextSettings Label::GenerationSettings() const {
  const Handle<Canvas> canvas = GetCanvas();
  TextSettings settings{.font = m_Font, .style = m_FontStyle, .box = GetRect()};
  settings.paint.color = GetColor();
  // Without a canvas the paint keeps its default scale and origin.
  if (canvas) {
    settings.paint.pixelsPerUnit = canvas->ScaleFactor();
    settings.paint.originOnScreen = RectUtility::WorldToScreenPoint(canvas->EventCamera(), GetTransform()->Position());
  }
  // Comes last, so a subclass sees the common settings and has the final word on them.
  Configure(settings);
  return settings;
}

uint64_t Label::SourceVersion() const { return GlyphAtlas::Shared().Clearings(); }

Handle<Texture> Label::MainTexture() const { return GlyphAtlas::Shared().GetTexture(); }

LayoutSize Label::SizeAlong(int axis) {
  // A minimum of 0 lets a layout make the label smaller than its text.
  return {.min = 0, .preferred = axis == 0 ? PreferredWidth() : PreferredHeight()};
}

void Label::OnEnable() {
  Graphic::OnEnable();
  Immortal<ShownLabels>().insert(this);
}

void Label::OnDisable() {
  // Leaves the set before the base class disables the graphic, so a clearing no longer reaches
  // this label.
  Immortal<ShownLabels>().erase(this);
  Graphic::OnDisable();
}

REFLECT_OPEN_ENUM(FontStyle, Normal, Bold, Italic, BoldAndItalic, Underline)

REFLECT(Label, type) {
  type.Saved("m_Text", &Label::m_Text);
  type.Saved("m_Font", &Label::m_Font);
  type.Saved("m_FontStyle", &Label::m_FontStyle);
  type.Saved("m_RichText", &Label::m_RichText);
  type.Property("Text", &Label::GetText, &Label::SetText);
  type.Property("Font", &Label::GetFont, &Label::SetFont);
  type.Property("FontStyle", &Label::GetFontStyle, &Label::SetFontStyle);
  type.Property("SupportsRichText", &Label::SupportsRichText, &Label::SetSupportsRichText);
  type.Property("PreferredWidth", &Label::PreferredWidth);
  type.Property("PreferredHeight", &Label::PreferredHeight);
  type.Method("PreferredWidthOf", &Label::PreferredWidthOf);
  type.Method("PreferredHeightOf", &Label::PreferredHeightOf);
}

}  // namespace Runtime
