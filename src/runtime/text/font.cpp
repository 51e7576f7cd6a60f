/*
 * Turns font files into Font assets and finds a face for a character: the font's own where it has
 * the glyph, otherwise one from the system's fonts.
 */
#include "runtime/text/font.h"

#include "runtime/assets/asset_kind.h"
#include "runtime/reflect/reflect.h"
#include "runtime/text/font_face.h"
#include "runtime/text/system_fonts.h"

namespace Runtime {
namespace {

DecodedAsset DecodeFont(AssetFile file) {
  constexpr size_t kLargestFont = 128 << 20;
  if (file.bytes.size() > kLargestFont) throw Error("{}: too large for a font", file.path);
  // The capture builds the face during decoding, which leaves finish only the object to create.
  return {.finish = [face = std::make_shared<const FontFace>(std::move(file.bytes), 0, file.path)](AssetResolver&) {
    return std::vector<Handle<Object>>{Create<Font>(face)};
  }};
}

const AssetKind kFonts({".ttf", ".otf", ".ttc"}, &DecodeFont);

}  // namespace

Handle<Font> Font::Default() {
  static Handle<Font> s_Default;
  // Tested on each call, so a default that has been destroyed is made anew.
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
  // Where no system font covers the character either, the answer is the font's own face rather
  // than null.
  const auto fallback = m_Face->HasGlyph(codePoint) ? nullptr : SystemFonts::Covering(codePoint);
  return fallback ? fallback : m_Face;
}

REFLECT(Font, type) { type.StaticProperty("Default", &Font::Default); }

}  // namespace Runtime
