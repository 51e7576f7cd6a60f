#include "runtime/text/font_face.h"

#include <gmock/gmock.h>

#include "runtime/core/error.h"
#include "tests/support/temp_folder.h"

namespace Runtime {
namespace {

using testing::HasSubstr;

// A small font whose capitals are squares. Its outlines lie in the middle of the file, the tables read when it is
// opened after them.
const Bytes kSquares = ReadFile(ZUVI_SOURCE_DIR "/tests/fuzz/corpus/font/squares.ttf");
constexpr size_t kOutlinesStart = 0xc0;
constexpr uint32_t kGlyphs = 3;

// Each image as its width and its rows.
using Images = std::vector<std::pair<int, std::vector<uint8_t>>>;

Images DrawAll(const FontFace& face) {
  Images images;
  for (uint32_t glyph = 0; glyph < kGlyphs; ++glyph) {
    for (const GlyphLook& look :
         {GlyphLook{.glyph = glyph, .size = 40}, GlyphLook{.glyph = glyph, .size = 64, .outline = 4, .bold = true}}) {
      const Bitmap coverage = face.Draw(look).coverage;
      images.emplace_back(coverage.Width(), std::vector<uint8_t>(coverage.Data().begin(), coverage.Data().end()));
    }
  }
  return images;
}

bool AllBlank(const Images& images) {
  return std::ranges::all_of(images, [](const auto& image) { return image.second.empty(); });
}

TEST(FontFaceTest, AFontFileDrawsAsItsBytesDoInMemoryAndSoDoesAFaceReopenedFromIt) {
  const Testing::TempFolder folder;
  folder.Write("squares.ttf", kSquares);
  const FontFace file(folder / "squares.ttf", 0);
  const FontFace memory(kSquares, 0, "squares");

  const Images drawn = DrawAll(memory);
  EXPECT_FALSE(AllBlank(drawn));
  EXPECT_EQ(DrawAll(file), drawn);
  EXPECT_EQ(DrawAll(*file.Reopen()), drawn);
  for (const char32_t letter : std::u32string_view(U"AQZa3")) {
    EXPECT_EQ(file.HasGlyph(letter), memory.HasGlyph(letter)) << static_cast<uint32_t>(letter);
  }
  EXPECT_EQ(file.GetMetrics().ascender, memory.GetMetrics().ascender);
}

// Cut short before it is opened, the file is refused by name, or opens without what it lacks; cut short while it is
// open, what it no longer holds is blank. None of them reads past what the file holds.
TEST(FontFaceTest, AFontFileCutShortIsRefusedOrDrawsBlanks) {
  const Testing::TempFolder folder;
  for (const size_t length : {size_t{0}, size_t{12}, kOutlinesStart + 8}) {
    folder.Write("cut.ttf", std::string_view(kSquares).substr(0, length));
    try {
      DrawAll(FontFace(folder / "cut.ttf", 0));
      ADD_FAILURE() << "a font of " << length << " bytes was opened";
    } catch (const Error& error) {
      EXPECT_THAT(error.what(), HasSubstr("cut.ttf")) << length;
    }
  }
  EXPECT_THROW(FontFace(folder / "missing.ttf", 0), Error);
  // Cut in the last of the tables read on opening, it opens without them.
  folder.Write("cut.ttf", std::string_view(kSquares).substr(0, kSquares.size() - 40));
  EXPECT_NO_THROW(DrawAll(FontFace(folder / "cut.ttf", 0)));

  folder.Write("squares.ttf", kSquares);
  const FontFace face(folder / "squares.ttf", 0);
  std::filesystem::resize_file(folder / "squares.ttf", kOutlinesStart + 8);
  EXPECT_TRUE(AllBlank(DrawAll(face)));
  EXPECT_TRUE(face.HasGlyph('A')) << "the characters' table lies before the cut";
  EXPECT_THROW(face.Reopen(), Error);
}

}  // namespace
}  // namespace Runtime
