/*
 * Each route to a tier runs through here and ends in ApplyProfile. At launch InitializeAndApply
 * first makes sure there is a configuration, then takes the saved tier or has the scorer work out
 * a new one. TryLoadConfig later brings a configuration as JSON, and ApplyConfig puts it in
 * m_RuntimeConfig, where it takes precedence over the built-in one, and may evaluate again. The
 * settings hold the tier, the frame rate and the version last evaluated for. Saving comes before
 * applying, because ApplyProfile reads the frame rate back from the settings.
 */
#include "client/services/device_tier/device_tier_component.h"

#include "client/foundation/constants.h"
#include "client/foundation/game_enums.h"
#include "client/services/device_tier/device_tier_config.h"
#include "client/services/rendering/gaussian_blur_feature.h"
#include "client/shell/component_manager.h"
#include "framework/base/base_component.h"
#include "framework/base/log.h"
#include "framework/resources/resource_component.h"
#include "framework/settings/setting_component.h"
#include "runtime/assets/asset_kind.h"
#include "runtime/os/device.h"
#include "runtime/reflect/reflect.h"
#include "runtime/render/quality.h"

namespace Engine {

using namespace Runtime;
using GamePlay::Constants::DeviceTierConfigPath;
namespace Keys = GamePlay::Constants::SettingKeys;
namespace Log = Framework::Log;

namespace {

// Written only as the first frame rate of a device: 30 for a low tier, 60 for the other two.
constexpr int LowFrameRate = 30;
constexpr int FullFrameRate = 60;

// The setting component may be absent, so each use below tests the result before going through it.
constexpr ComponentManager::Shortcut<Framework::SettingComponent> Settings;

// The values go in the order low, medium, high, whatever order the configuration lists them in; a
// tier that is neither Low nor Medium takes the last.
template <class T>
T ByTier(DeviceTier tier, T low, T medium, T high) {
  return tier == DeviceTier::Low ? low : tier == DeviceTier::Medium ? medium : high;
}

// This is the number that ApplyConfig compares with a new configuration's version to decide
// whether to evaluate again.
void SaveConfigVersion(int version) {
  if (!Settings()) return;
  Settings()->SetInt(Keys::DeviceTierConfigVersion, version);
  Settings()->Save();
}

// Null when the asset is anything else.
std::shared_ptr<DeviceTierConfig> ReadConfig(const Value& asset) try {
  const auto file = asset.AsObject<TextAsset>();
  if (!file) return nullptr;
  return FromJson<std::shared_ptr<DeviceTierConfig>>(JsonNode::Parse(file->Text(), DeviceTierConfigPath));
} catch (const Error& error) {
  // An Error thrown while the text is parsed or converted becomes null too, so the caller has a
  // single case to test.
  Log::Warning("[DeviceTier] {}", error.what());
  return nullptr;
}

}  // namespace

void DeviceTierComponent::InitializeAndApply() {
  const int version = EnsureConfigAvailable().Version;
  // Written only when no version is stored. An older number has to stay, or ApplyConfig could not
  // tell that a configuration is newer.
  if (Settings() && !Settings()->HasSetting(Keys::DeviceTierConfigVersion)) SaveConfigVersion(version);
  const auto saved = SavedTier();
  // With the flag on, as it is by default, the saved tier is replaced at launch, even one set
  // through ForceSetTier.
  if (m_EvaluateEveryLaunch || !saved) return ApplyProfile(EvaluateAndSave());
  Log::Info("[DeviceTier] Use cached tier={}", EnumName(*saved));
  ApplyProfile(*saved);
}

// The callback hears false when there is no resource component or the load fails, and otherwise
// what ApplyLoadedConfig returns.
void DeviceTierComponent::TryLoadConfig(Callback<void(bool)> callback) {
  const auto resources = ComponentManager::GetResourceComponent();
  if (!resources) {
    Log::Warning("[DeviceTier] Resource component unavailable, skip config load.");
    return callback(false);
  }
  const auto onSuccess = [this, callback](const std::string&, const Value& asset, float, const Value&) {
    callback(ApplyLoadedConfig(asset));
  };
  const auto onFailure = [callback](const std::string&, Framework::LoadResourceStatus, const std::string& reason,
                                    const Value&) {
    Log::Warning("[DeviceTier] Hot-update config load failed: {}", reason);
    callback(false);
  };
  resources->LoadAsset(DeviceTierConfigPath, 0, {{this, onSuccess}, {this, onFailure}});
}

bool DeviceTierComponent::ApplyLoadedConfig(const Value& asset) {
  const auto config = ReadConfig(asset);
  // ReadConfig has already built its own object from the text, so the asset can go back before the
  // outcome is known, on success and failure alike.
  ComponentManager::GetResourceComponent()->UnloadAsset(asset);
  if (config) return ApplyConfig(config);
  Log::Warning("[DeviceTier] Hot-update config asset type mismatch.");
  return false;
}

bool DeviceTierComponent::ApplyConfig(std::shared_ptr<DeviceTierConfig> config) {
  if (!config || !config->IsValid()) {
    Log::Warning("[DeviceTier] Invalid hot-update config, keeping current config.");
    return false;
  }
  // Without settings the stored version counts as 0, so version 1 is already newer. With 1 stored,
  // version 2 evaluates again; with 2 stored, version 2 is taken but the tier stays.
  const int storedVersion = Settings() ? Settings()->GetInt(Keys::DeviceTierConfigVersion) : 0;
  const bool reEvaluate = config->ReEvaluateOnConfigUpdate && storedVersion < config->Version;
  m_RuntimeConfig = config;
  // The scorer tells its compiled patterns apart by version alone, so they must go before the
  // evaluation below.
  m_Scorer.ForgetPatterns();
  Log::Info("[DeviceTier] Applied config version={}, reEvaluate={}", config->Version, Value(reEvaluate).ToString());
  if (reEvaluate) {
    // The version is stored only along with a new evaluation. If version 2 comes with
    // ReEvaluateOnConfigUpdate off, 1 stays stored, and a later configuration with it on still
    // counts as newer.
    SaveConfigVersion(config->Version);
    ApplyProfile(EvaluateAndSave());
  }
  return true;
}

// The defaults go into m_RuntimeConfig, so Config() is not null afterwards. The reference holds
// until ApplyConfig puts another configuration in place.
const DeviceTierConfig& DeviceTierComponent::EnsureConfigAvailable() {
  if (!Config()) {
    Log::Warning("[DeviceTier] No config assigned, creating runtime defaults.");
    m_RuntimeConfig = std::make_shared<DeviceTierConfig>();
  }
  return *Config();
}

// Evaluates only when no usable tier is saved, and does not apply the result.
DeviceTier DeviceTierComponent::GetOrEvaluateTier() {
  const auto saved = SavedTier();
  return saved ? *saved : EvaluateAndSave();
}

DeviceTier DeviceTierComponent::EvaluateAndSave() {
  // This also ensures a configuration, which the log below relies on when it reads
  // Config()->Version.
  const EvaluationResult result = RefreshEvaluation();
  SaveTier(result.Tier);
  Log::Info(
      "[DeviceTier] Evaluate: tier={}, score={:.1f}, mem={:.0f}, gpu={:.0f}, cpu={:.0f}, fillPenalty={:.0f}, "
      "hardLow={}, device={}, gpuName={}, ram={}MB, configVersion={}",
      EnumName(result.Tier), result.Score, result.MemoryScore, result.GpuScore, result.CpuScore, result.FillPenalty,
      Value(result.ForcedLow).ToString(), Device::Machine().model, Device::Graphics().name,
      Device::Machine().memoryMegabytes, Config()->Version);
  return result.Tier;
}

EvaluationResult DeviceTierComponent::RefreshEvaluation() {
  return m_LastEvaluation.emplace(m_Scorer.Evaluate(EnsureConfigAvailable()));
}

std::optional<DeviceTier> DeviceTierComponent::SavedTier() {
  const auto tier = static_cast<DeviceTier>(Settings() ? Settings()->GetInt(Keys::DeviceTier, -1) : -1);
  // The range test turns the -1 of a missing setting into no tier, and likewise a stray number
  // such as 3.
  return tier >= DeviceTier::Low && tier <= DeviceTier::High ? std::optional(tier) : std::nullopt;
}

// A frame rate that is there may be the player's choice, and stays.
void DeviceTierComponent::SaveTier(DeviceTier tier) {
  const auto settings = Settings();
  if (!settings) return;
  // The tier is stored as its number, so reordering DeviceTier would change the meaning of what is
  // already saved.
  settings->SetInt(Keys::DeviceTier, static_cast<int>(tier));
  if (!settings->HasSetting(Keys::FrameRate)) {
    settings->SetInt(Keys::FrameRate, tier == DeviceTier::Low ? LowFrameRate : FullFrameRate);
  }
  settings->Save();
}

void DeviceTierComponent::ApplyProfile(DeviceTier tier) {
  using namespace GamePlay::GameEnums;
  const DeviceTierConfig& config = EnsureConfigAvailable();
  const int quality = ByTier(tier, config.QualityIndexLow, config.QualityIndexMedium, config.QualityIndexHigh);
  Quality::SetLevel(quality);
  GaussianBlurFeature::OnAfterQualityLevelChanged();
  if (const auto base = ComponentManager::GetBaseComponent(); base && Settings()) {
    // The rate comes from the settings and not from the tier: a device first saved as Low keeps 30
    // even after it is set to High.
    base->SetFrameRate(Settings()->GetInt(Keys::FrameRate, FullFrameRate));
  }
  // These two levels are only reported.
  const MsaaLevel msaa = tier == DeviceTier::Medium ? MsaaLevel::Low : MsaaLevel::Off;
  const ResolutionLevel resolution = tier == DeviceTier::Low ? ResolutionLevel::Low : ResolutionLevel::High;
  Log::Info("[DeviceTier] Applied profile tier={}, quality={}, msaa={}, resolution={}, configVersion={}",
            EnumName(tier), quality, EnumName(msaa), EnumName(resolution), config.Version);
}

void DeviceTierComponent::ForceSetTier(DeviceTier tier) {
  SaveTier(tier);
  ApplyProfile(tier);
}

DeviceTier DeviceTierComponent::CycleTier() {
  // Goes from Low to High, to Medium and back to Low. With nothing saved CurrentTier is Medium, so
  // the first call gives Low.
  const DeviceTier next = ByTier(CurrentTier(), DeviceTier::High, DeviceTier::Low, DeviceTier::Medium);
  ForceSetTier(next);
  return next;
}

int DeviceTierComponent::GetLive2DUpdateInterval() const {
  const DeviceTierConfig* config = Config();
  if (!config) return 2;
  // An interval of 0 or less in the configuration becomes 1. The 2 given without a configuration
  // equals the default for the medium tier.
  return std::max(1, ByTier(CurrentTier(), config->Live2DUpdateIntervalLow, config->Live2DUpdateIntervalMedium,
                            config->Live2DUpdateIntervalHigh));
}

float DeviceTierComponent::GetSpineTimeScaleMultiplier() const {
  const DeviceTierConfig* config = Config();
  if (!config) return 0.8f;
  // Negative multipliers become 0, while 0 itself is allowed.
  return std::max(0.f, ByTier(CurrentTier(), config->SpineTimeScaleMultiplierLow,
                              config->SpineTimeScaleMultiplierMedium, config->SpineTimeScaleMultiplierHigh));
}

REFLECT(DeviceTierComponent, type) {
  using Self = DeviceTierComponent;
  // Only the built-in configuration and the launch flag are registered as saved; m_RuntimeConfig
  // is filled at run time.
  type.Saved("m_BuiltinConfig", &Self::m_BuiltinConfig);
  type.SavedAndField("m_EvaluateEveryLaunch", "EvaluateEveryLaunch", &Self::m_EvaluateEveryLaunch);
  type.Property("CurrentTier", &Self::CurrentTier);
  type.Property("LastEvaluation", &Self::LastEvaluation);
  type.Method("InitializeAndApply", &Self::InitializeAndApply);
  type.Method("TryLoadConfig", &Self::TryLoadConfig, Defaults(nullptr));
  type.Method("ApplyConfig", &Self::ApplyConfig);
  type.Method("GetOrEvaluateTier", &Self::GetOrEvaluateTier);
  type.Method("EvaluateAndSave", &Self::EvaluateAndSave);
  type.Method("RefreshEvaluation", &Self::RefreshEvaluation);
  type.Method("ApplyProfile", &Self::ApplyProfile);
  type.Method("ForceSetTier", &Self::ForceSetTier);
  type.Method("CycleTier", &Self::CycleTier);
  type.Method("GetLive2DUpdateInterval", &Self::GetLive2DUpdateInterval);
  type.Method("GetSpineTimeScaleMultiplier", &Self::GetSpineTimeScaleMultiplier);
}

}  // namespace Engine
