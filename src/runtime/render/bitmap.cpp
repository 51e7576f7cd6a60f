/*
 * Keeps pixels as packed bytes and reads, writes, fills, cuts, pastes and converts them. Every
 * access by position goes through Offset, and pasting and cutting check their area before touching
 * a byte. Conversion is a paste into a new bitmap of the other format.
 */
#include "runtime/render/bitmap.h"

#include <cstring>

#include "runtime/core/error.h"

namespace Runtime {

Bitmap::Bitmap(int width, int height, PixelFormat format) : m_Width(width), m_Height(height), m_Format(format) {
  // Must come before the resize: a negative side would turn into a huge size_t in Offset.
  CheckSize(width, height);
  m_Data.resize(Offset(0, height));
}

void Bitmap::CheckSize(int64_t width, int64_t height) {
  if (std::min(width, height) < 1 || std::max(width, height) > kMaxSide) {
    throw Error("A picture cannot be {} x {} pixels: each side must be from 1 to {}.", width, height, kMaxSide);
  }
}

int Bitmap::BytesPerPixel() const {
  return m_Format == PixelFormat::Alpha8 ? 1 : m_Format == PixelFormat::Rgb24 ? 3 : 4;
}

bool Bitmap::Contains(const PixelRect& area) const { return Area().Contains(area); }

// Widened before multiplying. With a width of 4 in Rgb24, (1, 2) lies at (2 * 4 + 1) * 3 = 27.
// Offset(0, height) is the size of the whole picture and Offset(width, 0) that of a row.
size_t Bitmap::Offset(int x, int y) const { return (static_cast<size_t>(y) * m_Width + x) * BytesPerPixel(); }

std::span<const uint8_t> Bitmap::Row(int y) const { return Data().subspan(Offset(0, y), Offset(m_Width, 0)); }

std::span<uint8_t> Bitmap::Row(int y) { return Data().subspan(Offset(0, y), Offset(m_Width, 0)); }

Color32 Bitmap::Pixel(int x, int y) const {
  // Without pixels the upper bound for clamp would be -1, below the lower one, which is undefined.
  if (m_Data.empty()) return {};
  const uint8_t* pixel = &m_Data[Offset(std::clamp(x, 0, m_Width - 1), std::clamp(y, 0, m_Height - 1))];
  if (m_Format == PixelFormat::Alpha8) return {255, 255, 255, pixel[0]};
  return {pixel[0], pixel[1], pixel[2], m_Format == PixelFormat::Rgb24 ? uint8_t{255} : pixel[3]};
}

void Bitmap::SetPixel(int x, int y, Color32 color) {
  if (!Contains({x, y, 1, 1})) return;
  const uint8_t channels[] = {color.r, color.g, color.b, color.a};
  // Copies 1, 3 or 4 bytes: Alpha8 keeps only the alpha, and Rgb24 drops it.
  std::memcpy(&m_Data[Offset(x, y)], m_Format == PixelFormat::Alpha8 ? &color.a : channels, BytesPerPixel());
}

void Bitmap::Fill(Color32 color) {
  // Only the bottom row is converted to the format; the others are copied from it as bytes.
  for (int x = 0; x < m_Width; ++x) SetPixel(x, 0, color);
  for (int y = 1; y < m_Height; ++y) std::ranges::copy(Row(0), Row(y).begin());
}

void Bitmap::Paste(const Bitmap& source, int x, int y) {
  Area().Require({x, y, source.m_Width, source.m_Height});
  // A picture fits into itself only at (0, 0), where there is nothing to do; any other place has
  // thrown above.
  if (&source == this) return;
  for (int row = 0; row < source.m_Height; ++row) {
    if (source.m_Format == m_Format) {
      std::ranges::copy(source.Row(row), &m_Data[Offset(x, y + row)]);
    } else {
      for (int column = 0; column < source.m_Width; ++column) SetPixel(x + column, y + row, source.Pixel(column, row));
    }
  }
}

Bitmap Bitmap::Cut(const PixelRect& area) const {
  Area().Require(area);
  // An area without width or height can pass the check above, but this constructor throws for it.
  Bitmap cut(area.width, area.height, m_Format);
  for (int row = 0; row < area.height; ++row) {
    std::ranges::copy_n(&m_Data[Offset(area.x, area.y + row)], std::ssize(cut.Row(row)), cut.Row(row).begin());
  }
  return cut;
}

Bitmap Bitmap::Converted(PixelFormat format) const {
  Bitmap converted(m_Width, m_Height, format);
  converted.Paste(*this, 0, 0);
  return converted;
}

bool PixelRect::Contains(const PixelRect& other) const {
  // Areas may touch the edges or be empty, but not have negative sides. The sums are in 64 bits so
  // that a large x plus width cannot overflow.
  return other.width >= 0 && other.height >= 0 && other.x >= x && other.y >= y &&
         int64_t{other.x} + other.width <= int64_t{x} + width && int64_t{other.y} + other.height <= int64_t{y} + height;
}

void PixelRect::Require(const PixelRect& other) const {
  if (Contains(other)) return;
  throw Error("{} x {} pixels at ({}, {}) do not lie inside a picture of {} x {}.", other.width, other.height, other.x,
              other.y, width, height);
}

}  // namespace Runtime
