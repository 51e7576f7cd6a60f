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
// One that is mostly drawn, such as a picture read from a file, may leave its pixels to the GPU alone once they are all
// there: a read or a change then first brings them back from there.
class ImageTexture final : public Texture {
 public:
  explicit ImageTexture(Bitmap pixels, bool mipmaps = false);
  ImageTexture(int width, int height, PixelFormat format = PixelFormat::Rgba32, bool mipmaps = false);

  // One opaque white pixel, shared by all. It stands in wherever a texture is missing.
  static Handle<ImageTexture> White();

  int Width() const override { return m_Width; }
  int Height() const override { return m_Height; }
  PixelFormat Format() const { return m_Format; }
  bool HasMipmaps() const override { return m_Mipmaps; }

  // True unless set otherwise: whether the pixels stay in memory once the GPU has them.
  bool KeepsPixels() const { return m_KeepsPixels; }
  void SetKeepsPixels(bool keeps) { m_KeepsPixels = keeps; }

  // Read back from the GPU first when only it holds them, as every read and change here is.
  const Bitmap& Pixels() const;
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
  Bytes EncodeToPng() const { return Pixels().EncodePng(); }
  Bytes EncodeToJpeg(int quality = 75) const { return Pixels().EncodeJpeg(quality); }

  unsigned Upload() override;
  // Sends at most `rows` of what changed to the GPU ahead of a draw, from the bottom up, and answers whether some is
  // still to go. A large picture that is shown only once it is whole goes up over a few frames, none of which stalls.
  // Before anything has been drawn there is no GPU to send to, and the first draw sends it all.
  bool UploadPart(int rows);

 private:
  void MarkRowsChanged(int first, int count);
  void SendRows(int most);
  Bitmap& HeldPixels() const;

  // Empty while only the GPU holds them.
  mutable Bitmap m_Pixels;
  int m_Width = 0;
  int m_Height = 0;
  PixelFormat m_Format = PixelFormat::Rgba32;
  bool m_Mipmaps;
  bool m_KeepsPixels = true;
  mutable bool m_OnGpuAlone = false;
  GpuName<GpuKind::Texture> m_Gpu;
  // Of the same size and format, once a change came while a frame drew the texture.
  GpuName<GpuKind::Texture> m_Spare;
  uint64_t m_SpareDrawnIn = 0;
  bool m_Reshaped = true;
  int m_FirstChangedRow = 0;
  int m_EndChangedRow = 0;
  uint64_t m_DrawnIn = 0;
  uint64_t m_Version = 0;  // the span of the driver's work that last read the GPU's copy
};

}  // namespace Runtime
