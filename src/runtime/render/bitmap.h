#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "runtime/core/maths/color.h"
#include "runtime/core/text.h"

namespace Runtime {

// Alpha8 reads as white of that opacity; Rgb24 reads as opaque.
enum class PixelFormat { Alpha8, Rgb24, Rgba32 };

// Whole pixels, counted from the bottom left.
struct PixelRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  bool IsEmpty() const { return width <= 0 || height <= 0; }
  bool Contains(const PixelRect& other) const;
  // Throws unless it contains the other.
  void Require(const PixelRect& other) const;
  bool operator==(const PixelRect&) const = default;
};

// A picture in memory: packed rows, the bottom one first. A plain value, which any thread may use.
class Bitmap {
 public:
  static constexpr int kMaxSide = 8192;

  Bitmap() = default;
  // All zero. Throws unless both sides are between 1 and kMaxSide.
  Bitmap(int width, int height, PixelFormat format = PixelFormat::Rgba32);
  static void CheckSize(int64_t width, int64_t height);

  // From PNG or JPEG. Throws when the file is damaged, or larger than a bitmap may be.
  static Bitmap Decode(std::string_view file);
  Bytes EncodePng() const;
  Bytes EncodeJpeg(int quality = 75) const;

  int Width() const { return m_Width; }
  int Height() const { return m_Height; }
  PixelRect Area() const { return {0, 0, m_Width, m_Height}; }
  PixelFormat Format() const { return m_Format; }
  int BytesPerPixel() const;
  bool Contains(const PixelRect& area) const;

  std::span<const uint8_t> Data() const { return m_Data; }
  std::span<uint8_t> Data() { return m_Data; }
  std::span<const uint8_t> Row(int y) const;
  std::span<uint8_t> Row(int y);

  // A place outside the picture reads as the nearest edge, and is not written.
  Color32 Pixel(int x, int y) const;
  void SetPixel(int x, int y, Color32 color);
  void Fill(Color32 color);
  // Copies `source`, of any format, with its bottom left corner at (x, y). Throws when it does not fit.
  void Paste(const Bitmap& source, int x, int y);
  // Throws when the area does not lie inside.
  Bitmap Cut(const PixelRect& area) const;
  Bitmap Converted(PixelFormat format) const;

 private:
  size_t Offset(int x, int y) const;

  int m_Width = 0;
  int m_Height = 0;
  PixelFormat m_Format = PixelFormat::Rgba32;
  std::vector<uint8_t> m_Data;
};

}  // namespace Runtime
