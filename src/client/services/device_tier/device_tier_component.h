#pragma once

#include <memory>
#include <optional>

#include "client/services/device_tier/device_scorer.h"
#include "framework/base/framework_component.h"
#include "runtime/reflect/value.h"

namespace Engine {

// Sorts the device into a tier, keeps that in the settings, and applies the tier's picture quality and frame rate. It
// lives in the start scene, which may give it a configuration; a newer one may come with the bundles.
class DeviceTierComponent final : public Framework::FrameworkComponent {
 public:
  void InitializeAndApply();
  // The callback, if there is one, hears whether the bundles' configuration was taken.
  void TryLoadConfig(Runtime::Callback<void(bool)> callback);
  // False for one that is missing or invalid. A newer version may have the device evaluated again.
  bool ApplyConfig(std::shared_ptr<DeviceTierConfig> config);

  DeviceTier CurrentTier() const { return SavedTier().value_or(DeviceTier::Medium); }
  DeviceTier GetOrEvaluateTier();
  DeviceTier EvaluateAndSave();
  // Saves and applies nothing.
  EvaluationResult RefreshEvaluation();
  std::optional<EvaluationResult> LastEvaluation() const { return m_LastEvaluation; }

  void ApplyProfile(DeviceTier tier);
  // Both save the tier and apply it.
  void ForceSetTier(DeviceTier tier);
  DeviceTier CycleTier();

  int GetLive2DUpdateInterval() const;
  float GetSpineTimeScaleMultiplier() const;

 private:
  REFLECTED(DeviceTierComponent);

  static std::optional<DeviceTier> SavedTier();
  static void SaveTier(DeviceTier tier);

  const DeviceTierConfig* Config() const { return (m_RuntimeConfig ? m_RuntimeConfig : m_BuiltinConfig).get(); }
  const DeviceTierConfig& EnsureConfigAvailable();
  bool ApplyLoadedConfig(const Runtime::Value& asset);

  std::shared_ptr<DeviceTierConfig> m_BuiltinConfig;
  bool m_EvaluateEveryLaunch = true;
  std::shared_ptr<DeviceTierConfig> m_RuntimeConfig;
  DeviceScorer m_Scorer;
  std::optional<EvaluationResult> m_LastEvaluation;
};

}  // namespace Engine
