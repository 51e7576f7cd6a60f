#pragma once

#include <memory>

#include "runtime/text/font_face.h"

// The fonts installed on the device, each opened when it is first needed, for any thread. A face that they answer
// belongs to the main thread: another thread draws with a face reopened from it.
namespace Runtime::SystemFonts {

// The face of a text without a font. Throws when the device has no font at all.
std::shared_ptr<const FontFace> Preferred();

// The best face that has the character, or null.
std::shared_ptr<const FontFace> Covering(char32_t codePoint);

}  // namespace Runtime::SystemFonts
