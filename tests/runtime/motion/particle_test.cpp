/*
 * Advances particle clouds by set spans of time and counts the particles alive, once over
 * differing frame lengths and once with settings and times far out of range.
 */
#include <gtest/gtest.h>

#include "runtime/motion/particles/particle_cloud.h"
#include "runtime/render/geometry.h"

namespace Runtime {
namespace {

TEST(ParticleCloudTest, EmissionDoesNotDependOnTheFrameRate) {
  ParticleSettings settings{.duration = 1, .startDelay = 0.5f, .rate = 4, .bursts = {{0, 10}}, .lifetime = 1.1f};
  // After the delay 2 seconds are emitted. Looping leaves the burst of 10 at second 1 and the five
  // born from 1 to 2; without it only the particle born at 1 is still younger than 1.1.
  for (const auto& [looping, alive] : {std::pair{true, 15}, {false, 1}}) {
    for (const int frames : {1, 4, 64}) {
      settings.looping = looping;
      ParticleCloud cloud(settings);
      cloud.StartEmitting();
      for (int i = 0; i < frames; ++i) cloud.Advance(2.5f / static_cast<float>(frames), {});
      EXPECT_EQ(cloud.Count(), alive) << frames;
      EXPECT_EQ(cloud.IsEmitting(), looping);
    }
  }
}

TEST(ParticleCloudTest, AbsurdSettingsAreBounded) {
  const ParticleSettings settings{.duration = 0, .maxParticles = 50, .rate = 1e30f, .bursts = {{0, INT32_MAX}}};
  ParticleCloud cloud(settings);
  cloud.StartEmitting();
  for (const float seconds : {1.0f, NAN, INFINITY, -1.0f}) cloud.Advance(seconds, {});
  EXPECT_EQ(cloud.Count(), 50);
}

}  // namespace
}  // namespace Runtime
