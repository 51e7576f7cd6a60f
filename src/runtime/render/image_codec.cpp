// Bitmap's reading and writing of PNG and JPEG.

#include <SDL_image.h>

#include "runtime/core/error.h"
#include "runtime/render/bitmap.h"

namespace Runtime {
namespace {

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;
using Stream = std::unique_ptr<SDL_RWops, int (*)(SDL_RWops*)>;

constexpr std::string_view kPngSignature = "\x89PNG\r\n\x1a\n";
constexpr std::string_view kJpegSignature = "\xff\xd8\xff";

// The library would do it on first use, but not safely from several threads.
void StartCodecs() { [[maybe_unused]] static const int kStarted = IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG); }

[[noreturn]] void ThrowDamaged(std::string_view reason) { throw Error("The picture is damaged: {}", reason); }

Surface Own(SDL_Surface* surface) {
  if (!surface) ThrowDamaged(SDL_GetError());
  return {surface, SDL_FreeSurface};
}

uint32_t BigEndianAt(std::string_view file, size_t offset, size_t length) {
  if (offset + length > file.size()) ThrowDamaged("it ends too early.");
  uint32_t number = 0;
  for (const char byte : file.substr(offset, length)) number = number << 8 | static_cast<uint8_t>(byte);
  return number;
}

// Both run before the decoder, which would allocate whatever a header asks for.
void CheckPngHeader(std::string_view file) {
  const uint32_t height = BigEndianAt(file, 20, 4);
  if (file.substr(12, 4) != "IHDR") ThrowDamaged("it has no header.");
  Bitmap::CheckSize(BigEndianAt(file, 16, 4), height);
}

void CheckJpegHeader(std::string_view file) {
  constexpr uint32_t kFill = 0xffff, kStartOfScan = 0xffda;
  size_t offset = 2;
  for (uint32_t marker; (marker = BigEndianAt(file, offset, 2)) != kStartOfScan;) {
    // Markers without a length have no place here, and would put this walk out of step with the decoder's.
    if (marker < 0xffc0 || (marker >= 0xffd0 && marker <= 0xffd9)) ThrowDamaged("a segment is out of place.");
    const bool startsFrame = marker <= 0xffcf && marker != 0xffc4 && marker != 0xffcc;
    if (startsFrame) Bitmap::CheckSize(BigEndianAt(file, offset + 7, 2), BigEndianAt(file, offset + 5, 2));
    offset += marker == kFill ? 1 : 2 + BigEndianAt(file, offset + 2, 2);
  }
  // The decoder would fill a missing end with grey, and call that a success.
  if (file.find("\xff\xd9", offset) == file.npos) ThrowDamaged("it ends too early.");
}

// A surface has its top row first.
std::span<uint8_t> RowOf(SDL_Surface& surface, int y) {
  return {static_cast<uint8_t*>(surface.pixels) + static_cast<ptrdiff_t>(surface.h - 1 - y) * surface.pitch,
          static_cast<size_t>(surface.w) * surface.format->BytesPerPixel};
}

Surface ToSurface(const Bitmap& bitmap) {
  if (bitmap.Format() == PixelFormat::Alpha8) return ToSurface(bitmap.Converted(PixelFormat::Rgba32));
  const auto format = bitmap.Format() == PixelFormat::Rgb24 ? SDL_PIXELFORMAT_RGB24 : SDL_PIXELFORMAT_RGBA32;
  Surface surface = Own(SDL_CreateRGBSurfaceWithFormat(0, bitmap.Width(), bitmap.Height(), 0, format));
  for (int y = 0; y < bitmap.Height(); ++y) std::ranges::copy(bitmap.Row(y), RowOf(*surface, y).begin());
  return surface;
}

template <class Save>
Bytes Encode(const Bitmap& bitmap, Save save) {
  StartCodecs();
  Bytes file;
  SDL_RWops stream{};
  stream.hidden.unknown.data1 = &file;
  stream.write = [](SDL_RWops* self, const void* data, size_t size, size_t count) {
    static_cast<Bytes*>(self->hidden.unknown.data1)->append(static_cast<const char*>(data), size * count);
    return count;
  };
  if (save(ToSurface(bitmap).get(), &stream) != 0) throw Error("Cannot encode the picture: {}", SDL_GetError());
  return file;
}

}  // namespace

Bitmap Bitmap::Decode(std::string_view file) {
  const bool png = file.starts_with(kPngSignature);
  if (!png && !file.starts_with(kJpegSignature)) throw Error("The picture is neither PNG nor JPEG.");
  if (file.size() > std::numeric_limits<int>::max()) throw Error("The picture's file is too large.");
  (png ? CheckPngHeader : CheckJpegHeader)(file);

  StartCodecs();
  const Stream stream(SDL_RWFromConstMem(file.data(), static_cast<int>(file.size())), SDL_RWclose);
  Surface surface = Own((png ? IMG_LoadPNG_RW : IMG_LoadJPG_RW)(stream.get()));
  // Converted only when the decoder gave another layout, and the decoder's picture let go of first: at no time are
  // there more than two copies of a large picture.
  const auto format = png ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24;
  if (surface->format->format != format) surface = Own(SDL_ConvertSurfaceFormat(surface.get(), format, 0));
  Bitmap bitmap(surface->w, surface->h, png ? PixelFormat::Rgba32 : PixelFormat::Rgb24);
  for (int y = 0; y < surface->h; ++y) std::ranges::copy(RowOf(*surface, y), bitmap.Row(y).begin());
  return bitmap;
}

Bytes Bitmap::EncodePng() const {
  return Encode(*this, [](SDL_Surface* surface, SDL_RWops* stream) { return IMG_SavePNG_RW(surface, stream, 0); });
}

Bytes Bitmap::EncodeJpeg(int quality) const {
  return Encode(Converted(PixelFormat::Rgb24), [&](SDL_Surface* surface, SDL_RWops* stream) {
    return IMG_SaveJPG_RW(surface, stream, 0, std::clamp(quality, 1, 100));
  });
}

}  // namespace Runtime
