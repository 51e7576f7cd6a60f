/*
 * Draws frames, reads them back and compares their pixels with expected colours. Textures can be
 * painted from rows of letters and pictures turned back into them, both through one table, so a
 * test can state a picture as text.
 */
#include "tests/support/pixels.h"

#include "runtime/os/files.h"
#include "runtime/render/render_pipeline.h"

namespace Testing {

using namespace Runtime;

namespace {

// The software rasteriser would start a thread for each core, in each of the tests that run side by side.
const int kRasterisesOnTheCallingThread = setenv("LP_NUM_THREADS", "0", 0);

// The channel that is furthest off decides: at a tolerance of 2, four differences of 2 match and a
// single 3 does not.
MATCHER_P2(IsNear, expected, tolerance, "is about " + testing::PrintToString(expected)) {
  return std::max({std::abs(arg.r - expected.r), std::abs(arg.g - expected.g), std::abs(arg.b - expected.b),
                   std::abs(arg.a - expected.a)}) <= tolerance;
}

const std::pair<char, Color> kLetters[] = {{'R', Color::Red()},     {'G', Color::Green()}, {'B', Color::Blue()},
                                           {'Y', Color::Yellow()},  {'W', Color::White()}, {'K', Color::Black()},
                                           {'M', Color::Magenta()}, {'.', Color::Clear()}};

}  // namespace

Bitmap Screenshot() {
  RenderPipeline::DrawFrame();
  return RenderPipeline::ReadScreen();
}

Bitmap SaveScreenshot(std::string_view name) {
  Bitmap picture = Screenshot();
  ReplaceFile(Path(ZUVI_BINARY_DIR) / "screenshots" / fmt::format("{}.png", name), picture.EncodePng());
  return picture;
}

testing::Matcher<Color32> IsColor(Color32 expected, int tolerance) { return IsNear(expected, tolerance); }

int CountPixels(const Bitmap& picture, const testing::Matcher<Color32>& matcher) {
  int count = 0;
  for (int y = 0; y < picture.Height(); ++y) {
    for (int x = 0; x < picture.Width(); ++x) count += matcher.Matches(picture.Pixel(x, y));
  }
  return count;
}

Handle<ImageTexture> PaintTexture(const std::vector<std::string_view>& rows) {
  const std::map<char, Color> palette(std::begin(kLetters), std::end(kLetters));
  const auto texture = Create<ImageTexture>(static_cast<int>(rows.front().size()), static_cast<int>(rows.size()));
  texture->SetFilter(TextureFilter::Point);
  for (int y = 0; y < texture->Height(); ++y) {
    // The rows start at the top and the texture at the bottom: of "RG" and "BY", pixel (0, 0) is
    // B. The first row sets the width, so there must be one; a shorter row or an unknown letter
    // throws.
    for (int x = 0; x < texture->Width(); ++x) texture->SetPixel(x, y, palette.at(rows[rows.size() - 1 - y].at(x)));
  }
  return texture;
}

std::vector<std::string> Letters(const Bitmap& picture) {
  std::vector<std::string> rows(picture.Height(), std::string(picture.Width(), '?'));
  for (int y = 0; y < picture.Height(); ++y) {
    for (int x = 0; x < picture.Width(); ++x) {
      for (const auto& [letter, color] : kLetters) {
        // A pixel that matches no letter keeps its "?". Black and "." differ in alpha alone.
        if (IsColor(color).Matches(picture.Pixel(x, y))) rows[picture.Height() - 1 - y][x] = letter;
      }
    }
  }
  return rows;
}

}  // namespace Testing

// GoogleTest finds this through the namespace of Color32 and uses it to show colours in failure
// messages.
void Runtime::PrintTo(Color32 color, std::ostream* stream) { *stream << '#' << Color(color).ToHexRgba(); }
