/*
 * Offers up to three passes for a camera: two that copy its depth or colour into a temporary
 * texture and publish it as a shader global, and one that smooths edges in the target.
 * QueueCameraPasses picks them by the camera's settings and hands out shared pointers to a single
 * set of pass objects, so all cameras use the same ones. A PublishPass keeps its copy in a member
 * from Execute to Cleanup, so Cleanup has to run before the next camera's Execute, which would
 * overwrite the handle.
 */
#include "runtime/render/camera_passes.h"

#include "runtime/core/scoped.h"
#include "runtime/render/blit.h"
#include "runtime/render/camera.h"
#include "runtime/render/gl/painter.h"
#include "runtime/render/quality.h"
#include "runtime/render/shared_object.h"

namespace Runtime {
namespace {

// Blurs along edges, which it finds by the brightness of the four diagonal neighbours.
const BuiltinShader kSmoothEdges{"Hidden/SmoothEdges", R"(
  #pass
  #blend off
  #depth off
  #fragment
  uniform vec4 _MainTex_TexelSize;
  vec4 Near(vec2 pixels) { return texture(_MainTex, v_Uv0 + pixels * _MainTex_TexelSize.xy); }
  float Brightness(float x, float y) { return dot(Near(vec2(x, y)).rgb, vec3(0.299, 0.587, 0.114)); }
  vec4 Shade() {
    float rising = Brightness(0.5, 0.5) - Brightness(-0.5, -0.5);
    float falling = Brightness(0.5, -0.5) - Brightness(-0.5, 0.5);
    vec2 along = vec2(falling - rising, rising + falling);
    if (length(along) < 0.1) return Near(vec2(0.0));
    along = normalize(along);
    return (Near(along * -1.5) + Near(along * -0.5) + Near(along * 0.5) + Near(along * 1.5)) / 4.0;
  }
)"};

// Gives shaders a copy of the colour or the depth that the opaque draws left.
class PublishPass final : public RenderPass {
 public:
  PublishPass(PropertyId name, TargetFormat format) : m_Name(name), m_Format(format) {
    stage = RenderStage::AfterOpaques;
  }

  void Execute(const CameraFrame& frame) override {
    // Without depth there is nothing to copy: m_Copy stays null, and Cleanup still runs its two
    // steps with that null.
    if (m_Format == TargetFormat::Depth && !frame.target.HasDepth()) return;
    m_Copy = RenderTexture::GetTemporary(frame.target.Width(), frame.target.Height(), 0, m_Format);
    m_Format == TargetFormat::Depth ? CopyDepth(frame.target, *m_Copy) : Blit(frame.target, *m_Copy);
    Shader::Globals().SetTexture(m_Name, m_Copy);
  }

  void Cleanup() override {
    // The global is cleared before the texture goes back, so that it does not go on naming a
    // temporary that another user may be given.
    Shader::Globals().SetTexture(m_Name, nullptr);
    RenderTexture::ReleaseTemporary(std::exchange(m_Copy, nullptr));
  }

 private:
  PropertyId m_Name;
  TargetFormat m_Format;
  Handle<RenderTexture> m_Copy;
};

class AntialiasingPass final : public RenderPass {
 public:
  void Execute(const CameraFrame& frame) override {
    // The target cannot be sampled while it is drawn to, so its image goes into a copy first and
    // comes back through the smoothing material.
    const auto copy = RenderTexture::GetTemporary(frame.target.Width(), frame.target.Height());
    const ScopeExit release([&] { RenderTexture::ReleaseTemporary(copy); });
    Blit(frame.target, *copy);
    Blit(*copy, frame.target, *SharedObject(m_Material, [] { return Create<Material>(*kSmoothEdges.Get()); }));
  }

 private:
  Handle<Material> m_Material;
};

struct CameraPasses {
  std::shared_ptr<RenderPass> depth = std::make_shared<PublishPass>("_CameraDepthTexture", TargetFormat::Depth);
  std::shared_ptr<RenderPass> color = std::make_shared<PublishPass>("_CameraOpaqueTexture", TargetFormat::Rgba32);
  std::shared_ptr<RenderPass> antialiasing = std::make_shared<AntialiasingPass>();
};

}  // namespace

void QueueCameraPasses(const Camera& camera, RenderPasses& passes) {
  const CameraPasses& own = Immortal<CameraPasses>();
  if (camera.RequiresDepthTexture()) passes.push_back(own.depth);
  if (camera.RequiresColorTexture()) passes.push_back(own.color);
  if (camera.GetAntialiasing() != Antialiasing::None && Quality::AntiAliases()) passes.push_back(own.antialiasing);
}

}  // namespace Runtime
