#pragma once

#include <gmock/gmock.h>

#include "runtime/render/sprite.h"

// For tests that look at what is drawn. (0, 0) is the bottom left pixel.
//
//   EXPECT_THAT(Screenshot().Pixel(10, 10), IsColor(Color::Red()));
namespace Testing {

// Draws the scene as it stands. Step first if layout or meshes have yet to catch up.
Runtime::Bitmap Screenshot();
// Also writes it to screenshots/NAME.png in the build folder, for a person to look at.
Runtime::Bitmap SaveScreenshot(std::string_view name);

// Within `tolerance` of 255 in every channel.
testing::Matcher<Runtime::Color32> IsColor(Runtime::Color32 expected, int tolerance = 2);
int CountPixels(const Runtime::Bitmap& picture, const testing::Matcher<Runtime::Color32>& matcher);

// Unfiltered, from rows of letters, the top one first: Red, Green, Blue, Yellow, White, blacK, Magenta, and "." for
// nothing.
Runtime::Handle<Runtime::ImageTexture> PaintTexture(const std::vector<std::string_view>& rows);
// The picture in the same letters, and "?" for any other colour.
std::vector<std::string> Letters(const Runtime::Bitmap& picture);

}  // namespace Testing

namespace Runtime {
void PrintTo(Color32 color, std::ostream* stream);
}
