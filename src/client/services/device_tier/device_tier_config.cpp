/*
 * Supplies the built-in rules that turn a GPU's name into a score, and registers the configuration
 * types with reflection, which lets the component read them from JSON. The two helpers build the
 * two kinds of rule, and DefaultGpuNameRules keeps one shared list that each new DeviceTierConfig
 * copies as its starting value. A member added to one of the structs needs a line in its REFLECT
 * block as well, or reflection does not know it.
 */
#include "client/services/device_tier/device_tier_config.h"

#include "runtime/reflect/reflect.h"

namespace Engine {
namespace {

// Leaves MatchType and ScoreType at their defaults, Contains and Fixed, so the text is plain text
// and not a regular expression.
GpuNameRule ByText(std::string name, std::string text, float score) {
  return {.Name = std::move(name), .Pattern = std::move(text), .FixedScore = score};
}

// GroupIndex stays 1, so the pattern must hold the model's number in its first capture. The score
// given as below becomes DefaultScore.
GpuNameRule ByNumber(std::string name, std::string pattern, std::vector<GpuNumericThreshold> thresholds, float below) {
  return {.Name = std::move(name),
          .MatchType = GpuRuleMatchType::Regex,
          .Pattern = std::move(pattern),
          .ScoreType = GpuRuleScoreType::NumericGroup,
          .DefaultScore = below,
          .Thresholds = std::move(thresholds)};
}

}  // namespace

const std::vector<GpuNameRule>& DeviceTierConfig::DefaultGpuNameRules() {
  // Built on the first call and then shared. A name such as "NVIDIA GeForce" fits two rules, but
  // both give 100. The Adreno pattern puts "(TM)" in a group that does not capture, so "Adreno
  // (TM) 650" still yields 650 as capture 1. The Mali pattern takes a space, a hyphen or nothing
  // before the G, and two or three digits: 78 from "Mali-G78", 710 from "Mali-G710". Thresholds
  // are written from the highest Min down; keep that order when adding one.
  static const std::vector<GpuNameRule> s_Rules = {
      ByText("Desktop GeForce", "GeForce", 100),
      ByText("Desktop Radeon", "Radeon", 100),
      ByText("Desktop NVIDIA", "NVIDIA", 100),
      ByText("Desktop AMD", "AMD ", 100),
      ByText("Intel Iris", "Intel Iris", 40),
      ByText("Intel UHD", "Intel UHD", 40),
      ByText("Apple M Series", "Apple M", 100),
      ByNumber("Apple A Series", R"(Apple\s+A(\d{1,2}))", {{16, 95}, {14, 70}, {12, 45}}, 25),
      ByText("Apple GPU", "Apple GPU", 55),
      ByNumber("Adreno", R"(Adreno\s*(?:\(TM\))?\s*(\d{3,4}))", {{740, 95}, {730, 85}, {650, 65}, {610, 45}, {540, 30}},
               20),
      ByNumber("Mali-G", R"(Mali[\s\-]?G(\d{2,3}))", {{720, 90}, {710, 80}, {78, 60}, {57, 40}}, 25),
      ByText("Xclipse", "Xclipse", 75),
      ByText("Immortalis", "Immortalis", 90),
      ByText("PowerVR", "PowerVR", 25),
  };
  return s_Rules;
}

// The enumerators are listed by hand, so a new one has to be added here too.
REFLECT_ENUM(GpuRuleMatchType, Contains, Regex)
REFLECT_ENUM(GpuRuleScoreType, Fixed, NumericGroup)

REFLECT(GpuNumericThreshold, type) {
  // The empty constructor lets an element be made first and its fields set afterwards.
  type.Constructor<>();
  type.SavedAndField("Min", &GpuNumericThreshold::Min);
  type.SavedAndField("Score", &GpuNumericThreshold::Score);
}

// The quoted names are separate from the members, so a member can be renamed without changing the
// name that configurations use.
REFLECT(MemoryScoreBand, type) {
  type.Constructor<>();
  type.SavedAndField("MinMb", &MemoryScoreBand::MinMb);
  type.SavedAndField("Score", &MemoryScoreBand::Score);
}

// Registers the fields of both kinds of rule. FixedScore belongs to Fixed, while GroupIndex,
// DefaultScore and Thresholds belong to NumericGroup.
REFLECT(GpuNameRule, type) {
  type.Constructor<>();
  type.SavedAndField("Name", &GpuNameRule::Name);
  type.SavedAndField("MatchType", &GpuNameRule::MatchType);
  type.SavedAndField("Pattern", &GpuNameRule::Pattern);
  type.SavedAndField("ScoreType", &GpuNameRule::ScoreType);
  type.SavedAndField("FixedScore", &GpuNameRule::FixedScore);
  type.SavedAndField("GroupIndex", &GpuNameRule::GroupIndex);
  type.SavedAndField("DefaultScore", &GpuNameRule::DefaultScore);
  type.SavedAndField("Thresholds", &GpuNameRule::Thresholds);
}

// Fields are registered by name, so the order of these lines need not follow the struct.
REFLECT(DeviceTierConfig, type) {
  type.Constructor<>();
  type.SavedAndField("Version", &DeviceTierConfig::Version);
  type.SavedAndField("ReEvaluateOnConfigUpdate", &DeviceTierConfig::ReEvaluateOnConfigUpdate);
  type.SavedAndField("WeightMemory", &DeviceTierConfig::WeightMemory);
  type.SavedAndField("WeightGpu", &DeviceTierConfig::WeightGpu);
  type.SavedAndField("WeightCpu", &DeviceTierConfig::WeightCpu);
  type.SavedAndField("MemoryHardLowMb", &DeviceTierConfig::MemoryHardLowMb);
  type.SavedAndField("MemoryCapHighMb", &DeviceTierConfig::MemoryCapHighMb);
  type.SavedAndField("ShaderLevelHardLow", &DeviceTierConfig::ShaderLevelHardLow);
  type.SavedAndField("ScoreHighThreshold", &DeviceTierConfig::ScoreHighThreshold);
  type.SavedAndField("ScoreMediumThreshold", &DeviceTierConfig::ScoreMediumThreshold);
  type.SavedAndField("ScoreHighThresholdIos", &DeviceTierConfig::ScoreHighThresholdIos);
  type.SavedAndField("ScoreMediumThresholdIos", &DeviceTierConfig::ScoreMediumThresholdIos);
  // The one field that IsValid looks at: a configuration whose list is empty is refused by
  // ApplyConfig.
  type.SavedAndField("MemoryScoreBands", &DeviceTierConfig::MemoryScoreBands);
  type.SavedAndField("GpuMemoryHighMb", &DeviceTierConfig::GpuMemoryHighMb);
  type.SavedAndField("GpuMemoryHighScore", &DeviceTierConfig::GpuMemoryHighScore);
  type.SavedAndField("GpuMemoryMidMb", &DeviceTierConfig::GpuMemoryMidMb);
  type.SavedAndField("GpuMemoryMidScore", &DeviceTierConfig::GpuMemoryMidScore);
  type.SavedAndField("GpuMemoryLowScore", &DeviceTierConfig::GpuMemoryLowScore);
  type.SavedAndField("GpuMemoryUnknownScore", &DeviceTierConfig::GpuMemoryUnknownScore);
  type.SavedAndField("GpuNameVsMemoryBlend", &DeviceTierConfig::GpuNameVsMemoryBlend);
  // The elements are GpuNameRule objects, registered above, which in turn hold GpuNumericThreshold
  // lists.
  type.SavedAndField("GpuNameRules", &DeviceTierConfig::GpuNameRules);
  type.SavedAndField("CpuCoreBaseline", &DeviceTierConfig::CpuCoreBaseline);
  type.SavedAndField("CpuCoreWeight", &DeviceTierConfig::CpuCoreWeight);
  type.SavedAndField("CpuFreqWeight", &DeviceTierConfig::CpuFreqWeight);
  type.SavedAndField("CpuFreqBaselineMhz", &DeviceTierConfig::CpuFreqBaselineMhz);
  type.SavedAndField("CpuFreqMissingScore", &DeviceTierConfig::CpuFreqMissingScore);
  type.SavedAndField("FillHighPixels", &DeviceTierConfig::FillHighPixels);
  type.SavedAndField("FillHighPenalty", &DeviceTierConfig::FillHighPenalty);
  type.SavedAndField("FillMidPixels", &DeviceTierConfig::FillMidPixels);
  type.SavedAndField("FillMidPenalty", &DeviceTierConfig::FillMidPenalty);
  // The high tier comes first in the Live2D and Spine groups and the low tier first in the quality
  // group, so check the suffix when copying a line.
  type.SavedAndField("Live2DUpdateIntervalHigh", &DeviceTierConfig::Live2DUpdateIntervalHigh);
  type.SavedAndField("Live2DUpdateIntervalMedium", &DeviceTierConfig::Live2DUpdateIntervalMedium);
  type.SavedAndField("Live2DUpdateIntervalLow", &DeviceTierConfig::Live2DUpdateIntervalLow);
  type.SavedAndField("SpineTimeScaleMultiplierHigh", &DeviceTierConfig::SpineTimeScaleMultiplierHigh);
  type.SavedAndField("SpineTimeScaleMultiplierMedium", &DeviceTierConfig::SpineTimeScaleMultiplierMedium);
  type.SavedAndField("SpineTimeScaleMultiplierLow", &DeviceTierConfig::SpineTimeScaleMultiplierLow);
  type.SavedAndField("QualityIndexLow", &DeviceTierConfig::QualityIndexLow);
  type.SavedAndField("QualityIndexMedium", &DeviceTierConfig::QualityIndexMedium);
  type.SavedAndField("QualityIndexHigh", &DeviceTierConfig::QualityIndexHigh);
}

}  // namespace Engine
