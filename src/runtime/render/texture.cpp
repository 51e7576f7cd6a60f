/*
 * Keeps an image's pixels in memory and brings the GPU's copy up to date when it is needed.
 * Changes go through HeldPixels, which first fetches the pixels if only the GPU has them, and then
 * widen one span of changed rows. Upload and UploadPart both send that span through SendRows,
 * which also allocates storage and may hand the pixels over to the GPU for good. SetPixels
 * replaces everything and forces new storage.
 */
#include "runtime/render/texture.h"

#include <GLES3/gl3.h>

#include "runtime/os/window.h"
#include "runtime/reflect/reflect.h"
#include "runtime/render/gl/gpu_work.h"
#include "runtime/render/render_stats.h"
#include "runtime/render/shared_object.h"

namespace Runtime {
namespace {

// The swizzle is what a shader sees in each channel. Alpha8 is stored as red and sampled as white
// with that value as its alpha.
struct GlFormat {
  GLint stored;
  GLenum given;
  std::array<GLint, 4> swizzle;
};

// For each PixelFormat.
constexpr GlFormat kFormats[] = {{GL_R8, GL_RED, {GL_ONE, GL_ONE, GL_ONE, GL_RED}},
                                 {GL_RGB8, GL_RGB, {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA}},
                                 {GL_RGBA8, GL_RGBA, {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA}}};

// One counter serves all textures, so no two share a version, and 0 is never given out.
uint64_t NextVersion() {
  static uint64_t s_Versions = 0;
  return ++s_Versions;
}

// Level 0 of a texture, as it was sent: a framebuffer reads every format that a texture may have as RGBA.
Bitmap ReadBack(GLuint texture, int width, int height, PixelFormat format) {
  GLint bound = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
  GpuName<GpuKind::Framebuffer> reading;
  glBindFramebuffer(GL_FRAMEBUFFER, reading.Get());
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
  Bitmap read(width, height);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, read.Data().data());
  glBindFramebuffer(GL_FRAMEBUFFER, bound);
  GpuWork::Synced();
  if (format == PixelFormat::Rgba32) return read;
  if (format == PixelFormat::Rgb24) return read.Converted(format);
  // Coverage lies in the red channel.
  Bitmap coverage(width, height, format);
  const std::span<const uint8_t> from = read.Data();
  const std::span<uint8_t> to = coverage.Data();
  // Reading through a framebuffer ignores the swizzle, so the coverage is the first of every four
  // bytes: pixel 2 comes from byte 8.
  for (size_t pixel = 0; pixel < to.size(); ++pixel) to[pixel] = from[pixel * 4];
  return coverage;
}

}  // namespace

ImageTexture::ImageTexture(Bitmap pixels, bool mipmaps) : m_Mipmaps(mipmaps) { SetPixels(std::move(pixels)); }

ImageTexture::ImageTexture(int width, int height, PixelFormat format, bool mipmaps)
    : ImageTexture(Bitmap(width, height, format), mipmaps) {}

Handle<ImageTexture> ImageTexture::White() {
  static Handle<ImageTexture> s_White;
  return SharedObject(s_White, [] {
    const auto white = Create<ImageTexture>(1, 1);
    white->SetPixel(0, 0, Color::White());
    white->SetFilter(TextureFilter::Point);
    return white;
  });
}

void ImageTexture::SetPixels(Bitmap pixels) {
  // Checked before anything is assigned, so that a refused size leaves the texture as it was.
  Bitmap::CheckSize(pixels.Width(), pixels.Height());
  m_Pixels = std::move(pixels);
  m_Width = m_Pixels.Width();
  m_Height = m_Pixels.Height();
  m_Format = m_Pixels.Format();
  // The GPU's pixels are now outdated, and a later read must not fetch them over the new ones.
  m_OnGpuAlone = false;
  m_Reshaped = true;
  // The spare has the old size and format, and SendRows would reuse it without allocating.
  m_Spare.Reset();
  m_Version = NextVersion();
}

const Bitmap& ImageTexture::Pixels() const { return HeldPixels(); }

Bitmap& ImageTexture::HeldPixels() const {
  // The flag is set only after every changed row was sent, so the GPU's copy is complete here.
  if (std::exchange(m_OnGpuAlone, false)) m_Pixels = ReadBack(m_Gpu.Peek(), m_Width, m_Height, m_Format);
  return m_Pixels;
}

void ImageTexture::Paste(const Bitmap& source, int x, int y) {
  HeldPixels().Paste(source, x, y);
  MarkRowsChanged(y, source.Height());
}

Color ImageTexture::Pixel(int x, int y) const {
  if (Wrap() == TextureWrap::Clamp) return HeldPixels().Pixel(x, y);
  // The remainder of a negative number is negative, hence the second step: at width 4, x = -1
  // gives -1, then 3.
  return HeldPixels().Pixel((x % Width() + Width()) % Width(), (y % Height() + Height()) % Height());
}

void ImageTexture::SetPixel(int x, int y, Color color) {
  // A pixel outside is ignored before anything is read back or marked.
  if (!PixelRect{0, 0, m_Width, m_Height}.Contains({x, y, 1, 1})) return;
  HeldPixels().SetPixel(x, y, color);
  MarkRowsChanged(y, 1);
}

Color ImageTexture::Sample(Vector2 uv) const {
  if (Wrap() == TextureWrap::Clamp) uv = {Maths::Clamp01(uv.x), Maths::Clamp01(uv.y)};
  // Pixel centres lie at halves. At width 4, u = 0.5 gives 1.5, an equal mix of pixels 1 and 2.
  const Vector2 place = uv * Size() - Vector2(0.5f, 0.5f);
  const Vector2Int first{FloorToInt(place.x), FloorToInt(place.y)};
  const Vector2Int next = first + Vector2Int::One();
  const Vector2 past = place - first.ToFloat();
  return Color::Lerp(Color::Lerp(Pixel(first.x, first.y), Pixel(next.x, first.y), past.x),
                     Color::Lerp(Pixel(first.x, next.y), Pixel(next.x, next.y), past.x), past.y);
}

bool ImageTexture::LoadImage(const Bytes& file) {
  try {
    SetPixels(Bitmap::Decode(file));
    return true;
  } catch (const Error&) {
    return false;
  }
}

// Keeps a single span, so changing rows 2 and 10 sends rows 2 to 10. An empty span starts afresh
// at `first`, which relies on SendRows setting the end back to 0.
void ImageTexture::MarkRowsChanged(int first, int count) {
  m_Version = NextVersion();
  m_FirstChangedRow = m_FirstChangedRow < m_EndChangedRow ? std::min(m_FirstChangedRow, first) : first;
  m_EndChangedRow = std::max(m_EndChangedRow, first + count);
}

unsigned ImageTexture::Upload() {
  SendRows(Height());
  // Noted at each draw, so that SendRows can tell whether a frame may still be reading this
  // object.
  m_DrawnIn = GpuWork::Current();
  return m_Gpu.Get();
}

bool ImageTexture::UploadPart(int rows) {
  if (!Window::HasContext()) return false;
  // At least one row goes each time, so repeated calls come to an end.
  SendRows(std::max(rows, 1));
  return m_Reshaped || m_FirstChangedRow < m_EndChangedRow;
}

void ImageTexture::SendRows(int most) {
  if (!m_Reshaped && m_FirstChangedRow >= m_EndChangedRow) return;
  // Changing pixels that an unfinished frame samples would wait for that frame: the change goes whole to the object set
  // aside at the last such change, once the driver is done with it, or else to a new one, and the one being drawn is
  // set aside in turn. A texture that changes while it is drawn, as the glyphs' does, takes no new memory each time.
  if (m_Gpu && !GpuWork::IsFinished(m_DrawnIn)) {
    std::swap(m_Gpu, m_Spare);
    std::swap(m_DrawnIn, m_SpareDrawnIn);
    // The spare is still in use as well, so it is given up and Get below makes a new object.
    if (!GpuWork::IsFinished(m_DrawnIn)) {
      m_Gpu.Reset();
      m_DrawnIn = 0;
    }
    // A new object has no storage yet. A reused one holds older pixels, which is why all rows are
    // sent in either case.
    m_Reshaped = m_Reshaped || !m_Gpu;
    m_FirstChangedRow = 0;
    m_EndChangedRow = Height();
  }
  const GlFormat& format = kFormats[static_cast<size_t>(Format())];
  glBindTexture(GL_TEXTURE_2D, m_Gpu.Get());
  // Rows are packed without padding: three Rgb24 pixels take 9 bytes, where the default alignment
  // of 4 would step by 12.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if (std::exchange(m_Reshaped, false)) {
    glTexImage2D(GL_TEXTURE_2D, 0, format.stored, Width(), Height(), 0, format.given, GL_UNSIGNED_BYTE, nullptr);
    for (GLenum channel = 0; channel < 4; ++channel) {
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R + channel, format.swizzle[channel]);
    }
    m_FirstChangedRow = 0;
    m_EndChangedRow = Height();
  }
  const int first = m_FirstChangedRow;
  const int count = std::min(m_EndChangedRow - first, most);
  // With 100 changed rows and a limit of 40, three calls send 40, 40 and 20, and only the last is
  // whole.
  const bool whole = first + count == m_EndChangedRow;
  m_FirstChangedRow = whole ? 0 : first + count;
  m_EndChangedRow = whole ? 0 : m_EndChangedRow;
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, first, Width(), count, format.given, GL_UNSIGNED_BYTE,
                  m_Pixels.Row(first).data());
  // Smaller levels are derived from level 0, so they wait until its last row has arrived.
  if (m_Mipmaps && whole) glGenerateMipmap(GL_TEXTURE_2D);
  RenderStats::Current().uploadedBytes += count * m_Pixels.Row(first).size();
  // Dropping the pixels any earlier would lose rows not yet sent. Size and format have their own
  // members and stay valid.
  if (whole && !m_KeepsPixels) {
    m_Pixels = {};
    m_OnGpuAlone = true;
  }
}

REFLECT_ENUM(PixelFormat, Alpha8, Rgb24, Rgba32)
REFLECT_ENUM(TextureFilter, Point, Bilinear)
REFLECT_ENUM(TextureWrap, Repeat, Clamp)

REFLECT(Texture, type) {
  type.Property("Width", &Texture::Width);
  type.Property("Height", &Texture::Height);
  type.Property("Filter", &Texture::Filter, &Texture::SetFilter);
  type.Property("Wrap", &Texture::Wrap, &Texture::SetWrap);
}

REFLECT(ImageTexture, type) {
  type.Constructor<int, int, PixelFormat, bool>(Defaults(PixelFormat::Rgba32, false));
  type.StaticProperty("White", &ImageTexture::White);
  type.Property("Format", &ImageTexture::Format);
  type.Method("GetPixel", &ImageTexture::Pixel);
  type.Method("SetPixel", &ImageTexture::SetPixel);
  type.Method("Sample", &ImageTexture::Sample);
  type.Method("LoadImage", &ImageTexture::LoadImage);
  type.Method("EncodeToPng", &ImageTexture::EncodeToPng);
  type.Method("EncodeToJpeg", &ImageTexture::EncodeToJpeg, Defaults(75));
}

// The same calls as static functions that take the texture as their first argument.
REFLECT_STATICS("Runtime.ImageConversion", type) {
  type.Static("LoadImage", [](ImageTexture& texture, const Bytes& file) { return texture.LoadImage(file); });
  type.Static("EncodeToPng", [](ImageTexture& texture) { return texture.EncodeToPng(); });
  type.Static(
      "EncodeToJpeg", [](ImageTexture& texture, int quality) { return texture.EncodeToJpeg(quality); }, Defaults(75));
}

}  // namespace Runtime
