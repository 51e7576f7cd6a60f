/*
 * Holds the chosen quality level and the requested sample count as process-wide state, and picks
 * the constant profile by the level. Both setters bring their argument into range before storing
 * it, so the level is always a valid index.
 */
#include "runtime/render/quality.h"

#include "runtime/reflect/reflect.h"
#include "runtime/render/render_pipeline.h"

namespace Runtime {
namespace {

constexpr Quality::Profile kProfiles[Quality::kLevelCount] = {
    {.name = "Low", .skippedMipmaps = 1, .blendsMipmaps = false, .antialiases = false},
    {.name = "Medium", .skippedMipmaps = 0, .blendsMipmaps = false, .antialiases = true},
    {.name = "High", .skippedMipmaps = 0, .blendsMipmaps = true, .antialiases = true}};

int s_Level = Quality::kLevelCount - 1;
int s_AntiAliasing = 2;

}  // namespace

int Quality::Level() { return s_Level; }

void Quality::SetLevel(int level) {
  level = std::clamp(level, 0, kLevelCount - 1);
  // The new level is stored before the rebuild, so a feature's Build already reads the new
  // profile. At level 2, SetLevel(7) clamps to 2 and rebuilds nothing.
  if (std::exchange(s_Level, level) != level) RenderPipeline::RebuildFeatures();
}

const Quality::Profile& Quality::Current() { return kProfiles[s_Level]; }

int Quality::AntiAliasing() { return s_AntiAliasing; }

void Quality::SetAntiAliasing(int samples) {
  samples = std::max(samples, 0);
  if (std::exchange(s_AntiAliasing, samples) != samples) RenderPipeline::RebuildFeatures();
}

REFLECT(Quality, type) {
  type.StaticProperty("Level", &Quality::Level, &Quality::SetLevel);
  type.StaticProperty("Name", [] { return Quality::Current().name; });
  type.StaticProperty("AntiAliasing", &Quality::AntiAliasing, &Quality::SetAntiAliasing);
}

}  // namespace Runtime
