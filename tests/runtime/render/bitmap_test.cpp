/*
 * Checks that pictures survive encoding and decoding, that broken files raise errors, and that
 * access beyond a picture's edge is clamped, wrapped or refused. Flag builds the two-coloured
 * picture that the file and bounds cases start from. Row 0 is the bottom one, so a codec that
 * turned the rows over would swap red and blue.
 */
#include "runtime/core/error.h"
#include "tests/support/pixels.h"

namespace Runtime {
namespace {

using namespace Testing;
using testing::HasSubstr;
using testing::ThrowsMessage;

// Red above blue, with a width that makes no row a multiple of four bytes.
Bitmap Flag(PixelFormat format) {
  Bitmap flag(33, 32, format);
  Bitmap top(33, 16);
  flag.Fill({0, 0, 255, 100});
  top.Fill(Color::Red());
  flag.Paste(top, 0, 16);
  return flag;
}

TEST(BitmapTest, PicturesComeBackUprightFromTheirFiles) {
  for (const PixelFormat format : {PixelFormat::Alpha8, PixelFormat::Rgb24, PixelFormat::Rgba32}) {
    const Bitmap flag = Flag(format);
    EXPECT_TRUE(std::ranges::equal(Bitmap::Decode(flag.EncodePng()).Converted(format).Data(), flag.Data()));
  }
  // A PNG starts with 8 bytes of signature, 8 of chunk length and type, and 4 each of width and
  // height, so bit depth is byte 24 and colour type byte 25.
  constexpr size_t kColorType = 25;
  EXPECT_EQ(Flag(PixelFormat::Rgb24).EncodePng()[kColorType], 2) << "an opaque picture is written without alpha";

  const Bitmap jpeg = Bitmap::Decode(Flag(PixelFormat::Rgba32).EncodeJpeg(95));
  EXPECT_THAT(jpeg.Pixel(32, 28), IsColor(Color::Red(), 6));
  EXPECT_THAT(jpeg.Pixel(32, 3), IsColor(Color::Blue(), 6));
}

TEST(BitmapTest, DamagedAndAbsurdFilesAreRefused) {
  const Bytes png = Flag(PixelFormat::Rgba32).EncodePng();
  const Bytes jpeg = Flag(PixelFormat::Rgb24).EncodeJpeg();
  // Offset 16 holds the PNG's width. In the JPEG the height starts five bytes after the start of
  // the frame marker, so f0 01 reads as 61441.
  const std::pair<Bytes, std::string> cases[] = {
      {"", "neither PNG nor JPEG"},
      {png.substr(0, 10), "ends too early"},
      {png.substr(0, png.size() - 30), "damaged"},
      {Bytes(png).replace(16, 4, "\x7f\xff\xff\xff"), "2147483647 x 32"},
      {jpeg.substr(0, 40), "ends too early"},
      {jpeg.substr(0, jpeg.size() - 10), "ends too early"},
      {Bytes(jpeg).replace(jpeg.find("\xff\xc0") + 5, 2, "\xf0\x01"), "33 x 61441"},
  };
  for (const auto& [file, problem] : cases) {
    EXPECT_THAT([&] { Bitmap::Decode(file); }, ThrowsMessage<Error>(HasSubstr(problem)));
  }

  const auto texture = PaintTexture({"RG"});
  EXPECT_FALSE(texture->LoadImage(png.substr(0, 60)));
  EXPECT_EQ(texture->Pixel(1, 0), Color::Green());
  EXPECT_TRUE(texture->LoadImage(jpeg));
  EXPECT_EQ(texture->Width(), 33);
}

TEST(BitmapTest, NothingIsReadOrWrittenOutside) {
  Bitmap flag = Flag(PixelFormat::Rgb24);
  // The cut holds rows 15 and 16, and (-5, 99) clamps to (0, 1), which is in the red one.
  EXPECT_THAT(flag.Cut({1, 15, 2, 2}).Pixel(-5, 99), IsColor(Color::Red()));
  EXPECT_THROW(flag.Cut({INT_MAX, 0, 2, 2}), Error);
  EXPECT_THROW(flag.Paste(Bitmap(2, 2), 32, 0), Error);
  EXPECT_THROW(Bitmap(0, 1), Error);

  const auto texture = PaintTexture({"KW"});
  // 0.5 lies midway between the texel centres 0.25 and 0.75, hence grey.
  EXPECT_THAT(texture->Sample({0.5f, 0.5f}), IsColor(Color::Gray()));
  EXPECT_THAT(texture->Sample({1e30f, 0}), IsColor(Color::White()));
  texture->SetWrap(TextureWrap::Repeat);
  EXPECT_THAT(texture->Sample({-0.25f, 0}), IsColor(Color::White()));
}

}  // namespace
}  // namespace Runtime
