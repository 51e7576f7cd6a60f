/*
 * Queues two passes for each camera: one publishes the feature's depth texture as a shader global,
 * the other sizes that texture to the camera's target and copies the depth into it. The passes
 * share the texture and material through a handle to the feature. Build must have made them before
 * QueuePasses has anything to queue.
 */
#include "client/services/rendering/copy_depth_feature.h"

#include "runtime/reflect/reflect.h"
#include "runtime/render/blit.h"
#include "runtime/render/camera.h"
#include "runtime/render/shader.h"

namespace Engine {

using namespace Runtime;

namespace {

const PropertyId kDepthTextureName = "_CameraDepthTexture";

// The camera's depth as it is: into the depth of a depth texture, and into the red of a float one.
const BuiltinShader kCopyDepth{"Hidden/CopyDepth", R"(
  #pass
  #blend off
  #depth overwrite
  #fragment
  vec4 Shade() {
    float depth = texture(_MainTex, v_Uv0).r;
    gl_FragDepth = depth;
    return vec4(depth, 0.0, 0.0, 1.0);
  }
)"};

}  // namespace

class CopyDepthFeature::SetGlobalTexPass final : public RenderPass {
 public:
  explicit SetGlobalTexPass(CopyDepthFeature& feature) : m_Feature(&feature) {}

  void Execute(const CameraFrame&) override {
    if (m_Feature) Shader::Globals().SetTexture(kDepthTextureName, m_Feature->m_DepthTexture);
  }

 private:
  // A handle rather than a plain reference, because the render queue shares the pass and may hold
  // it after the feature is destroyed; the handle then tests as null.
  Handle<CopyDepthFeature> m_Feature;
};

class CopyDepthFeature::CopyDepthPass final : public RenderPass {
 public:
  explicit CopyDepthPass(CopyDepthFeature& feature) : m_Feature(&feature) {}

  // Sizes the texture before Execute, which copies nothing if there is none.
  void Setup(const CameraFrame& frame) override {
    if (m_Feature) m_Feature->AllocateDepthTexture(frame.target.Width(), frame.target.Height());
  }

  void Execute(const CameraFrame& frame) override {
    // A target without a depth buffer has nothing to copy, so the texture keeps what it held.
    if (!m_Feature || !m_Feature->m_DepthTexture || !frame.target.HasDepth()) return;
    CopyDepth(frame.target, *m_Feature->m_DepthTexture, m_Feature->m_CopyDepthMaterial);
  }

 private:
  Handle<CopyDepthFeature> m_Feature;
};

CopyDepthFeature::CopyDepthFeature() {
  s_Instance = this;
  m_CopyDepthMaterial = Create<Material>(*kCopyDepth.Get());
  // The feature holds the material beyond a single scene, so a scene change must not destroy it;
  // the destructor does.
  m_CopyDepthMaterial->SetSurvivesSceneLoad(true);
}

CopyDepthFeature::~CopyDepthFeature() {
  if (m_CopyDepthMaterial) Destroy(m_CopyDepthMaterial);
  if (m_DepthTexture) Destroy(m_DepthTexture);
}

void CopyDepthFeature::Build() {
  m_SetGlobalTexPass = std::make_shared<SetGlobalTexPass>(*this);
  m_CopyDepthPass = std::make_shared<CopyDepthPass>(*this);
}

void CopyDepthFeature::QueuePasses(Camera&, RenderPasses& passes) {
  // Build makes both passes together, so testing one covers the other.
  if (!m_CopyDepthMaterial || !m_SetGlobalTexPass) return;
  // Set at each queueing, so a change of m_RenderPassEvent takes effect without another Build.
  m_SetGlobalTexPass->stage = m_RenderPassEvent;
  m_CopyDepthPass->stage = m_RenderPassEvent;
  passes.push_back(m_SetGlobalTexPass);
  passes.push_back(m_CopyDepthPass);
}

// A 1920 by 1080 target gives a Depth texture with 24 depth bits, or with depthUsesPrepass off a
// Float texture with none. The format is part of the comparison, so switching the flag replaces
// the texture even at the same size.
void CopyDepthFeature::AllocateDepthTexture(int width, int height) {
  const TargetFormat format = depthUsesPrepass ? TargetFormat::Depth : TargetFormat::Float;
  const int depthBits = depthUsesPrepass ? k_DepthBufferBits : 0;
  if (m_DepthTexture && m_DepthTexture->Width() == width && m_DepthTexture->Height() == height &&
      m_DepthTexture->Format() == format) {
    return;
  }
  // A handle taken from DepthTexture() earlier refers to the texture destroyed here, so users
  // should ask again rather than keep it.
  if (m_DepthTexture) Destroy(m_DepthTexture);
  m_DepthTexture = Create<RenderTexture>(width, height, depthBits, format);
  m_DepthTexture->SetName(std::string(kDepthTextureName.Name()));
  // Point sampling, since a blend of two neighbouring depths would lie on neither surface.
  m_DepthTexture->SetFilter(TextureFilter::Point);
  m_DepthTexture->SetWrap(TextureWrap::Clamp);
  m_DepthTexture->SetSurvivesSceneLoad(true);
}

REFLECT(CopyDepthFeature, type) {
  using Self = CopyDepthFeature;
  type.SavedAndField("m_RenderPassEvent", &Self::m_RenderPassEvent);
  type.SavedAndField("depthUsesPrepass", &Self::depthUsesPrepass);
  type.SavedAndField("m_CopyDepthMaterial", &Self::m_CopyDepthMaterial);
  type.StaticProperty("Instance", &Self::Instance);
  type.Property("DepthTexture", &Self::DepthTexture);
  type.Property("IsActive", &Self::IsActive, &Self::SetActive);
}

}  // namespace Engine
