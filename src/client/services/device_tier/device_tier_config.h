/*
 * Plain data whose defaults already form a complete, valid configuration, which is why the
 * component can fall back on a default-made DeviceTierConfig when it was given none.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Every number by which a device is scored, and what each tier then gets: see docs/formats/device-tier.md.
namespace Engine {

enum class GpuRuleMatchType { Contains, Regex };
enum class GpuRuleScoreType { Fixed, NumericGroup };

struct GpuNumericThreshold {
  int Min = 0;
  float Score = 0;
};

struct MemoryScoreBand {
  int MinMb = 3072;
  float Score = 30;
};

// A rule made with the defaults looks for plain text and gives FixedScore; the last three fields
// serve NumericGroup.
struct GpuNameRule {
  std::string Name = "Rule";
  GpuRuleMatchType MatchType = GpuRuleMatchType::Contains;
  std::string Pattern;
  GpuRuleScoreType ScoreType = GpuRuleScoreType::Fixed;
  float FixedScore = 0;
  int GroupIndex = 1;  // of the capture that holds the model's number
  float DefaultScore = 25;
  std::vector<GpuNumericThreshold> Thresholds;
};

struct DeviceTierConfig {
  static const std::vector<GpuNameRule>& DefaultGpuNameRules();

  // Checks only that there are memory bands. An empty GpuNameRules list or odd weights still pass.
  bool IsValid() const { return !MemoryScoreBands.empty(); }

  int Version = 1;
  bool ReEvaluateOnConfigUpdate = true;
  // The three weights add up to 1; keep that sum when changing one.
  float WeightMemory = 0.35f;
  float WeightGpu = 0.40f;
  float WeightCpu = 0.25f;
  int MemoryHardLowMb = 4096;
  int MemoryCapHighMb = 6144;
  int ShaderLevelHardLow = 35;
  float ScoreHighThreshold = 68;
  float ScoreMediumThreshold = 52;
  float ScoreHighThresholdIos = 66;
  float ScoreMediumThresholdIos = 48;
  // Listed from the largest memory down.
  std::vector<MemoryScoreBand> MemoryScoreBands{{12288, 100}, {8192, 80}, {6144, 62}, {4096, 35}};

  int GpuMemoryHighMb = 3072;
  float GpuMemoryHighScore = 65;
  int GpuMemoryMidMb = 2048;
  float GpuMemoryMidScore = 40;
  float GpuMemoryLowScore = 20;
  float GpuMemoryUnknownScore = 35;
  float GpuNameVsMemoryBlend = 0.85f;
  // Each configuration starts with its own copy of the shared default list.
  std::vector<GpuNameRule> GpuNameRules = DefaultGpuNameRules();

  int CpuCoreBaseline = 6;
  float CpuCoreWeight = 0.6f;
  float CpuFreqWeight = 0.4f;
  int CpuFreqBaselineMhz = 2000;
  float CpuFreqMissingScore = 45;

  // For scale, 2560 by 1440 is 3,686,400 pixels, above this limit, and 2400 by 1080 is 2,592,000,
  // above only the middle one.
  int64_t FillHighPixels = 3'500'000;
  float FillHighPenalty = 14;
  int64_t FillMidPixels = 2'500'000;
  float FillMidPenalty = 8;

  int Live2DUpdateIntervalHigh = 1;
  int Live2DUpdateIntervalMedium = 2;
  int Live2DUpdateIntervalLow = 3;
  float SpineTimeScaleMultiplierHigh = 1;
  float SpineTimeScaleMultiplierMedium = 0.8f;
  float SpineTimeScaleMultiplierLow = 0.6f;
  int QualityIndexLow = 0;
  int QualityIndexMedium = 1;
  int QualityIndexHigh = 2;
};

}  // namespace Engine
