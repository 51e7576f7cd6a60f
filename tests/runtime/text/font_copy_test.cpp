#include "runtime/text/font_copy.h"

#include <gmock/gmock.h>

#include <latch>
#include <thread>

#include "runtime/text/font.h"
#include "runtime/text/shaped_text.h"

namespace Runtime {
namespace {

// Latin, Chinese and Japanese in the font's own face, a mark that joins its letter, and a snowman that only a
// fallback of the device has.
constexpr char kText[] = "Notice e\u0301 公告 お知らせ \u2603";

// Which faces drew a text, and every glyph's index, advance and image, as one thread saw them.
struct Drawn {
  std::vector<uint32_t> faces;  // 0 for the font's own face, 1 for the first fallback, ...
  std::vector<uint32_t> glyphs;
  std::vector<float> advances;
  std::vector<std::vector<uint8_t>> images;

  bool operator==(const Drawn&) const = default;
};

template <class FontLike>
Drawn Draw(FontLike& font) {
  const ShapedText shaped = ShapedText::Shape(StyledText::Parse(kText, Markup::None), font);
  Drawn drawn;
  for (const ShapedText::Character& character : shaped.characters) {
    const auto face =
        std::ranges::find_if(shaped.faces, [&](const auto& kept) { return kept.get() == character.face; });
    drawn.faces.push_back(static_cast<uint32_t>(face - shaped.faces.begin()));
    drawn.advances.push_back(character.advance);
    for (uint32_t g = 0; g < character.glyphCount; ++g) {
      const uint32_t glyph = shaped.glyphs[character.firstGlyph + g].index;
      drawn.glyphs.push_back(glyph);
      const GlyphImage image = character.face->Draw({.glyph = glyph, .size = 24 * GlyphLook::kSteps});
      const auto pixels = image.coverage.Data();
      drawn.images.emplace_back(pixels.begin(), pixels.end());
    }
  }
  return drawn;
}

// The copies open their faces, the fallback among them, on their threads while the main thread opens and uses its
// own: the thread sanitiser sees what they share, and what they draw shows whether any state of a face was shared.
TEST(FontCopyTest, WorkersShapeAndDrawWithCopiesAsTheMainThreadDoesWithTheFont) {
  const Handle<Font> font = Font::Default();
  constexpr int kWorkers = 3;
  constexpr int kRounds = 20;
  std::latch start(kWorkers + 1);
  std::vector<std::vector<Drawn>> seen(kWorkers);
  std::vector<std::thread> workers;
  for (int w = 0; w < kWorkers; ++w) {
    workers.emplace_back([&, w, copy = std::make_shared<FontCopy>(font->Face())] {
      start.arrive_and_wait();
      for (int round = 0; round < kRounds; ++round) seen[w].push_back(Draw(*copy));
    });
  }
  start.arrive_and_wait();
  std::vector<Drawn> main;
  for (int round = 0; round < kRounds; ++round) main.push_back(Draw(*font));
  for (std::thread& worker : workers) worker.join();

  const Drawn& first = main.front();
  EXPECT_EQ(first.faces.back(), 1u) << "the snowman comes from a fallback";
  EXPECT_EQ(first.faces.front(), 0u);
  EXPECT_GT(std::ranges::count_if(first.images, [](const auto& image) { return !image.empty(); }), 10);
  EXPECT_THAT(main, testing::Each(first));
  for (const auto& drawn : seen) EXPECT_THAT(drawn, testing::Each(first));
}

}  // namespace
}  // namespace Runtime
