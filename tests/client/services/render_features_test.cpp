/*
 * Checks the render features: the Gaussian blur, the depth copy and the shader time that can be
 * paused. The blur tests draw a red and a blue half and count mixed pixels in a screenshot, which
 * is 0 for a sharp picture and grows when the edge is smeared. The features and their events are
 * shared through static accessors, so tests that add listeners remove them again before their
 * locals go out of scope.
 */
#include "client/services/device_tier/device_tier_component.h"
#include "client/services/rendering/copy_depth_feature.h"
#include "client/services/rendering/gaussian_blur_feature.h"
#include "client/services/rendering/time_override_feature.h"
#include "runtime/render/blit.h"
#include "runtime/render/render_pipeline.h"
#include "runtime/render/shader.h"
#include "runtime/render/shader_source.h"
#include "runtime/scene/time.h"
#include "tests/client/services/render_scene.h"
#include "tests/framework/framework_test.h"
#include "tests/support/pixels.h"

namespace Engine {
namespace {

using namespace Runtime;
using Testing::IsColor;

constexpr Color32 kRed{255, 0, 0};
constexpr Color32 kBlue{0, 0, 255};

class RenderFeaturesTest : public Testing::FrameworkTest {
 protected:
  RenderFeaturesTest() : FrameworkTest({.settings = {{"screen.width", "200"}, {"screen.height", "100"}}}) {
    scene.Box({0, 0, 100, 100}, Color::Red());
    scene.Box({100, 0, 100, 100}, Color::Blue());
    app.Step();
  }

  // Of the pixels across the middle row, how many are neither red nor blue.
  static int Mixed(const Bitmap& picture) {
    int mixed = 0;
    for (int x = 0; x < picture.Width(); ++x) {
      const Color32 pixel = picture.Pixel(x, 50);
      // The comparison is exact, so a pixel that is off by a single step in one channel already
      // counts as mixed.
      if (pixel != kRed && pixel != kBlue) ++mixed;
    }
    return mixed;
  }

  Testing::CanvasCamera scene{8, 0};
  Handle<GaussianBlurFeature> blur = GaussianBlurFeature::Instance();
};

TEST_F(RenderFeaturesTest, BlurLevelsHalveDownToSixAndWeighByTheGaussian) {
  const auto target = Create<RenderTexture>(1920, 1080);
  GaussianBlurRenderPass pass(std::make_shared<GaussianBlurSettings>());
  // The pass is set up by hand, without the pipeline, so its levels can be inspected before
  // Cleanup. Sizes halve in whole numbers and drop the remainder: 135 becomes 67, 67 becomes 33
  // and 33 becomes 16.
  pass.Setup({*scene.camera, *target, target->Area()});
  EXPECT_EQ(pass.MipCount(), 6);
  EXPECT_EQ(pass.WeightFactor(), 1);
  std::vector<std::pair<int, int>> sizes;
  for (const auto& level : pass.Levels()) sizes.emplace_back(level->Width(), level->Height());
  EXPECT_THAT(sizes, testing::ElementsAre(std::pair(960, 540), std::pair(480, 270), std::pair(240, 135),
                                          std::pair(120, 67), std::pair(60, 33), std::pair(30, 16)));
  EXPECT_EQ(GaussianBlurRenderPass::ReductionPass(480), 0);
  EXPECT_EQ(GaussianBlurRenderPass::ReductionPass(240), 1);
  pass.Cleanup();
  // For the same first argument the weight climbs from about 0.002 at 0 to exactly 1 at 5.
  EXPECT_NEAR(GaussianBlurRenderPass::Weight(2, 0), 0.00211, 0.00001);
  EXPECT_EQ(GaussianBlurRenderPass::Weight(2, 5), 1);
}

TEST_F(RenderFeaturesTest, BlurRunsOnlyForItsCamerasWhileOnAndStrong) {
  ASSERT_TRUE(blur);
  EXPECT_EQ(Mixed(Testing::Screenshot()), 0);
  // Registering a camera and enabling the blur are separate conditions, and both must hold. The
  // screenshots on either side of EnableBlur show that registration alone changes nothing.
  blur->AddBlurCamera(scene.camera, RenderStage::AfterRendering);
  EXPECT_EQ(Mixed(Testing::Screenshot()), 0);  // it is off until enabled
  blur->EnableBlur();
  const Bitmap blurred = Testing::SaveScreenshot("blur");
  EXPECT_GT(Mixed(blurred), 10);
  // The first blue column should be near an even mix of red and blue, about 128 in each, with a
  // wide tolerance because the exact value depends on the blur's weights.
  EXPECT_THAT(blurred.Pixel(100, 50), IsColor({128, 0, 128}, 40));

  blur->SetBlurIntensity(0);
  // At intensity 0 the feature remains enabled with its camera registered, yet queues no pass, so
  // the picture is untouched. The intensity is raised again for the mask checks below.
  RenderPasses passes;
  blur->QueuePasses(*scene.camera, passes);
  EXPECT_TRUE(passes.empty());
  EXPECT_EQ(Mixed(Testing::Screenshot()), 0);
  blur->SetBlurIntensity(2);

  // A mask keeps the picture sharp where it is black.
  blur->EnableBlurMask(Testing::PaintTexture({"K"}));
  EXPECT_EQ(Mixed(Testing::Screenshot()), 0);
  blur->DisableBlurMask();
  EXPECT_GT(Mixed(Testing::Screenshot()), 10);

  std::vector<std::string> told;
  GaussianBlurFeature::AfterFeatureRecreated().Add([&] { told.push_back("recreated"); });
  // A rebuild drops the runtime state: the blur is off and no camera is registered afterwards.
  // Whoever still wants the blur has to ask again, for which AfterFeatureRecreated gives the
  // signal.
  GaussianBlurFeature::OnAfterQualityLevelChanged();
  EXPECT_THAT(told, testing::ElementsAre("recreated"));
  EXPECT_FALSE(blur->IsRuntimeEnabled());
  EXPECT_EQ(blur->Settings().CameraCount(), 0);
  EXPECT_EQ(Mixed(Testing::Screenshot()), 0);
  // The listener holds a reference to told, a local of this test. Left in the static event, it
  // would be called later with a dangling reference.
  GaussianBlurFeature::AfterFeatureRecreated().Clear();
}

TEST_F(RenderFeaturesTest, ApplyingADeviceTierTurnsTheBlurOff) {
  const auto tiers = Add<DeviceTierComponent>();
  int told = 0;
  GaussianBlurFeature::AfterFeatureRecreated().Add([&] { ++told; });
  // The same tier is applied twice on purpose. The second round changes no quality level but must
  // still turn the blur off. The listener therefore hears two rebuilds in the first round and one
  // in the second, 3 in total.
  for (const DeviceTier tier : {DeviceTier::Low, DeviceTier::Low}) {
    blur->AddBlurCamera(scene.camera, RenderStage::AfterRendering);
    blur->EnableBlur();
    tiers->ApplyProfile(tier);
    EXPECT_FALSE(blur->IsRuntimeEnabled());
    EXPECT_EQ(blur->Settings().CameraCount(), 0);
  }
  EXPECT_EQ(told, 3);  // the first change of quality also rebuilt the feature
  GaussianBlurFeature::AfterFeatureRecreated().Clear();
}

TEST_F(RenderFeaturesTest, DepthCopyHoldsWhatTheCameraDrewWithDepth) {
  const auto writesDepth = Create<Material>(*Create<Shader>(ShaderSource::Parse(R"(
      #pass
      #depth write
      #fragment
      vec4 Shade() { return v_Color; }
  )",
                                                                                "Test/WritesDepth")));
  // This green box covers the red half with a material that writes depth. The blue half keeps its
  // ordinary material, which leaves no depth, so the copy should hold the far plane there.
  scene.Box({0, 0, 100, 100}, Color::Green())->SetMaterial(writesDepth);
  scene.canvas->SetPlaneDistance(1);
  const auto shipped = CopyDepthFeature::Instance();
  EXPECT_FALSE(shipped->IsActive());
  // A second feature is added to the pipeline because the shipped one is inactive. The shipped one
  // must still have no texture after the drawn frame, which shows that the copy came from the new
  // feature.
  const auto copy = Create<CopyDepthFeature>();
  copy->depthUsesPrepass = false;
  RenderPipeline::AddFeature(*copy);
  app.StepDrawn();
  EXPECT_FALSE(shipped->DepthTexture());
  ASSERT_TRUE(copy->DepthTexture());
  EXPECT_EQ(copy->DepthTexture()->Format(), TargetFormat::Float);
  EXPECT_EQ(copy->DepthTexture()->Name(), "_CameraDepthTexture");
  EXPECT_TRUE(Shader::Globals().GetTexture("_CameraDepthTexture"));
  // The copy is a float target, so it is drawn into an ordinary render texture of screen size
  // before its pixels are read as values from 0 to 255.
  const auto readable = Create<RenderTexture>(200, 100);
  Blit(*copy->DepthTexture(), *readable);
  const Bitmap depth = readable->ReadPixels();
  EXPECT_LT(depth.Pixel(50, 50).r, 250);   // the green box
  EXPECT_EQ(depth.Pixel(150, 50).r, 255);  // the far plane
}

TEST_F(RenderFeaturesTest, PausedShaderTimeStandsStillAndContinuesFromWhereItStopped) {
  TimeOverrideFeature::Enable(true);
  app.StepSeconds(1);
  const float before = TimeOverrideFeature::GetAdjustedTime();
  ShaderManager::Pause();
  // Pauses do not add up. The second call neither moves the moment at which time stopped nor calls
  // for a second Resume.
  ShaderManager::Pause();
  app.StepSeconds(2);
  ShaderManager::Resume();
  app.StepDrawn();
  // The first frame drawn after Resume shows exactly the time of the pause with a delta of zero,
  // so the two paused seconds do not appear as a jump.
  EXPECT_EQ(TimeOverrideFeature::GetAdjustedTime(), before);
  EXPECT_EQ(Shader::Globals().GetVector("kiln_DeltaTime"), Vector4());
  EXPECT_EQ(Shader::Globals().GetVector("_Time").y, before);

  Time::SetScale(0);  // the pause at a stopped clock must not send time backwards
  ShaderManager::Resume();
  app.StepSeconds(1);
  EXPECT_NEAR(TimeOverrideFeature::GetAdjustedTime(), before, 1e-4);
  Time::SetScale(1);
  ShaderManager::Pause();
  app.StepSeconds(1);
  ShaderManager::Resume(true);
  EXPECT_FALSE(TimeOverrideFeature::IsPaused());
  app.StepSeconds(0.5);
  app.StepDrawn();
  // Half a second plus one frame of 1/60 has passed since the resume. The tolerance of 0.02 is far
  // below the paused second, so counting that second would fail the check.
  EXPECT_NEAR(TimeOverrideFeature::GetAdjustedTime(), before + 0.5 + 1.0 / 60, 0.02);
  EXPECT_GT(Shader::Globals().GetVector("kiln_DeltaTime").x, 0);
  EXPECT_EQ(app.LuaError("Host.Engine.ShaderManager.Pause() assert(Host.Engine.TimeOverrideFeature.IsPaused)"),
            "no error");
}

}  // namespace
}  // namespace Engine
