#pragma once

#include "runtime/core/maths/vector.h"
#include "runtime/core/object.h"
#include "runtime/render/bitmap.h"
#include "runtime/render/gpu_name.h"

namespace Runtime {

enum class TextureFilter { Point, Bilinear };
enum class TextureWrap { Repeat, Clamp };

// Anything that a shader can sample. (0, 0) is its bottom left corner. Nothing reaches the GPU before the first draw.
class Texture : public Object {
 public:
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  Vector2 Size() const { return {static_cast<float>(Width()), static_cast<float>(Height())}; }

  TextureFilter Filter() const { return m_Filter; }
  void SetFilter(TextureFilter filter) { m_Filter = filter; }
  TextureWrap Wrap() const { return m_Wrap; }
  void SetWrap(TextureWrap wrap) { m_Wrap = wrap; }
  virtual bool HasMipmaps() const { return false; }

  // For the renderer: brings the GPU's copy up to date, and answers its name.
  virtual unsigned Upload() = 0;

 private:
  TextureFilter m_Filter = TextureFilter::Bilinear;
  TextureWrap m_Wrap = TextureWrap::Clamp;
};

// A texture whose pixels are kept in memory, where they can be read and changed. What changed is sent at the next draw.
class ImageTexture final : public Texture {
 public:
  explicit ImageTexture(Bitmap pixels, bool mipmaps = false);
  ImageTexture(int width, int height, PixelFormat format = PixelFormat::Rgba32, bool mipmaps = false);

  // One opaque white pixel, shared by all. It stands in wherever a texture is missing.
  static Handle<ImageTexture> White();

  int Width() const override { return m_Pixels.Width(); }
  int Height() const override { return m_Pixels.Height(); }
  PixelFormat Format() const { return m_Pixels.Format(); }
  bool HasMipmaps() const override { return m_Mipmaps; }

  const Bitmap& Pixels() const { return m_Pixels; }
  // Differs after every change of the pixels, and from that of every other texture.
  uint64_t Version() const { return m_Version; }
  // Takes their size and format too.
  void SetPixels(Bitmap pixels);
  void Paste(const Bitmap& source, int x, int y);
  Color Pixel(int x, int y) const;
  void SetPixel(int x, int y, Color color);
  // The colour at a texture coordinate, filtered bilinearly and wrapped as the texture is.
  Color Sample(Vector2 uv) const;

  // Decodes PNG or JPEG. Answers false, and stays as it is, when the file is damaged.
  bool LoadImage(const Bytes& file);
  Bytes EncodeToPng() const { return m_Pixels.EncodePng(); }
  Bytes EncodeToJpeg(int quality = 75) const { return m_Pixels.EncodeJpeg(quality); }

  unsigned Upload() override;
  // Sends at most `rows` of what changed to the GPU ahead of a draw, from the bottom up, and answers whether some is
  // still to go. A large picture that is shown only once it is whole goes up over a few frames, none of which stalls.
  // Before anything has been drawn there is no GPU to send to, and the first draw sends it all.
  bool UploadPart(int rows);

 private:
  void MarkRowsChanged(int first, int count);
  void SendRows(int most);

  Bitmap m_Pixels;
  bool m_Mipmaps;
  GpuName<GpuKind::Texture> m_Gpu;
  bool m_Reshaped = true;
  int m_FirstChangedRow = 0;
  int m_EndChangedRow = 0;
  uint64_t m_DrawnIn = 0;
  uint64_t m_Version = 0;  // the span of the driver's work that last read the GPU's copy
};

}  // namespace Runtime
