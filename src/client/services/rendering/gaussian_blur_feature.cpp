/*
 * Blurs a camera's picture by reducing it through a chain of ever smaller targets and mixing them
 * back up, each level into the one above and the last into the camera's target. The feature
 * decides whether a camera is blurred, the settings hold the cameras, mask, intensity and
 * material, and the pass owns the temporary targets. Build and a change of quality switch the blur
 * off and then raise AfterFeatureRecreated, so users have to set it up again from there.
 */
#include "client/services/rendering/gaussian_blur_feature.h"

#include <cmath>

#include "runtime/reflect/reflect.h"
#include "runtime/render/blit.h"
#include "runtime/render/camera.h"
#include "runtime/render/shader.h"

namespace Engine {

using namespace Runtime;

namespace {

// The values are the positions of the #pass blocks in the shader below, so both must keep the same
// order.
enum BlurPass { kReduce, kReduceSmall, kMixUp };

// Pass 0 reduces a level by averaging four bilinear taps, which spans four pixels of it; pass 1, for small levels,
// takes one tap. Pass 2 draws the lower level over the higher with the alpha 1 - weight, so that the weight is what
// the higher level keeps of itself; the mask holds parts of the picture sharp.
const BuiltinShader kGaussianBlur{"Hidden/GaussianBlur", R"(
  #property _BlurMask texture
  uniform vec4 _MainTex_TexelSize;
  uniform float _GaussianBlur_Weight;
  vec4 Tap(float x, float y) { return texture(_MainTex, v_Uv0 + vec2(x, y) * _MainTex_TexelSize.xy); }
  #pass
  #blend off
  #depth off
  #fragment
  vec4 Shade() { return (Tap(-0.5, -0.5) + Tap(0.5, -0.5) + Tap(-0.5, 0.5) + Tap(0.5, 0.5)) * 0.25; }
  #pass
  #blend off
  #depth off
  #fragment
  vec4 Shade() { return Tap(0.0, 0.0); }
  #pass
  #blend alpha
  #depth off
  #fragment
  vec4 Shade() {
    vec4 up = (Tap(-0.5, -0.5) + Tap(0.5, -0.5) + Tap(-0.5, 0.5) + Tap(0.5, 0.5)) * 0.25;
    float mask = texture(_BlurMask, v_Uv0).r;
    return vec4(up.rgb, (1.0 - clamp(_GaussianBlur_Weight, 0.0, 1.0)) * mask);
  }
)"};

// 1080 lies 56 above 1024 and 968 below 2048, so it gives 1024; 1920 gives 2048. A tie goes up: 3
// gives 4. Values below 1 give 1.
int ClosestPowerOfTwo(int value) {
  if (value < 1) return 1;
  const int below = 1 << static_cast<int>(std::floor(std::log2(value)));
  return value - below < below * 2 - value ? below : below * 2;
}

// The test keeps 0 and negative values away from log2, whose result could not be converted to an
// int.
int FloorLog2(int value) { return value < 2 ? 0 : static_cast<int>(std::floor(std::log2(value))); }

}  // namespace

// ---- Settings ----

const PropertyId GaussianBlurSettings::Mask = "_BlurMask";

GaussianBlurSettings::GaussianBlurSettings() {
  m_Material = Create<Material>(*kGaussianBlur.Get());
  m_Material->SetSurvivesSceneLoad(true);
}

void GaussianBlurSettings::EnableBlurMask(Handle<Texture> mask) {
  // With no mask before and none now, the material needs no change. Clearing an existing mask
  // falls through and sets white.
  if (!m_BlurMask && !mask) return;
  m_BlurMask = mask;
  if (m_Material) m_Material->SetTexture(Mask, mask ? mask : Handle<Texture>(ImageTexture::White()));
}

// White, the shader's default, blurs everywhere.
void GaussianBlurSettings::DisableBlurMask() {
  m_BlurMask = nullptr;
  if (m_Material) m_Material->SetTexture(Mask, ImageTexture::White());
}

void GaussianBlurSettings::ModifyBlurCamera(Handle<Camera> camera, RenderStage whenToRender) {
  // A camera added a second time keeps one entry and takes the new stage.
  if (camera) m_CameraSettings.insert_or_assign(camera, whenToRender);
}

bool GaussianBlurSettings::DeleteBlurCamera(Handle<Camera> camera) { return m_CameraSettings.erase(camera) > 0; }

bool GaussianBlurSettings::CanAddPass(Handle<Camera> camera) const {
  return !m_CameraSettings.empty() && m_CameraSettings.contains(camera);
}

RenderStage GaussianBlurSettings::GetRenderPass(Handle<Camera> camera) const {
  const auto found = m_CameraSettings.find(camera);
  return found == m_CameraSettings.end() ? m_DefaultRenderPass : found->second;
}

// ---- Pass ----

const PropertyId GaussianBlurRenderPass::GaussianBlurWeight = "_GaussianBlur_Weight";

// The share that the higher level keeps of itself. Here a is 4 to the power of level (16 at level
// 2) and s is 2 pi sigma squared. A larger sigma lowers the weight, so more of the blurred level
// shows; a larger level raises it until the clamp holds it at 1. QueuePasses leaves out an
// intensity of 0, for which s would be a divisor of 0.
float GaussianBlurRenderPass::Weight(float sigma, float level) {
  const float a = std::exp2(2 * level);
  const float s = sigma * sigma * 6.2831855f;
  return std::clamp(a * a * Log4 / (s * (s + a)), 0.f, 1.f);
}

void GaussianBlurRenderPass::Setup(const CameraFrame& frame) {
  stage = m_Settings->GetRenderPass(&frame.camera);
  const int width = frame.viewport.width;
  const int height = frame.viewport.height;
  const int pw = ClosestPowerOfTwo(width);
  const int ph = ClosestPowerOfTwo(height);
  // For 1920 by 1080 the rounded sides are 2048 and 1024; the smaller gives 10 levels, unless
  // MipLimit is lower.
  m_MipCount = std::min(FloorLog2(std::min(pw, ph)), MipLimit);
  const int log2Height = FloorLog2(ph);
  // Scales the level passed to Weight by the picture's height: 1080 rounds to 1024, whose log2 of
  // 10 gives 1, while 720 rounds to 512 and gives (10 / 9) squared, about 1.23. A height that
  // rounds to 1 has a log2 of 0 and would divide by it.
  m_WeightFactor = log2Height > 0 ? std::pow(10.f / static_cast<float>(log2Height), 2.f) : 1;
  // The targets of the previous Setup are held until now; without this the list would grow with
  // each frame.
  ReleaseTargets();
  // The levels are clamped at their edges: repeated, they would blur the far edge of the picture into this one.
  int levelWidth = width;
  int levelHeight = height;
  for (int level = 0; level < m_MipCount; ++level) {
    // The sizes halve the real viewport, not the rounded one: 1920 by 1080 gives 960 by 540, then
    // 480 by 270. The lower bound of 1 keeps a narrow side from reaching 0.
    levelWidth = std::max(1, levelWidth / 2);
    levelHeight = std::max(1, levelHeight / 2);
    const auto texture = RenderTexture::GetTemporary(levelWidth, levelHeight);
    texture->SetFilter(TextureFilter::Bilinear);
    m_MipmapRTs.push_back(texture);
  }
}

void GaussianBlurRenderPass::Execute(const CameraFrame& frame) {
  Material* material = m_Settings->m_Material.Get();
  // The empty check also protects the loop on the way up, where size() - 1 would wrap around.
  if (!material || m_MipmapRTs.empty()) return;
  PropertyBlock& globals = Shader::Globals();
  const float sigma = m_Settings->m_BlurIntensity;
  // With three levels the order is target to 0, 0 to 1, 1 to 2, then 2 to 1, 1 to 0 and 0 to
  // target. The way up blends over what the way down left in each level, so it can't start
  // earlier.
  Blit(frame.target, *m_MipmapRTs[0], *material, kReduce);
  for (size_t i = 0; i + 1 < m_MipmapRTs.size(); ++i) {
    Blit(*m_MipmapRTs[i], *m_MipmapRTs[i + 1], *material, ReductionPass(m_MipmapRTs[i]->Width()));
  }
  for (size_t j = m_MipmapRTs.size() - 1; j >= 1; --j) {
    // The shader reads the weight from the globals, so it has to be set before the blit that uses
    // it. A single level skips this loop and goes straight to the final mix.
    globals.SetFloat(GaussianBlurWeight, Weight(sigma, m_WeightFactor * static_cast<float>(j)));
    Blit(*m_MipmapRTs[j], *m_MipmapRTs[j - 1], *material, kMixUp);
  }
  globals.SetFloat(GaussianBlurWeight, Weight(sigma, 0));
  Blit(*m_MipmapRTs[0], frame.target, *material, kMixUp);
}

void GaussianBlurRenderPass::ReleaseTargets() {
  // Emptying the list first makes a second call harmless, which matters because Setup, Build,
  // DisableBlur and the destructor all come here.
  for (const auto& texture : std::exchange(m_MipmapRTs, {})) RenderTexture::ReleaseTemporary(texture);
}

// ---- Feature ----

GaussianBlurFeature::GaussianBlurFeature() { m_ScriptablePass = std::make_shared<GaussianBlurRenderPass>(m_Settings); }

GaussianBlurFeature::~GaussianBlurFeature() {
  if (m_ScriptablePass) m_ScriptablePass->ReleaseTargets();
  if (m_Settings->m_Material) Destroy(m_Settings->m_Material);
}

Event<>& GaussianBlurFeature::AfterFeatureRecreated() {
  static Event<> s_AfterFeatureRecreated;
  return s_AfterFeatureRecreated;
}

void GaussianBlurFeature::Build() {
  if (m_ScriptablePass) m_ScriptablePass->ReleaseTargets();
  m_ScriptablePass = std::make_shared<GaussianBlurRenderPass>(m_Settings);
  s_Instance = this;
  // Reset before the event: the other way round, it would undo what the listeners have just set
  // up.
  ResetRuntimeBlurState();
  AfterFeatureRecreated().RaiseGuarded();
}

void GaussianBlurFeature::OnAfterQualityLevelChanged() {
  // Without an instance there is nothing to reset, and the event is not raised either.
  if (!s_Instance) return;
  s_Instance->ResetRuntimeBlurState();
  AfterFeatureRecreated().RaiseGuarded();
}

void GaussianBlurFeature::ResetRuntimeBlurState() {
  m_RuntimeEnabled = false;
  m_Settings->Clear();
  SetActive(false);
  ReleasePersistentResources();
}

void GaussianBlurFeature::EnableBlur() {
  m_RuntimeEnabled = true;
  SetActive(true);
}

void GaussianBlurFeature::DisableBlur() {
  m_RuntimeEnabled = false;
  SetActive(false);
  // Once the pass is no longer queued, no Setup comes to give the targets back, so they are
  // released here.
  ReleasePersistentResources();
}

void GaussianBlurFeature::AddBlurCamera(Handle<Camera> camera, RenderStage whenToRender) {
  m_Settings->ModifyBlurCamera(camera, whenToRender);
}

void GaussianBlurFeature::ClearBlurCameraStack() {
  m_Settings->Clear();
  ReleasePersistentResources();
}

void GaussianBlurFeature::ReleasePersistentResources() {
  if (m_ScriptablePass) m_ScriptablePass->ReleaseTargets();
}

void GaussianBlurFeature::QueuePasses(Camera& camera, RenderPasses& passes) {
  // Three conditions must hold: EnableBlur was called since the last reset, the intensity is not
  // 0, and this camera was added.
  if (!m_RuntimeEnabled || m_Settings->m_BlurIntensity == 0 || !m_Settings->CanAddPass(&camera)) return;
  passes.push_back(m_ScriptablePass);
}

REFLECT(GaussianBlurFeature, type) {
  using Self = GaussianBlurFeature;
  type.StaticProperty("Instance", &Self::Instance);
  type.StaticProperty("AfterFeatureRecreated", &Self::AfterFeatureRecreated);
  type.Static("OnAfterQualityLevelChanged", &Self::OnAfterQualityLevelChanged);
  type.Property("IsRuntimeEnabled", &Self::IsRuntimeEnabled);
  type.Method("EnableBlur", &Self::EnableBlur);
  type.Method("DisableBlur", &Self::DisableBlur);
  type.Method("EnableBlurMask", &Self::EnableBlurMask);
  type.Method("DisableBlurMask", &Self::DisableBlurMask);
  // A reflected call that gives no stage gets AfterRendering.
  type.Method("AddBlurCamera", &Self::AddBlurCamera, Defaults(RenderStage::AfterRendering));
  type.Method("RemoveBlurCamera", &Self::RemoveBlurCamera);
  type.Method("ClearBlurCameraStack", &Self::ClearBlurCameraStack);
  type.Method("ReleasePersistentResources", &Self::ReleasePersistentResources);
  type.Method("SetBlurIntensity", &Self::SetBlurIntensity);
}

}  // namespace Engine
