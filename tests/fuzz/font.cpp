#include "runtime/text/font.h"

#include "runtime/text/shaped_text.h"
#include "tests/fuzz/support/fuzz_app.h"

using namespace Runtime;

// A font from a bundle: opened, a text of three scripts shaped with it, and each of its glyphs drawn in two looks.
extern "C" int LLVMFuzzerTestOneInput(const char* data, size_t size) {
  Fuzzing::LoadAsset("Assets/Main/fuzz.ttf", {data, size}, {}, [](const std::vector<Handle<Object>>& objects) {
    const Handle<Font> font = objects.front().As<Font>();
    Fuzzing::Require(bool(font));
    const ShapedText shaped = ShapedText::Shape(StyledText::Parse("Zuvi fi 旅 たび", Markup::Full), *font);
    for (const ShapedText::Character& character : shaped.characters) {
      for (uint32_t glyph = character.firstGlyph; glyph < character.firstGlyph + character.glyphCount; ++glyph) {
        character.face->Draw({.glyph = shaped.glyphs[glyph].index, .size = 64});
        character.face->Draw(
            {.glyph = shaped.glyphs[glyph].index, .size = 48, .outline = 4, .bold = true, .italic = true});
      }
    }
  });
  return 0;
}
