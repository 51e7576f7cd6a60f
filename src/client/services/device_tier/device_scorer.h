#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace re2 {
class RE2;
}

namespace Engine {

struct DeviceTierConfig;
struct GpuNameRule;

enum class DeviceTier { Low, Medium, High };

struct EvaluationResult {
  DeviceTier Tier = DeviceTier::Low;
  float Score = 0;
  float MemoryScore = 0;
  float GpuScore = 0;
  float CpuScore = 0;
  float FillPenalty = 0;
  bool ForcedLow = false;
};

// Scores the device by a configuration, whose patterns it compiles once. DeviceTierComponent owns it.
class DeviceScorer {
 public:
  EvaluationResult Evaluate(const DeviceTierConfig& config);
  // For another configuration, which may have the same version.
  void ForgetPatterns() { m_CachedGpuRulesVersion.reset(); }

 private:
  float GpuScore(const DeviceTierConfig& config);
  void CompilePatterns(const DeviceTierConfig& config);
  std::optional<float> Match(const GpuNameRule& rule, const std::string& gpuName) const;

  std::map<std::string, std::shared_ptr<const re2::RE2>> m_GpuRegexCache;
  std::optional<int> m_CachedGpuRulesVersion;
};

}  // namespace Engine
