/*
 * Checks how a device is scored, how the score becomes a tier, and how the tier is applied, stored
 * and re-evaluated when a newer configuration arrives. The tests overwrite the facts that the
 * Device class reports and then ask the component again. The stored tier lives in the setting
 * component, which is why the fixture adds that one before the tier component.
 */
#include "client/services/device_tier/device_tier_component.h"
#include "client/services/device_tier/device_tier_config.h"
#include "framework/resources/resource_component.h"
#include "framework/settings/setting_component.h"
#include "runtime/os/app_settings.h"
#include "runtime/os/device.h"
#include "runtime/os/screen.h"
#include "runtime/reflect/reflect.h"
#include "runtime/render/quality.h"
#include "tests/framework/framework_test.h"

namespace Engine {
namespace {

using namespace Runtime;
using enum DeviceTier;

constexpr char kConfigPath[] = "Assets/Main/Configs/DeviceTierConfig.asset";

class DeviceTierTest : public Testing::FrameworkTest {
 protected:
  DeviceTierTest() : FrameworkTest({.files = {{"app.json", R"({"mode": "editor"})"}}}) {
    Device::Machine().processorCount = 8;
    Device::Machine().processorMegahertz = 2800;
    Pretend(8192, "Adreno (TM) 730");
  }

  // Replaces memory and graphics only; the processor keeps what the constructor or the test has
  // set.
  static void Pretend(int memory, std::string gpu, int gpuMemory = 512, int shaderLevel = 35) {
    Device::Machine().memoryMegabytes = memory;
    Device::SetGraphics({.name = std::move(gpu), .memoryMegabytes = gpuMemory, .shaderLevel = shaderLevel});
  }

  // Tells whether the configuration was taken. The callback writes to a local variable, so the
  // function must not return before the answer has come.
  bool Load() {
    std::optional<bool> taken;
    tiers->TryLoadConfig([&](bool answer) { taken = answer; });
    app.StepUntil([&] { return taken.has_value(); });
    return *taken;
  }

  Handle<Framework::SettingComponent> settings = Add<Framework::SettingComponent>();
  Handle<DeviceTierComponent> tiers = Add<DeviceTierComponent>("Tiers");
};

TEST_F(DeviceTierTest, GpuIsScoredByItsNameAndItsMemory) {
  // Names match in any letter case, as "geforce" shows, and an empty name with no memory still
  // scores 35.
  const std::tuple<std::string, int, float> cases[] = {
      {"Adreno (TM) 730", 512, 85}, {"mali-g610 MC6", 512, 60}, {"Mali-G52", 512, 25}, {"Apple A15 GPU", 512, 70},
      {"Adreno 540", 4096, 55.25f}, {"geforce", 0, 100},        {"Other", 2048, 40},   {"", 0, 35},
  };
  for (const auto& [name, memory, score] : cases) {
    Pretend(8192, name, memory);
    EXPECT_FLOAT_EQ(tiers->RefreshEvaluation().GpuScore, score) << name;
  }
  // Scoring alone stores nothing.
  EXPECT_FALSE(settings->HasSetting("QualityLevel"));
}

TEST_F(DeviceTierTest, TierFollowsTheScoreWithinTheHardLimits) {
  // The comma makes the pretence take effect before the evaluation. The parameter pack lets a case
  // leave out trailing facts and get the defaults.
  const auto tierOf = [&](auto... facts) { return Pretend(facts...), tiers->RefreshEvaluation().Tier; };
  Screen::SetDisplaySize(1280, 720);
  EXPECT_EQ(tierOf(8192, "Adreno 730"), High);
  EXPECT_NEAR(tiers->LastEvaluation()->Score, 76, 0.01);
  // The same GPU name scores 100 above, so it is the shader level of 30 that forces Low here, and
  // the 3072 megabytes in the next case.
  EXPECT_EQ(tierOf(8192, "GeForce", 512, 30), Low);
  EXPECT_EQ(tierOf(3072, "GeForce"), Low);
  Device::Machine().processorCount = 12;
  EXPECT_EQ(tierOf(5120, "GeForce"), Medium);
  // The score is high enough, so the Medium above comes from the memory limit.
  EXPECT_GT(tiers->LastEvaluation()->Score, 68);

  Screen::SetDisplaySize(2400, 1080);
  EXPECT_EQ(tierOf(6144, "Adreno 610"), Low);  // 50.7, after a penalty of 8
  // The same device facts give another tier once the platform is ios.
  AppSettings::Override("platform", "ios");
  EXPECT_EQ(tierOf(6144, "Adreno 610"), Medium);
}

TEST_F(DeviceTierTest, FirstFrameRateStaysThroughEveryChangeOfTier) {
  Pretend(3072, "GeForce");
  tiers->InitializeAndApply();
  EXPECT_EQ(Quality::Level(), 0);
  EXPECT_EQ(tiers->GetLive2DUpdateInterval(), 3);
  // Cycling from Low wraps round to High and stores it. With EvaluateEveryLaunch off, the second
  // start takes the stored High, although a fresh evaluation of 3072 megabytes would give Low.
  EXPECT_EQ(app.LuaError(R"(
      assert(Tiers.LastEvaluation.ForcedLow and not Tiers:ApplyConfig(nil))
      assert(Tiers:CycleTier() == Host.Engine.DeviceTier.High and Tiers:GetSpineTimeScaleMultiplier() == 1)
      Tiers.EvaluateEveryLaunch = false
      Tiers:InitializeAndApply())"),
            "no error");
  EXPECT_TRUE(app.Logged("Use cached tier=High"));
  EXPECT_TRUE(app.Logged("Applied profile tier=High, quality=2, msaa=Off, resolution=High, configVersion=1"));
  EXPECT_EQ(base->FrameRate(), 30);

  // 7 is no valid tier: CurrentTier falls back to Medium, while GetOrEvaluateTier ignores the
  // stored value and evaluates anew.
  settings->SetInt("QualityLevel", 7);
  EXPECT_EQ(tiers->CurrentTier(), Medium);
  EXPECT_EQ(tiers->GetOrEvaluateTier(), Low);
}

TEST_F(DeviceTierTest, NewerConfigurationEvaluatesOnce) {
  tiers->InitializeAndApply();
  // Without a resource component there is nothing to load with; after it is added, the file is
  // still missing. Both are answered with false.
  EXPECT_FALSE(Load());
  Add<Framework::ResourceComponent>();
  EXPECT_FALSE(Load());
  EXPECT_TRUE(app.Logged("Hot-update config load failed: "));

  // The first pattern is no valid regex and is skipped. The second finds 730 but asks for group 2
  // where only one exists, so its default score of 30 counts. The delimiter x is needed because
  // the pattern contains a bracket followed by a quote.
  app.Folder().Write(kConfigPath, R"x({"Version": 2, "GpuNameRules": [{"MatchType": "Regex", "Pattern": "("},
      {"MatchType": "Regex", "Pattern": "(\\d+)", "ScoreType": "NumericGroup", "GroupIndex": 2, "DefaultScore": 30}]})x");
  EXPECT_TRUE(Load());
  EXPECT_TRUE(app.Logged("Invalid GPU regex '(': "));
  EXPECT_EQ(tiers->LastEvaluation()->GpuScore, 30);
  tiers->ForceSetTier(High);
  // Loading the same version again succeeds but does not evaluate, so the forced tier stays.
  EXPECT_TRUE(Load());
  EXPECT_EQ(tiers->CurrentTier(), High);

  const auto bandless = std::make_shared<DeviceTierConfig>();
  bandless->MemoryScoreBands.clear();
  // A configuration without memory bands is refused.
  EXPECT_FALSE(tiers->ApplyConfig(bandless));
}

TEST_F(DeviceTierTest, DamagedConfigurationIsRefused) {
  Add<Framework::ResourceComponent>();
  // A field name that the type does not know makes the whole asset fail, instead of leaving the
  // version at its default.
  app.Folder().Write(kConfigPath, R"({"Verison": 2})");
  EXPECT_FALSE(Load());
  EXPECT_TRUE(app.Logged("asset type mismatch"));
}

}  // namespace
}  // namespace Engine
