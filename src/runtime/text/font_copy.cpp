/*
 * Opens a thread's own faces on first request and keeps them, so that repeated requests give the
 * same pointer, by which shaping tells faces apart.
 */
#include "runtime/text/font_copy.h"

#include "runtime/text/system_fonts.h"

namespace Runtime {

const std::shared_ptr<const FontFace>& FontCopy::Face() {
  if (!m_Face) m_Face = m_Source->Reopen();
  return m_Face;
}

std::shared_ptr<const FontFace> FontCopy::FaceFor(char32_t codePoint) {
  const auto& face = Face();
  if (face->HasGlyph(codePoint)) return face;
  const auto fallback = SystemFonts::Covering(codePoint);
  // When the fallback is the source itself, the copy's own face already stands for it.
  return fallback && fallback != m_Source ? Own(fallback) : face;
}

const std::shared_ptr<const FontFace>& FontCopy::Own(const std::shared_ptr<const FontFace>& face) {
  auto& own = m_Fallbacks[face->Id()];
  if (!own) own = face->Reopen();
  return own;
}

}  // namespace Runtime
