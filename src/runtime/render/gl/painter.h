#pragma once

#include "runtime/render/drawable.h"
#include "runtime/render/render_texture.h"
#include "runtime/render/shader_source.h"

namespace Runtime {

class FramePrint;
class ShaderProgram;

// Turns batches into GL calls, for one viewport of one target. It lives on the stack while they are drawn, and assumes
// nothing about the state that others left.
class Painter {
 public:
  Painter(RenderTexture& target, const PixelRect& viewport, const Matrix4& worldToClip = {});

  // Takes up its target again, after another painter has drawn.
  void Resume();
  // Inside the viewport. The stencil is always cleared.
  void Clear(std::optional<Color> color, bool depth);
  static void ClearBoundTarget(std::optional<Color> color, bool depth);
  // With one pass of the material's shader, or with all of them in turn.
  void Draw(GpuGeometry& geometry, const Batch& batch, const Matrix4& toWorld, std::optional<int> pass = {});
  // For a shader that reads a depth buffer: "_MainTex" is then that of the batch's render texture.
  void SampleDepth() { m_SamplesDepth = true; }

  // Adds to `print` what Draw would give the driver for every pass, but for the geometry's own content.
  static void Describe(FramePrint& print, const RenderTexture& target, const Matrix4& worldToClip, const Batch& batch,
                       const Matrix4& toWorld);

 private:
  struct Sources;
  struct Draft;

  static Draft Prepare(const RenderTexture& target, const Matrix4& worldToClip, const Batch& batch,
                       const Matrix4& toWorld);

  void ApplyPass(const ShaderSource::Pass& pass);
  void ApplyUniforms(ShaderProgram& program, const Sources& sources);
  Texture& TextureFor(const PropertyBlock::Value* value) const;

  RenderTexture& m_Target;
  PixelRect m_Viewport;
  Matrix4 m_WorldToClip;
  // While nothing has written depth, every test would pass, and is left out.
  bool m_DepthIsClear = false;
  bool m_SamplesDepth = false;
};

}  // namespace Runtime
