#pragma once

#include <memory>

#include "runtime/core/object.h"

namespace Runtime {

class FontFace;

// A typeface as an asset (.ttf, .otf, .ttc), for both kinds of label. What it lacks comes from the device's fonts.
class Font final : public Object {
 public:
  explicit Font(std::shared_ptr<const FontFace> face) : m_Face(std::move(face)) {}

  // The font of a label that has none.
  static Handle<Font> Default();

  // Whether the character would show as itself rather than as an empty box.
  bool HasCharacter(char32_t codePoint, bool searchFallbacks = true) const;

  const std::shared_ptr<const FontFace>& Face() const { return m_Face; }
  // The face that draws a character: its own, unless only a fallback has it.
  std::shared_ptr<const FontFace> FaceFor(char32_t codePoint) const;

 private:
  std::shared_ptr<const FontFace> m_Face;
};

}  // namespace Runtime
