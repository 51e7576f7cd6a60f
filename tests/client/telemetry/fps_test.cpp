/*
 * Feeds the frame rate counter with frames of chosen length and compares its figures, its colour
 * on the screen and the text of its panel. Frame lengths are fractions of powers of two, so the
 * expected rates come out whole. The drawing is judged by counting pixels of one colour in a
 * screenshot.
 */
#include "client/telemetry/fps.h"

#include "client/services/device_tier/device_tier_component.h"
#include "client/shell/game_main.h"
#include "runtime/os/device.h"
#include "runtime/os/screen.h"
#include "runtime/scene/time.h"
#include "tests/support/gestures.h"
#include "tests/support/pixels.h"

namespace GamePlay {
namespace {

using namespace Runtime;
using namespace Testing;

int Count(Color32 color) { return CountPixels(Screenshot(), IsColor(color)); }

TEST(FpsTest, MeasuresByTheRealClockAndStaysHiddenByDefault) {
  TestApp app;
  const auto fps = GameObject::Make("FPS")->AddComponent<FPS>();
  EXPECT_EQ(fps->GetDetailedFPSInfo(), "Current: 0, Avg: 0, Min: 0, Max: 0");
  app.Step(32, 1.0 / 64);
  Time::SetScale(2);
  // Half a second at 64 and a quarter at 16 give two samples, whose mean is 40; frames over time
  // would give 48. The doubled time scale must not show in the figures.
  app.Step(4, 1.0 / 16);
  EXPECT_EQ(fps->GetDetailedFPSInfo(), "Current: 16, Avg: 40, Min: 16, Max: 64");
  EXPECT_TRUE(fps->IsFPSLow() && !fps->IsFPSCritical());
  fps->ResetFPSStats();
  app.Step(8, 1.0 / 32);
  EXPECT_EQ(fps->GetDetailedFPSInfo(), "Current: 32, Avg: 32, Min: 32, Max: 32");
  EXPECT_EQ(Count(Color::Green()), 0);
}

TEST(FpsTest, ColourFollowsTheRateAndAClickOpensThePanel) {
  TestApp app({.settings = {{"showFrameRate", "true"}, {"screen.height", "560"}}});
  GameObject::Make("FPS")->AddComponent<FPS>();
  for (const auto& [rate, color] :
       {std::pair<int, Color32>{8, Color::Red()}, {16, {255, 235, 4, 255}}, {64, Color::Green()}}) {
    // Half a second at each rate, for example 4 frames of an eighth, is enough for the colour to
    // change.
    app.Step(rate / 2, 1.0 / rate);
    EXPECT_GT(Count(color), 100) << rate;
  }
  const int counterAlone = Count(Color::Green());
  // The y axis runs upwards, so this point lies 130 below the top edge.
  const Vector2 counter(150, Screen::Size().y - 130);
  Tap(app, counter);
  SaveScreenshot("fps");
  EXPECT_GT(Count(Color::Green()), 2 * counterAlone);
  Tap(app, counter);
  // The second tap closes the panel, which must leave exactly the pixels of the counter alone.
  EXPECT_EQ(Count(Color::Green()), counterAlone);
}

TEST(FpsTest, PanelTellsTheTiersAndTheScores) {
  TestApp app({.settings = {{"screen.width", "720"}, {"screen.height", "1280"}}});
  EXPECT_EQ(FPS::BuildEvalDetail(), "DeviceTier unavailable");
  GameObject::Make("Tiers")->AddComponent<Engine::DeviceTierComponent>();
  GameMain::InitBuiltinComponents();
  // The machine is described after the component was made, so the scores must be worked out when
  // they are asked for.
  Device::Machine() = {.processorCount = 8, .processorMegahertz = 2800, .memoryMegabytes = 8192};
  Device::SetGraphics({.name = "Adreno 730", .memoryMegabytes = 512, .shaderLevel = 45});
  EXPECT_THAT(FPS::BuildQualitySummary(), testing::EndsWith("idx=2)\nSaved: Mid  (saved != applied)"));
  EXPECT_EQ(FPS::BuildEvalDetail(),
            "Score: 76.0  Eval: High\nCPU: 56.0  cores=8  freq=2800MHz\nGPU: 85.0  vram=512MB\n  Adreno 730\n"
            "Memory: 80.0  ram=8192MB\nFillPenalty: 0.0  res=720x1280\nShaderLevel: 45  ForcedLow: False\n"
            "Device: Unknown");
}

}  // namespace
}  // namespace GamePlay
