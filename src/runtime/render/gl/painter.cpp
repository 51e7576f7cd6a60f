/*
 * Gives batches to GL, or tells a FramePrint what drawing them would read. Both ways start in
 * Prepare, which settles the material, shader, property sources and features, so whatever Draw
 * comes to read has to be told in Describe as well. A Painter binds its target when it is made;
 * Draw then sets the uniforms, the pass state and the stencil for each pass before its call. The
 * GL state is set anew each time, while m_DepthIsClear remembers whether depth testing can still
 * be left out.
 */
#include "runtime/render/gl/painter.h"

#include <GLES3/gl3.h>

#include "runtime/core/scoped.h"
#include "runtime/render/gl/frame_print.h"
#include "runtime/render/gl/shader_program.h"
#include "runtime/render/material.h"
#include "runtime/render/quality.h"
#include "runtime/render/render_stats.h"

namespace Runtime {
namespace {

const PropertyId kMainTexture = "_MainTex";
const PropertyId kToWorld = "u_ToWorld";
const PropertyId kToClip = "u_ToClip";
const PropertyId kClipRect = "u_ClipRect";

// Stands in for a shader that is gone or does not compile, so that the fault is plain to see.
const BuiltinShader kFaulty{"Hidden/Faulty", R"(
  #pass
  #fragment
  vec4 Shade() { return vec4(1.0, 0.0, 1.0, 1.0); }
)"};

// Source and destination factors of the colour, then of alpha, for each ShaderSource::Blend but Off.
constexpr std::array<GLenum, 4> kBlendFactors[] = {
    {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA},
    {GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA},
    {GL_SRC_ALPHA, GL_ONE, GL_ONE, GL_ONE},
    {GL_DST_COLOR, GL_ZERO, GL_ZERO, GL_ONE}};

// Returns `on`, so that callers set up the details of a capability only where it is enabled.
bool Switch(GLenum capability, bool on) {
  (on ? glEnable : glDisable)(capability);
  return on;
}

void WriteColor(bool writes) { glColorMask(writes, writes, writes, writes); }

void ApplyStencil(const Stencil& stencil) {
  using enum Stencil::Mode;
  // This comes before the early return, as a mask left by an earlier draw would otherwise carry
  // over to draws without a stencil.
  WriteColor(stencil.writesColor);
  if (!Switch(GL_STENCIL_TEST, stencil.mode != Off)) return;
  glStencilFunc(GL_EQUAL, stencil.depth, 0xff);
  // Only pixels whose stencil equals `depth` pass. A Push at depth 2 raises them to 3, content at
  // depth 3 is then drawn just there, and a Pop at depth 3 lowers them to 2 again.
  glStencilOp(GL_KEEP, GL_KEEP, stencil.mode == Push ? GL_INCR : stencil.mode == Pop ? GL_DECR : GL_KEEP);
}

unsigned FeaturesOf(const DrawState& state) {
  const bool masks = state.stencil.mode == Stencil::Mode::Push || state.stencil.mode == Stencil::Mode::Pop;
  return (state.clip ? ShaderProgram::kClip : 0u) | (masks ? ShaderProgram::kDiscardTransparent : 0u);
}

void ApplySampling(const Texture& texture, bool exact) {
  const bool smooth = !exact && texture.Filter() == TextureFilter::Bilinear;
  const GLint magnify = smooth ? GL_LINEAR : GL_NEAREST;
  GLint minify = magnify;
  // A mipmap filter would make a texture without mipmaps incomplete, and GL would not sample its
  // image; such a texture keeps the plain filter.
  if (texture.HasMipmaps()) {
    const Quality::Profile& quality = Quality::Current();
    minify = !smooth                 ? GL_NEAREST_MIPMAP_NEAREST
             : quality.blendsMipmaps ? GL_LINEAR_MIPMAP_LINEAR
                                     : GL_LINEAR_MIPMAP_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_LOD, quality.skippedMipmaps);
  }
  const GLint wrap = texture.Wrap() == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magnify);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minify);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

void BindTexture(Texture& texture, bool depth) {
  auto* target = dynamic_cast<RenderTexture*>(&texture);
  // Only a RenderTexture has a depth buffer to bind, so the wish is dropped for other textures.
  depth = depth && target;
  glBindTexture(GL_TEXTURE_2D, depth ? target->DepthBuffer() : texture.Upload());
  // Depth and floats cannot be filtered.
  ApplySampling(texture, depth || (target && target->Format() != TargetFormat::Rgba32));
}

void SetNumbers(const ShaderProgram::Uniform& uniform, const PropertyBlock::Value* value) {
  // A number fills all components: 0.5 gives a vec3 of (0.5, 0.5, 0.5). A missing value, or one of
  // an unfitting type, sets the default vector or matrix, because a program keeps its uniforms and
  // would otherwise show those of an earlier draw.
  Vector4 v;
  if (const auto* vector = std::get_if<Vector4>(value)) v = *vector;
  if (const auto* number = std::get_if<float>(value)) v = Vector4::One() * *number;
  const auto* matrix = std::get_if<Matrix4>(value);
  switch (uniform.type) {
    case GL_FLOAT:
      return glUniform1f(uniform.location, v.x);
    case GL_FLOAT_VEC2:
      return glUniform2f(uniform.location, v.x, v.y);
    case GL_FLOAT_VEC3:
      return glUniform3f(uniform.location, v.x, v.y, v.z);
    case GL_FLOAT_VEC4:
      return glUniform4f(uniform.location, v.x, v.y, v.z, v.w);
    case GL_INT:
    case GL_BOOL:
      return glUniform1i(uniform.location, ToInteger(v.x));
    case GL_FLOAT_MAT4:
      return glUniformMatrix4fv(uniform.location, 1, GL_FALSE, (matrix ? *matrix : Matrix4()).Data());
  }
}

// Picks the texture that a draw really samples, with white in place of one that is missing, gone
// or the target itself. Prepare and Describe ask here too, so that they judge the same texture as
// the draw.
Texture& SampledTexture(const PropertyBlock::Value* value, const RenderTexture& target) {
  const auto* handle = std::get_if<Handle<Texture>>(value);
  Texture* texture = handle ? handle->Get() : nullptr;
  // Reading what is being drawn into has no defined result.
  return texture && texture != &target ? *texture : *ImageTexture::White();
}

// A texture that is drawn into may change without a trace in the frames that read it.
void DescribeTexture(FramePrint& print, const Texture& texture) {
  const auto* image = dynamic_cast<const ImageTexture*>(&texture);
  if (!image) return print.Refuse();
  print.Add(image->Version());
  print.Add(image->Filter());
  print.Add(image->Wrap());
}

void DescribeValue(FramePrint& print, const PropertyBlock::Value* value) {
  // No held value has this index, so a missing value differs from every present one.
  if (!value) return print.Add(std::variant_npos);
  // The index keeps values of two types apart even where their bytes are the same.
  print.Add(value->index());
  std::visit(
      [&]<class T>(const T& held) {
        if constexpr (std::is_trivially_copyable_v<T>) print.Add(held);
      },
      *value);
}

}  // namespace

// Where a draw finds the values of its uniforms, the first place first.
struct Painter::Sources {
  std::array<const PropertyBlock*, 4> blocks;

  const PropertyBlock::Value* Find(PropertyId id) const {
    for (const PropertyBlock* block : blocks) {
      // Places may be null and are passed over. A value found earlier hides those of the same id
      // further on.
      if (const auto* value = block ? block->Find(id) : nullptr) return value;
    }
    return nullptr;
  }
};

// What a draw reads, found before anything is given to the driver.
struct Painter::Draft {
  const Material& material;
  Shader& shader;
  // The first place is a block that Prepare clears and fills again, so a Draft holds good only
  // until the next Prepare.
  Sources sources;
  unsigned features;
  bool premultiplied;
  bool whiteVertices;

  unsigned FeaturesOf(int pass) const {
    // This is decided for each pass: a batch with white vertices uses the variant only in passes
    // that take it, so two passes of one draw can differ in features.
    const bool white = whiteVertices && shader.Source().passes[pass].takesWhiteVertices;
    return features | (white ? ShaderProgram::kWhiteVertices : 0u);
  }
};

Painter::Draft Painter::Prepare(const RenderTexture& target, const Matrix4& worldToClip, const Batch& batch,
                                const Matrix4& toWorld) {
  const DrawState& state = batch.state;
  // A batch without a material gets the default sprite one, and a material without a shader gets
  // kFaulty, so the references in the Draft always have something to refer to.
  const Material& material = *(state.material ? state.material : Material::DefaultSprite());
  Shader& shader = *(material.GetShader() ? material.GetShader() : kFaulty.Get());

  PropertyBlock& own = Immortal<PropertyBlock, Painter>();
  own.Clear();
  own.SetMatrix(kToClip, worldToClip * toWorld);
  own.SetMatrix(kToWorld, toWorld);
  if (state.clip) own.SetVector(kClipRect, {state.clip->x, state.clip->y, state.clip->XMax(), state.clip->YMax()});
  // It is set only when the batch brings a texture. An empty entry here would hide the material's
  // own.
  if (state.texture) own.SetTexture(kMainTexture, state.texture);
  // The values of the draw itself win over those of the batch, then come the material's and last
  // the globals.
  const Sources sources{{&own, state.properties, &material, &Shader::Globals()}};
  // The check goes by what will be sampled: if the main texture is the target, white stands in and
  // the draw is not premultiplied.
  const auto* drawnInto = dynamic_cast<const RenderTexture*>(&SampledTexture(sources.Find(kMainTexture), target));
  const bool premultiplied = drawnInto && drawnInto->IsPremultiplied();
  const unsigned features = FeaturesOf(state) | (premultiplied ? ShaderProgram::kPremultiplied : 0u);
  return {material, shader, sources, features, premultiplied, state.whiteVertices};
}

void Painter::Describe(FramePrint& print, const RenderTexture& target, const Matrix4& worldToClip, const Batch& batch,
                       const Matrix4& toWorld) {
  const Draft draft = Prepare(target, worldToClip, batch, toWorld);
  print.Add(batch.firstIndex);
  print.Add(batch.indexCount);
  print.Add(batch.state.stencil);
  print.Add(draft.shader.Id());
  print.Add(draft.features);
  // This follows the passes of Draw with the same fallback program, so that it walks the uniforms
  // that the draw will set. The vertices are not described here; the caller adds the geometry
  // itself.
  for (int i = 0; i < draft.shader.PassCount(); ++i) {
    ShaderProgram* program = draft.shader.Program(i, draft.FeaturesOf(i));
    if (!program) program = kFaulty.Get()->Program(0, draft.features);
    print.Add(program);
    for (const ShaderProgram::Uniform& uniform : program->Uniforms()) {
      const PropertyBlock::Value* value = draft.sources.Find(uniform.id);
      if (uniform.isTexelSize) {
        // Only the size is read, so a texture that is drawn into does not refuse the frame when
        // nothing but its texel size is used.
        print.Add(SampledTexture(value, target).Size());
      } else if (uniform.type == GL_SAMPLER_2D) {
        DescribeTexture(print, SampledTexture(value, target));
      } else {
        DescribeValue(print, value);
      }
    }
  }
}

Painter::Painter(RenderTexture& target, const PixelRect& viewport, const Matrix4& worldToClip)
    : m_Target(target), m_Viewport(viewport), m_WorldToClip(worldToClip) {
  Resume();
}

// Takes the target up again after other framebuffer work. What that work left in the depth buffer
// is unknown, so the depth no longer counts as clear.
void Painter::Resume() {
  m_Target.NoteWrite();
  glBindFramebuffer(GL_FRAMEBUFFER, m_Target.Framebuffer());
  glViewport(m_Viewport.x, m_Viewport.y, m_Viewport.width, m_Viewport.height);
  m_DepthIsClear = false;
}

void Painter::Clear(std::optional<Color> color, bool depth) {
  // glClear ignores the viewport but heeds the scissor box, so a viewport smaller than the target
  // needs the scissor. It is switched off afterwards, or it would cut later drawing.
  const bool partial = Switch(GL_SCISSOR_TEST, m_Viewport != m_Target.Area());
  if (partial) glScissor(m_Viewport.x, m_Viewport.y, m_Viewport.width, m_Viewport.height);
  ClearBoundTarget(color, depth);
  if (partial) glDisable(GL_SCISSOR_TEST);
  // This holds for a partial clear too, as triangles are clipped to the same viewport. A clear of
  // colour alone leaves what was known.
  m_DepthIsClear |= depth;
  // After a partial clear the pixels outside the viewport remain, and with them the need for the
  // mark.
  if (color && !partial) m_Target.SetPremultiplied(false);
}

void Painter::ClearBoundTarget(std::optional<Color> color, bool depth) {
  // glClear obeys the colour and depth masks, which an earlier draw may have switched off.
  WriteColor(true);
  glDepthMask(GL_TRUE);
  if (color) glClearColor(color->r, color->g, color->b, color->a);
  glClear((color ? GL_COLOR_BUFFER_BIT : 0) | (depth ? GL_DEPTH_BUFFER_BIT : 0) | GL_STENCIL_BUFFER_BIT);
}

void Painter::Draw(GpuGeometry& geometry, const Batch& batch, const Matrix4& toWorld, std::optional<int> pass) {
  const Draft draft = Prepare(m_Target, m_WorldToClip, batch, toWorld);
  const auto& [material, shader, sources, features, premultiplied, whiteVertices] = draft;
  const DrawState& state = batch.state;
  // Without `pass` all passes run; with pass 2 the loop goes from 2 to 3 and draws just that one.
  for (int i = pass.value_or(0), end = pass ? *pass + 1 : shader.PassCount(); i < end; ++i) {
    ShaderProgram* program = shader.Program(i, draft.FeaturesOf(i));
    ApplyUniforms(program ? *program : *kFaulty.Get()->Program(0, features), sources);
    ApplyPass(shader.Source().passes[i]);
    m_Target.SetPremultiplied(premultiplied || shader.Source().passes[i].blend != ShaderSource::Blend::Off);
    if (state.stencil.mode != Stencil::Mode::Off) m_Target.RequireDepth();
    ApplyStencil(state.stencil);
    // The sum is taken in size_t because 32 bits could wrap: 4294967295 + 2 would give 1 and seem
    // to be in range. A failed Bind or a range past the end gives up the remaining passes as well.
    if (!geometry.Bind() || size_t{batch.firstIndex} + batch.indexCount > geometry.IndexCount()) return;
    // With an index buffer bound, the last argument is an offset in bytes: a firstIndex of 6
    // becomes 24.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(batch.firstIndex * sizeof(uint32_t)));
    ++RenderStats::Current().drawCalls;
  }
}

void Painter::ApplyPass(const ShaderSource::Pass& pass) {
  using Depth = ShaderSource::Depth;
  if (Switch(GL_BLEND, pass.blend != ShaderSource::Blend::Off)) {
    // The blend mode indexes the table directly, so the rows must keep the order of the enum. Off
    // does not get here, as Switch returned false for it.
    std::apply(glBlendFuncSeparate, kBlendFactors[static_cast<size_t>(pass.blend)]);
  }
  const bool writes = pass.depth == Depth::Write || pass.depth == Depth::Overwrite;
  // This must come before the test below: GL writes no depth while the depth test is off, so a
  // writing pass needs it on even over a clear buffer.
  if (writes) m_DepthIsClear = false;
  // Over a clear buffer a pass that only tests would pass everywhere, so the test is left off and
  // no depth is required of the target. The first writing pass ends that, and later passes are
  // tested against what it wrote.
  if (Switch(GL_DEPTH_TEST, pass.depth != Depth::Off && !m_DepthIsClear)) {
    m_Target.RequireDepth();
    // Overwrite has to keep the test on to write at all, so it uses one that always passes.
    // GL_LEQUAL lets a later pass draw over the same surface at equal depth.
    glDepthFunc(pass.depth == Depth::Overwrite ? GL_ALWAYS : GL_LEQUAL);
    glDepthMask(writes);
  }
  if (Switch(GL_CULL_FACE, pass.cull != ShaderSource::Cull::Off)) {
    glFrontFace(GL_CW);
    glCullFace(pass.cull == ShaderSource::Cull::Back ? GL_BACK : GL_FRONT);
  }
}

void Painter::ApplyUniforms(ShaderProgram& program, const Sources& sources) {
  glUseProgram(program.Name());
  // Units are handed out in the order of the samplers, from 0 for each program.
  int unit = 0;
  for (const ShaderProgram::Uniform& uniform : program.Uniforms()) {
    const PropertyBlock::Value* value = sources.Find(uniform.id);
    if (uniform.isTexelSize) {
      const Vector2 size = TextureFor(value).Size();
      // A texture of 256 by 128 gives (1/256, 1/128, 256, 128).
      glUniform4f(uniform.location, 1 / size.x, 1 / size.y, size.x, size.y);
    } else if (uniform.type == GL_SAMPLER_2D) {
      // The unit has to be active before BindTexture, which binds and sets the sampling on
      // whichever unit is current.
      glActiveTexture(GL_TEXTURE0 + unit);
      BindTexture(TextureFor(value), m_SamplesDepth && uniform.id == kMainTexture);
      glUniform1i(uniform.location, unit++);
    } else {
      SetNumbers(uniform, value);
    }
  }
}

Texture& Painter::TextureFor(const PropertyBlock::Value* value) const { return SampledTexture(value, m_Target); }

}  // namespace Runtime
