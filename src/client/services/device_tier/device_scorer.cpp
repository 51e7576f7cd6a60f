/*
 * Rates the machine by weighted scores for memory, graphics and processor, less a penalty for the
 * pixels it has to fill, and maps the total to a tier. Evaluate gathers the parts. For the
 * graphics score the device's name is tried against a list of rules, whose regexes are compiled
 * once and kept until a config with another version arrives. Weights, limits and fallback scores
 * come from the config.
 */
#include "client/services/device_tier/device_scorer.h"

#include <re2/re2.h>

#include "client/services/device_tier/device_tier_config.h"
#include "framework/base/log.h"
#include "runtime/core/numbers.h"
#include "runtime/core/text.h"
#include "runtime/os/app_settings.h"
#include "runtime/os/device.h"
#include "runtime/os/screen.h"
#include "runtime/reflect/reflect.h"

namespace Engine {

using namespace Runtime;

namespace {

float Percent(float score) { return std::clamp(score, 0.f, 100.f); }

// That of the highest step that `amount` reaches; of the later one where two are level.
template <class Step>
std::optional<float> StepScore(const std::vector<Step>& steps, int Step::* least, int amount) {
  // The steps need not be sorted. With steps at 2000, 4000 and 8000, an amount of 6000 takes the
  // score at 4000, and 1000 reaches none, leaving the fallback to the caller.
  const Step* best = nullptr;
  for (const Step& step : steps) {
    if (step.*least <= amount && (!best || step.*least >= best->*least)) best = &step;
  }
  return best ? std::optional(best->Score) : std::nullopt;
}

const std::vector<GpuNameRule>& RulesOf(const DeviceTierConfig& config) {
  // Compiling and matching both come through here, so they work on the same list.
  return config.GpuNameRules.empty() ? DeviceTierConfig::DefaultGpuNameRules() : config.GpuNameRules;
}

float GpuMemoryScore(const DeviceTierConfig& config, int megabytes) {
  if (megabytes >= config.GpuMemoryHighMb) return config.GpuMemoryHighScore;
  if (megabytes >= config.GpuMemoryMidMb) return config.GpuMemoryMidScore;
  // A size of zero or less counts as unknown and not as little memory.
  return megabytes < 1 ? config.GpuMemoryUnknownScore : config.GpuMemoryLowScore;
}

float CpuScore(const DeviceTierConfig& config, const MachineFacts& machine) {
  // The distance from the baseline as a share of it. The divisor is at least 1, so a baseline of
  // zero does not divide by zero.
  const auto excess = [](float amount, float baseline) { return (amount - baseline) / std::max(baseline, 1.f); };
  // The baseline itself earns 50 and twice as many cores 100: with a baseline of 8, 4 cores give
  // -0.5 * 50 + 50 = 25.
  const float cores = Percent(excess(machine.processorCount, config.CpuCoreBaseline) * 50 + 50);
  // Stricter than the cores, as the baseline earns 0 here: against 2000 MHz, 3000 gives 50 and
  // anything slower stays at 0.
  const float frequency = machine.processorMegahertz > 0
                              ? Percent(excess(machine.processorMegahertz, config.CpuFreqBaselineMhz) * 100)
                              : config.CpuFreqMissingScore;
  return cores * config.CpuCoreWeight + frequency * config.CpuFreqWeight;
}

float FillPenalty(const DeviceTierConfig& config) {
  // Widened before multiplying, so the product is computed in 64 bits.
  const int64_t pixels = int64_t{Screen::Width()} * Screen::Height();
  if (pixels >= config.FillHighPixels) return config.FillHighPenalty;
  return pixels < config.FillMidPixels ? 0 : config.FillMidPenalty;
}

DeviceTier TierOf(const DeviceTierConfig& config, float score, int memoryMegabytes) {
  const bool ios = AppSettings::Text("platform") == "ios";
  if (score >= (ios ? config.ScoreHighThresholdIos : config.ScoreHighThreshold)) {
    // A high score is not enough for High: with less memory than the cap asks for, the device
    // stops at Medium.
    return memoryMegabytes < config.MemoryCapHighMb ? DeviceTier::Medium : DeviceTier::High;
  }
  return score >= (ios ? config.ScoreMediumThresholdIos : config.ScoreMediumThreshold) ? DeviceTier::Medium
                                                                                       : DeviceTier::Low;
}

}  // namespace

EvaluationResult DeviceScorer::Evaluate(const DeviceTierConfig& config) {
  const int memory = Device::Machine().memoryMegabytes;
  EvaluationResult result{
      .MemoryScore = StepScore(config.MemoryScoreBands, &MemoryScoreBand::MinMb, memory).value_or(0),
      .GpuScore = GpuScore(config),
      .CpuScore = CpuScore(config, Device::Machine()),
      .FillPenalty = FillPenalty(config),
      .ForcedLow = memory < config.MemoryHardLowMb || Device::Graphics().shaderLevel < config.ShaderLevelHardLow};
  // The penalty is taken off in whole points, after the weighting. The clamp keeps the total
  // within 0 to 100.
  result.Score = Percent(result.MemoryScore * config.WeightMemory + result.GpuScore * config.WeightGpu +
                         result.CpuScore * config.WeightCpu - result.FillPenalty);
  // A forced result keeps the tier it was created with, while its scores are still filled in.
  if (!result.ForcedLow) result.Tier = TierOf(config, result.Score, memory);
  return result;
}

float DeviceScorer::GpuScore(const DeviceTierConfig& config) {
  const GraphicsFacts& gpu = Device::Graphics();
  const float byMemory = GpuMemoryScore(config, gpu.memoryMegabytes);
  if (gpu.name.empty()) return byMemory;
  // The version alone decides, so changed rules take effect only under a new version number.
  if (m_CachedGpuRulesVersion != config.Version) CompilePatterns(config);
  for (const GpuNameRule& rule : RulesOf(config)) {
    // The first rule that yields a score wins, so their order matters. Memory sets a floor: a name
    // score of 40 against a memory score of 80 with a blend of 0.6 gives max(40, 48) = 48.
    if (const auto byName = Match(rule, gpu.name)) return std::max(*byName, byMemory * config.GpuNameVsMemoryBlend);
  }
  return byMemory;
}

void DeviceScorer::CompilePatterns(const DeviceTierConfig& config) {
  m_GpuRegexCache.clear();
  // Noted even if some patterns fail, so a bad one is reported once per version and not at each
  // evaluation.
  m_CachedGpuRulesVersion = config.Version;
  // Quiet stops RE2 from logging errors itself, as they are reported below. Ignoring case matches
  // how the Contains rules compare.
  RE2::Options options(RE2::Quiet);
  options.set_case_sensitive(false);
  for (const GpuNameRule& rule : RulesOf(config)) {
    if (rule.MatchType != GpuRuleMatchType::Regex) continue;
    const auto regex = std::make_shared<const RE2>(rule.Pattern, options);
    if (regex->ok()) {
      m_GpuRegexCache[rule.Pattern] = regex;
    } else {
      Framework::Log::Warning("[DeviceTier] Invalid GPU regex '{}': {}", rule.Pattern, regex->error());
    }
  }
}

std::optional<float> DeviceScorer::Match(const GpuNameRule& rule, const std::string& gpuName) const {
  // An empty pattern would fit every name and hide the rules after it.
  if (rule.Pattern.empty()) return std::nullopt;
  const bool isFixed = rule.ScoreType == GpuRuleScoreType::Fixed;
  if (rule.MatchType == GpuRuleMatchType::Contains) {
    // A plain text match captures no number, so such a rule can score only when its score is
    // fixed.
    return isFixed && ContainsIgnoreCase(gpuName, rule.Pattern) ? std::optional(rule.FixedScore) : std::nullopt;
  }

  const auto compiled = m_GpuRegexCache.find(rule.Pattern);
  // A pattern that did not compile has no entry, and its rule is passed over.
  if (compiled == m_GpuRegexCache.end()) return std::nullopt;
  const RE2& regex = *compiled->second;
  // One more than the capturing groups, because group 0 is the whole match.
  const int groupCount = regex.NumberOfCapturingGroups() + 1;
  std::vector<re2::StringPiece> groups(groupCount);
  if (!regex.Match(gpuName, 0, gpuName.size(), RE2::UNANCHORED, groups.data(), groupCount)) return std::nullopt;
  if (isFixed) return rule.FixedScore;

  // An index below 1 means the first capturing group.
  const int index = std::max(rule.GroupIndex, 1);
  // With the pattern "gpu ([0-9]+)" and the name "GPU 650", group 1 gives 650, and of thresholds
  // 600 and 700 the one at 600 sets the score. A missing group, a text that is no number, or a
  // number below every threshold falls back to DefaultScore.
  const auto model = index < groupCount ? Parse<int>({groups[index].data(), groups[index].size()}) : std::nullopt;
  if (!model) return rule.DefaultScore;
  return StepScore(rule.Thresholds, &GpuNumericThreshold::Min, *model).value_or(rule.DefaultScore);
}

REFLECT_ENUM(DeviceTier, Low, Medium, High)

REFLECT(EvaluationResult, type) {
  type.ReadOnly("Tier", &EvaluationResult::Tier);
  type.ReadOnly("Score", &EvaluationResult::Score);
  // The parts are given before weighting, so they do not add up to Score.
  type.ReadOnly("MemoryScore", &EvaluationResult::MemoryScore);
  type.ReadOnly("GpuScore", &EvaluationResult::GpuScore);
  type.ReadOnly("CpuScore", &EvaluationResult::CpuScore);
  type.ReadOnly("FillPenalty", &EvaluationResult::FillPenalty);
  type.ReadOnly("ForcedLow", &EvaluationResult::ForcedLow);
}

}  // namespace Engine
