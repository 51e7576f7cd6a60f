#pragma once

#include "runtime/render/texture.h"

namespace Runtime {

// Float has one 32-bit channel. Depth has no colour: shaders read its depth buffer.
enum class TargetFormat { Rgba32, Float, Depth };

// A texture that is drawn into. It starts out transparent black, and takes memory only once it is used. Its depth and
// stencil take memory only once a draw tests or writes them, or a shader reads the depth: until then they could only
// be clear, and are made clear.
class RenderTexture final : public Texture {
 public:
  // Any depth bits above 0 give a 24-bit depth buffer with a stencil. Throws for a size that a bitmap may not have.
  RenderTexture(int width, int height, int depthBits = 0, TargetFormat format = TargetFormat::Rgba32);

  // From a pool, with undefined content, bilinear and clamped. The pool frees those that lie unused for some frames.
  static Handle<RenderTexture> GetTemporary(int width, int height, int depthBits = 0,
                                            TargetFormat format = TargetFormat::Rgba32);
  static void ReleaseTemporary(Handle<RenderTexture> texture);
  // Frees those that have lain unused through more than that many calls. The frame loop calls it once a frame.
  static void TrimTemporaries(int idleLimit);

  int Width() const override { return m_Width; }
  int Height() const override { return m_Height; }
  PixelRect Area() const { return {0, 0, m_Width, m_Height}; }
  TargetFormat Format() const { return m_Format; }
  bool HasDepth() const { return m_HasDepth; }

  // Colour, depth and stencil.
  void Clear(Color color);
  // Of an Rgba32 texture. Throws when the area does not lie inside it.
  Bitmap ReadPixels(const PixelRect& area, PixelFormat format = PixelFormat::Rgba32);
  Bitmap ReadPixels(PixelFormat format = PixelFormat::Rgba32) { return ReadPixels(Area(), format); }
  // Gives up its memory and its content. It may be used again.
  void Release();
  bool IsAllocated() const { return bool(m_Framebuffer); }

  // For the renderer.
  unsigned Upload() override;
  unsigned Framebuffer();
  unsigned DepthBuffer();
  // Before a draw that tests or writes the depth or the stencil; nothing when there is none.
  void RequireDepth();
  // Blending leaves the colour of a translucent pixel multiplied by its alpha; clearing and copying do not.
  bool IsPremultiplied() const { return m_Premultiplied; }
  // How often it has been drawn into, cleared or emptied.
  uint64_t Writes() const { return m_Writes; }
  void NoteWrite() { ++m_Writes; }
  void SetPremultiplied(bool premultiplied) { m_Premultiplied = premultiplied; }

 private:
  void Allocate();
  void AllocateDepth();

  int m_Width;
  int m_Height;
  TargetFormat m_Format;
  bool m_HasDepth;
  bool m_Premultiplied = false;
  uint64_t m_Writes = 0;
  GpuName<GpuKind::Texture> m_Color;
  GpuName<GpuKind::Texture> m_Depth;
  GpuName<GpuKind::Framebuffer> m_Framebuffer;
};

}  // namespace Runtime
