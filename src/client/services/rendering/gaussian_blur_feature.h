#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "runtime/core/event.h"
#include "runtime/render/material.h"
#include "runtime/render/render_feature.h"
#include "runtime/render/render_texture.h"

namespace Runtime {
class Camera;
}

namespace Engine {

// Which cameras are blurred, at which stage of their drawing, and how strongly.
class GaussianBlurSettings {
 public:
  static const Runtime::PropertyId Mask;  // "_BlurMask"

  GaussianBlurSettings();

  // The blur is drawn fully where the mask's red is 1, and not at all where it is 0.
  void EnableBlurMask(Runtime::Handle<Runtime::Texture> mask);
  void DisableBlurMask();
  void ModifyBlurCamera(Runtime::Handle<Runtime::Camera> camera, Runtime::RenderStage whenToRender);
  // Answers whether it was there.
  bool DeleteBlurCamera(Runtime::Handle<Runtime::Camera> camera);
  void Clear() { m_CameraSettings.clear(); }
  bool CanAddPass(Runtime::Handle<Runtime::Camera> camera) const;
  Runtime::RenderStage GetRenderPass(Runtime::Handle<Runtime::Camera> camera) const;
  Runtime::RenderStage DefaultRenderPass() const { return m_DefaultRenderPass; }
  int CameraCount() const { return static_cast<int>(m_CameraSettings.size()); }

  Runtime::Handle<Runtime::Material> m_Material;
  float m_BlurIntensity = 2;  // the sigma; 0 turns the blur off

 private:
  Runtime::RenderStage m_DefaultRenderPass = Runtime::RenderStage::AfterRendering;
  std::unordered_map<Runtime::Handle<Runtime::Camera>, Runtime::RenderStage> m_CameraSettings;
  Runtime::Handle<Runtime::Texture> m_BlurMask;
};

// Blurs a camera's picture through a chain of halved textures: down to at most six levels, then back up, each level
// mixed with the one below it by a weight that follows the Gaussian.
class GaussianBlurRenderPass final : public Runtime::RenderPass {
 public:
  static constexpr int MipLimit = 6;
  static constexpr float Log4 = 1.3862944f;
  static const Runtime::PropertyId GaussianBlurWeight;  // "_GaussianBlur_Weight"

  explicit GaussianBlurRenderPass(std::shared_ptr<GaussianBlurSettings> settings) : m_Settings(std::move(settings)) {}

  // Of the lower level, in the mix of a level with the one below it.
  static float Weight(float sigma, float level);

  void Setup(const Runtime::CameraFrame& frame) override;
  void Execute(const Runtime::CameraFrame& frame) override;
  void Cleanup() override { ReleaseTargets(); }
  void ReleaseTargets();

  int MipCount() const { return m_MipCount; }
  float WeightFactor() const { return m_WeightFactor; }
  // The sizes of the levels, and the pass that reduces each into the next, of the camera last set up.
  const std::vector<Runtime::Handle<Runtime::RenderTexture>>& Levels() const { return m_MipmapRTs; }
  static int ReductionPass(int levelWidth) { return levelWidth < 257 ? 1 : 0; }

 private:
  std::shared_ptr<GaussianBlurSettings> m_Settings;
  int m_MipCount = 0;
  float m_WeightFactor = 1;
  std::vector<Runtime::Handle<Runtime::RenderTexture>> m_MipmapRTs;
};

// The blur behind popups. The last one built is the instance; it is off after every build and every change of the
// picture quality, and tells AfterFeatureRecreated, so that whoever wants it can switch it on again.
class GaussianBlurFeature final : public Runtime::RenderFeature {
 public:
  GaussianBlurFeature();
  ~GaussianBlurFeature() override;

  static Runtime::Handle<GaussianBlurFeature> Instance() { return s_Instance; }
  static Runtime::Event<>& AfterFeatureRecreated();
  static void OnAfterQualityLevelChanged();

  bool IsRuntimeEnabled() const { return m_RuntimeEnabled; }
  void EnableBlur();
  void DisableBlur();
  void EnableBlurMask(Runtime::Handle<Runtime::Texture> mask) { m_Settings->EnableBlurMask(mask); }
  void DisableBlurMask() { m_Settings->DisableBlurMask(); }
  void AddBlurCamera(Runtime::Handle<Runtime::Camera> camera, Runtime::RenderStage whenToRender);
  void RemoveBlurCamera(Runtime::Handle<Runtime::Camera> camera) { m_Settings->DeleteBlurCamera(camera); }
  void ClearBlurCameraStack();
  void ReleasePersistentResources();
  void SetBlurIntensity(float value) { m_Settings->m_BlurIntensity = value; }

  GaussianBlurSettings& Settings() { return *m_Settings; }
  const GaussianBlurRenderPass& Pass() const { return *m_ScriptablePass; }

  void Build() override;
  void QueuePasses(Runtime::Camera& camera, Runtime::RenderPasses& passes) override;

 private:
  REFLECTED(GaussianBlurFeature);

  void ResetRuntimeBlurState();

  static inline Runtime::Handle<GaussianBlurFeature> s_Instance;

  std::shared_ptr<GaussianBlurSettings> m_Settings = std::make_shared<GaussianBlurSettings>();
  std::shared_ptr<GaussianBlurRenderPass> m_ScriptablePass;
  bool m_RuntimeEnabled = false;
};

}  // namespace Engine
