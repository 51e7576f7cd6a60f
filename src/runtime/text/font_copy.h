#pragma once

#include <map>
#include <memory>

#include "runtime/text/font_face.h"

namespace Runtime {

// A font for another thread than the main one: it shapes and draws with faces of its own, reopened from a font's face
// and from the device's fallbacks when first needed, so that nothing done with it touches a face that another thread
// uses. It belongs to one thread at a time.
class FontCopy {
 public:
  // `face` is a font's, which its own thread goes on using.
  explicit FontCopy(std::shared_ptr<const FontFace> face) : m_Source(std::move(face)) {}
  FontCopy(const FontCopy&) = delete;
  FontCopy& operator=(const FontCopy&) = delete;

  // As a font answers them, with faces of its own.
  const std::shared_ptr<const FontFace>& Face();
  std::shared_ptr<const FontFace> FaceFor(char32_t codePoint);

 private:
  const std::shared_ptr<const FontFace>& Own(const std::shared_ptr<const FontFace>& face);

  std::shared_ptr<const FontFace> m_Source;
  std::shared_ptr<const FontFace> m_Face;
  // By the id of the face that each was reopened from.
  std::map<uint32_t, std::shared_ptr<const FontFace>> m_Fallbacks;
};

}  // namespace Runtime
