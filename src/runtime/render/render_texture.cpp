/*
 * Gives render textures their GPU storage on first use and keeps a pool of idle ones for reuse.
 * Upload, Framebuffer and RequireDepth all go through Allocate, which makes the framebuffer with
 * its main attachment; a depth buffer beside a colour is added later by AllocateDepth. Release
 * drops everything, and the next use allocates again. A pooled texture leaves the pool while it is
 * lent out, and ages there only between its release and its next use.
 */
#include "runtime/render/render_texture.h"

#include <GLES3/gl3.h>

#include "runtime/core/scoped.h"
#include "runtime/reflect/reflect.h"
#include "runtime/render/gl/gpu_work.h"
#include "runtime/render/gl/painter.h"

namespace Runtime {
namespace {

struct Temporary {
  Handle<RenderTexture> texture;
  // Counts the calls of TrimTemporaries since the texture was released; it starts again from 0
  // with each release.
  int idleFor = 0;
};

std::vector<Temporary>& IdleTemporaries() { return Immortal<std::vector<Temporary>>(); }

// Works on whichever framebuffer is bound to GL_FRAMEBUFFER, so the caller binds its own first.
// The storage has a single level and cannot be resized afterwards.
void Attach(GLenum attachment, GLuint texture, GLenum format, const PixelRect& area) {
  // This may happen in the middle of binding a draw's textures.
  GLint bound = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexStorage2D(GL_TEXTURE_2D, 1, format, area.width, area.height);
  glFramebufferTexture2D(GL_FRAMEBUFFER, attachment, GL_TEXTURE_2D, texture, 0);
  glBindTexture(GL_TEXTURE_2D, bound);
}

}  // namespace

RenderTexture::RenderTexture(int width, int height, int depthBits, TargetFormat format)
    : m_Width(width), m_Height(height), m_Format(format), m_HasDepth(depthBits > 0 || format == TargetFormat::Depth) {
  Bitmap::CheckSize(width, height);
}

Handle<RenderTexture> RenderTexture::GetTemporary(int width, int height, int depthBits, TargetFormat format) {
  const bool depth = depthBits > 0 || format == TargetFormat::Depth;
  auto& idle = IdleTemporaries();
  const auto found = std::ranges::find_if(idle, [&](const Temporary& temporary) {
    const RenderTexture* texture = temporary.texture.Get();
    return texture && texture->Area() == PixelRect{0, 0, width, height} && texture->m_HasDepth == depth &&
           texture->m_Format == format;
  });
  // Only an exact match in size, depth and format is reused; there is no fallback to a larger
  // texture.
  if (found == idle.end()) return Create<RenderTexture>(width, height, depthBits, format);
  const Handle<RenderTexture> texture = found->texture;
  idle.erase(found);
  // The last borrower may have changed the filter and the wrap.
  texture->SetFilter(TextureFilter::Bilinear);
  texture->SetWrap(TextureWrap::Clamp);
  return texture;
}

void RenderTexture::ReleaseTemporary(Handle<RenderTexture> texture) {
  auto& idle = IdleTemporaries();
  // A second release of the same texture is ignored. Two entries for it would hand one texture to
  // two borrowers.
  if (texture && std::ranges::find(idle, texture, &Temporary::texture) == idle.end()) idle.push_back({texture});
}

void RenderTexture::TrimTemporaries(int idleLimit) {
  for (Temporary& temporary : IdleTemporaries()) {
    // With a limit of 8 a texture goes at the ninth call after its release; with 0 it goes at
    // once.
    if (++temporary.idleFor > idleLimit) DestroyImmediate(temporary.texture);
  }
  // This also drops entries whose texture was destroyed elsewhere while it lay in the pool.
  std::erase_if(IdleTemporaries(), [](const Temporary& temporary) { return !temporary.texture; });
}

void RenderTexture::Clear(Color color) { Painter(*this, Area()).Clear(color, true); }

Bitmap RenderTexture::ReadPixels(const PixelRect& area, PixelFormat format) {
  if (m_Format != TargetFormat::Rgba32) throw Error("Only a render texture of the format Rgba32 can be read.");
  Area().Require(area);
  Bitmap pixels(area.width, area.height);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, Framebuffer());
  glReadPixels(area.x, area.y, area.width, area.height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.Data().data());
  GpuWork::Synced();
  if (format != PixelFormat::Rgba32) return pixels.Converted(format);
  return pixels;
}

void RenderTexture::Release() {
  // Losing the content counts as a write, so a count of writes taken earlier no longer matches.
  NoteWrite();
  m_Framebuffer.Reset();
  m_Color.Reset();
  m_Depth.Reset();
}

unsigned RenderTexture::Upload() {
  if (!IsAllocated()) Allocate();
  return (m_Format == TargetFormat::Depth ? m_Depth : m_Color).Get();
}

unsigned RenderTexture::Framebuffer() {
  if (!IsAllocated()) Allocate();
  return m_Framebuffer.Get();
}

unsigned RenderTexture::DepthBuffer() {
  RequireDepth();
  return m_HasDepth ? m_Depth.Get() : 0;
}

void RenderTexture::RequireDepth() {
  if (!IsAllocated()) Allocate();
  // The colour framebuffer must exist before depth can be attached to it. A texture of the format
  // Depth got its buffer in Allocate and is skipped here.
  if (m_HasDepth && !m_Depth) AllocateDepth();
}

void RenderTexture::Allocate() {
  // Once this name exists IsAllocated is true, so a failure below has to give it up again.
  const GLuint framebuffer = m_Framebuffer.Get();
  GLint bound = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
  // Restores the caller's framebuffer on each way out, the throw included.
  const ScopeExit rebind([&] { glBindFramebuffer(GL_FRAMEBUFFER, bound); });
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  // A texture of depth alone is nothing without it.
  const bool depthAlone = m_Format == TargetFormat::Depth;
  if (depthAlone) {
    Attach(GL_DEPTH_STENCIL_ATTACHMENT, m_Depth.Get(), GL_DEPTH24_STENCIL8, Area());
  } else {
    Attach(GL_COLOR_ATTACHMENT0, m_Color.Get(), m_Format == TargetFormat::Float ? GL_R32F : GL_RGBA8, Area());
  }
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    // Without this the next use would take the half-made texture for an allocated one and not try
    // again.
    Release();
    throw Error("The graphics driver refuses the render texture '{}' of {} x {}.", Name(), m_Width, m_Height);
  }
  // New storage has undefined content, so this clear is what makes the texture start out
  // transparent black.
  Painter::ClearBoundTarget(Color::Clear(), depthAlone);
  NoteWrite();
}

// Nothing has tested or written the depth and the stencil so far, so they are clear whatever the colour holds.
void RenderTexture::AllocateDepth() {
  GLint bound = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
  const ScopeExit rebind([&] { glBindFramebuffer(GL_FRAMEBUFFER, bound); });
  glBindFramebuffer(GL_FRAMEBUFFER, m_Framebuffer.Get());
  Attach(GL_DEPTH_STENCIL_ATTACHMENT, m_Depth.Get(), GL_DEPTH24_STENCIL8, Area());
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    Release();
    throw Error("The graphics driver refuses the depth of the render texture '{}' of {} x {}.", Name(), m_Width,
                m_Height);
  }
  // Passing no colour keeps what has already been drawn into the texture.
  Painter::ClearBoundTarget(std::nullopt, true);
}

REFLECT_ENUM(TargetFormat, Rgba32, Float, Depth)

REFLECT(RenderTexture, type) {
  type.Constructor<int, int, int, TargetFormat>(Defaults(0, TargetFormat::Rgba32));
  type.Static("GetTemporary", &RenderTexture::GetTemporary, Defaults(0, TargetFormat::Rgba32));
  type.Static("ReleaseTemporary", &RenderTexture::ReleaseTemporary);
  type.Method("Clear", &RenderTexture::Clear);
  type.Method("Release", &RenderTexture::Release);
  // ReadPixels throws for the formats Float and Depth, and so does this.
  type.Method("ToImage", [](RenderTexture& texture) { return Create<ImageTexture>(texture.ReadPixels()); });
}

}  // namespace Runtime
