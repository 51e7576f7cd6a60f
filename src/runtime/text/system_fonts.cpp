#include "runtime/text/system_fonts.h"

#include <fontconfig/fontconfig.h>

#include <mutex>

#include "runtime/core/console.h"
#include "runtime/core/error.h"
#include "runtime/core/scoped.h"
#include "runtime/os/files.h"

namespace Runtime::SystemFonts {
namespace {

// The first has Latin, Chinese and Japanese in one design, and makes a text look the same on every machine.
constexpr const char* kWanted = "WenQuanYi Micro Hei,sans-serif:outline=true:color=false";

// Faces are opened on any thread that first asks for them, one thread at a time.
std::mutex s_Opening;

struct Installed {
  std::shared_ptr<const FontFace> Open() {
    const std::scoped_lock lock(s_Opening);
    if (!std::exchange(tried, true)) Guarded([&] { face = std::make_shared<FontFace>(Path(path), index); });
    return face;
  }

  std::string path;
  int index = 0;
  FcCharSet* characters = nullptr;
  std::shared_ptr<const FontFace> face;
  bool tried = false;
};

std::optional<Installed> Describe(const FcPattern* font) {
  FcChar8* path = nullptr;
  FcCharSet* characters = nullptr;
  FcBool hasOutlines = false;
  int index = 0;
  FcPatternGetString(font, FC_FILE, 0, &path);
  FcPatternGetCharSet(font, FC_CHARSET, 0, &characters);
  FcPatternGetBool(font, FC_OUTLINE, 0, &hasOutlines);
  FcPatternGetInteger(font, FC_INDEX, 0, &index);
  if (!path || !characters || !hasOutlines) return std::nullopt;
  return Installed{reinterpret_cast<const char*>(path), index, FcCharSetCopy(characters)};
}

// Best first, and without those that add no character to the better ones.
struct Catalogue {
  Catalogue() {
    FcConfig* configuration = FcInitLoadConfigAndFonts();
    FcPattern* wanted = FcNameParse(reinterpret_cast<const FcChar8*>(kWanted));
    FcConfigSubstitute(configuration, wanted, FcMatchPattern);
    FcDefaultSubstitute(wanted);
    FcResult result = FcResultNoMatch;
    if (FcFontSet* sorted = FcFontSort(configuration, wanted, true, nullptr, &result)) {
      for (const FcPattern* font : std::span(sorted->fonts, sorted->nfont)) {
        if (auto installed = Describe(font)) fonts.push_back(std::move(*installed));
      }
      FcFontSetDestroy(sorted);
    }
    FcPatternDestroy(wanted);
    if (configuration) FcConfigDestroy(configuration);
  }

  std::vector<Installed> fonts;
};

}  // namespace

std::shared_ptr<const FontFace> Preferred() {
  for (Installed& font : Immortal<Catalogue>().fonts) {
    if (auto face = font.Open()) return face;
  }
  throw Error("No font is installed on this device.");
}

std::shared_ptr<const FontFace> Covering(char32_t codePoint) {
  for (Installed& font : Immortal<Catalogue>().fonts) {
    if (!FcCharSetHasChar(font.characters, codePoint)) continue;
    if (auto face = font.Open()) return face;
  }
  return nullptr;
}

}  // namespace Runtime::SystemFonts
