#include "runtime/text/font.h"

#include "runtime/text/system_fonts.h"

namespace Runtime {

Handle<Font> Font::Default() {
  static Handle<Font> s_Default;
  if (!s_Default) {
    s_Default = Create<Font>(SystemFonts::Preferred());
    s_Default->SetName("Default");
    s_Default->SetSurvivesSceneLoad(true);
  }
  return s_Default;
}

bool Font::HasCharacter(char32_t codePoint, bool searchFallbacks) const {
  return m_Face->HasGlyph(codePoint) || (searchFallbacks && SystemFonts::Covering(codePoint));
}

std::shared_ptr<const FontFace> Font::FaceFor(char32_t codePoint) const {
  const auto fallback = m_Face->HasGlyph(codePoint) ? nullptr : SystemFonts::Covering(codePoint);
  return fallback ? fallback : m_Face;
}

}  // namespace Runtime
