/*
 * Runs the UILive2D widget on a real model, copied from the content directory into the test
 * application's folder. A test makes a widget on the canvas, loads the model over several frames,
 * then reads the parameters the puppet shows or counts pixels in the widget's texture. The model
 * may be read only once loading has ended. Widgets share one manager, which hands out the
 * positions that keep their models apart.
 */
#include <gmock/gmock.h>

#include "client/services/sound/sound.h"
#include "client/ui/media/ui_live2d.h"
#include "runtime/motion/puppets/puppet.h"
#include "runtime/os/files.h"
#include "runtime/render/camera.h"
#include "runtime/render/render_texture.h"
#include "runtime/scene/rect_transform.h"
#include "runtime/toolkit/canvas/canvas.h"
#include "runtime/toolkit/events/pointer_event_data.h"
#include "tests/framework/sound/sound_test.h"
#include "tests/support/pixels.h"

namespace Engine {
namespace {

using namespace Runtime;
using ::testing::ElementsAre;

// The source directory is fixed when the tests are built, so they read the model from there
// wherever they are run.
const Path kContent = Path(ZUVI_SOURCE_DIR) / "content";
constexpr char kModel[] = "Assets/Main/Live2D/aoi/aoi.prefab";

// Built on the sound fixture because the mouth is driven by a voice that has to play. Besides the
// model it writes a prefab with nothing in it, for a load that finds its file but no model.
class Live2DTest : public Testing::SoundTest {
 protected:
  Live2DTest() {
    for (const char* file : {"aoi.png", "aoi.png.meta", "aoi.puppet", "aoi.prefab", "aoi.animator", "aoi.expressions",
                             "idle.clip", "wave.clip"}) {
      const std::string path = std::string("Assets/Main/Live2D/aoi/") + file;
      app.Folder().Write(path, ReadFile(kContent / path));
    }
    app.Folder().Write("Assets/Main/Audio/Voice/aoi_hello.wav",
                       ReadFile(kContent / "Assets/Main/Audio/Voice/aoi_hello.wav"));
    app.Folder().Write("Assets/Main/Live2D/bare.prefab", R"({"name": "bare"})");
    // The canvas exists by now, since members are initialised before the constructor's body runs.
    app.Lua().Globals().Set("canvas", canvas);
  }

  // Anchors and pivot are all at the lower left, so the area's x and y are the widget's lower left
  // corner and its size needs no conversion.
  Handle<UILive2D> Widget(Rect area = {0, 0, 256, 256}) {
    return app
        .Spawn(fmt::format(
                   R"({{"name": "live2d", "rect": {{"m_AnchorMin": [0, 0], "m_AnchorMax": [0, 0], "m_Pivot": [0, 0],
            "m_AnchoredPosition": [{}, {}], "m_SizeDelta": [{}, {}]}}, "components": [{{"type": "UILive2D"}}]}})",
                   area.x, area.y, area.width, area.height),
               canvas->GetTransform())
        ->GetComponent<UILive2D>();
  }
  // Waits without checking for failure, so it suits a model known to load. The extra frames let
  // the puppet run a little before a test reads it.
  void Load(const Handle<UILive2D>& widget) {
    widget->LoadModel(kModel, {});
    app.StepUntil([&] { return widget->IsModelLoaded(); });
    app.Step(3);
  }
  float Shown(const Handle<UILive2D>& widget, std::string_view parameter) {
    return widget->Model()->ShownValue(parameter);
  }
  // The lowest and the highest value a parameter shows over some seconds.
  std::pair<float, float> Range(const Handle<UILive2D>& widget, std::string_view parameter, double seconds) {
    // Starting from the infinities, the first sample replaces both bounds.
    float low = INFINITY;
    float high = -INFINITY;
    // Sampling moves the application on by the given seconds, so whatever a test reads next is the
    // state at the end of that span.
    for (double t = 0; t < seconds; t += Testing::TestApp::kFrame) {
      app.Step();
      low = std::min(low, Shown(widget, parameter));
      high = std::max(high, Shown(widget, parameter));
    }
    return {low, high};
  }
  static int Drawn(const Handle<UILive2D>& widget) {
    const Bitmap pixels = widget->Texture()->ReadPixels();
    int count = 0;
    for (int y = 0; y < pixels.Height(); ++y) {
      // Counts pixels that are more than half opaque, which leaves out an empty background.
      for (int x = 0; x < pixels.Width(); ++x) count += pixels.Pixel(x, y).a > 128;
    }
    return count;
  }

  Handle<Canvas> canvas = GameObject::MakeRect("canvas")->AddComponent<Canvas>();
};

// The script's variable becomes false on failure and a name on success. The wait ends in both
// cases, and a failed load shows up in the comparison.
TEST_F(Live2DTest, ScriptsLoadAModelThatIdlesAndBlinks) {
  const auto widget = Widget();
  app.Lua().Globals().Set("widget", widget);
  EXPECT_EQ(app.LuaError(R"(
    widget:LoadModel("Assets/Main/Live2D/aoi/aoi.prefab", function(ok, model) loaded = ok and model.GameObject.Name end)
  )"),
            "no error");
  app.StepUntil([&] { return !app.Lua().Globals().Get("loaded").IsNothing(); });
  EXPECT_EQ(app.Lua().Globals().Get("loaded").ToString(), "aoi(Clone)");
  // Five seconds are long enough to catch the eye both shut and open. The check after it wants the
  // eye open again at the end.
  const auto [low, high] = Range(widget, "ParamEyeLOpen", 5);
  EXPECT_LT(low, 0.1f);
  EXPECT_GT(high, 0.9f);
  EXPECT_GT(Shown(widget, "ParamEyeLOpen"), 0.9f);
  app.StepDrawn();
  EXPECT_GT(Drawn(widget), 2000);
  EXPECT_EQ(widget->RawImage()->GetColor().a, 1);
  (void)Testing::SaveScreenshot("live2d");
}

TEST_F(Live2DTest, AWaveReportsItsLengthAndMovesTheArm) {
  const auto widget = Widget();
  Load(widget);
  float length = -1;
  widget->PlayAnimation("wave", false, [&](float seconds) { length = seconds; });
  // The length comes through the callback before PlayAnimation returns, so no frame is stepped
  // here.
  EXPECT_FLOAT_EQ(length, 1.6f);
  const Handle<Transform> arm = widget->Model()->GetTransform()->Find("Parts/body/arm");
  const float rest = arm->LocalEulerAngles().z;
  // One second lies within the 1.6 s of the clip, so the arm is still raised. The further second
  // below goes past its end, and the arm has come down.
  const auto [low, high] = Range(widget, "ParamArmR", 1);
  EXPECT_GT(high, 0.9f);
  EXPECT_GT(arm->LocalEulerAngles().z, rest + 60);
  app.StepSeconds(1);
  EXPECT_LT(Shown(widget, "ParamArmR"), 0.05f);

  widget->PlayAnimation("nothing", false, [&](float seconds) { length = seconds; });
  // The variable still held 1.6, so a zero proves that an unknown name is answered too.
  EXPECT_EQ(length, 0);
}

TEST_F(Live2DTest, TheMouthFollowsTheVoiceAndClosesInItsSilences) {
  const auto widget = Widget();
  Load(widget);
  // Runs the same course for both ways of starting a voice. Time is counted from the moment the
  // mouth opens, so a delay before the sound starts does not matter.
  const auto speak = [&](auto play) {
    play();
    app.StepUntil([&] { return Shown(widget, "ParamMouthOpenY") > 0.3f; });
    // The first syllable ends within 0.35 s, and 0.2 s of silence follow.
    app.StepSeconds(0.3);
    // Watches from 0.3 to 0.5 s after the opening and takes the lowest value, since the mouth may
    // still be closing when the watch begins.
    EXPECT_LT(Range(widget, "ParamMouthOpenY", 0.2).first, 0.1f);
    app.StepSeconds(0.15);
    // By now 0.65 s have passed and the silence is over, so it is the stop that must close the
    // mouth.
    widget->StopAudio();
    app.StepSeconds(0.2);
    EXPECT_LT(Shown(widget, "ParamMouthOpenY"), 0.05f);
  };
  speak([&] { EXPECT_GE(widget->PlayAudio("Voice/aoi_hello.wav", {}), 0); });
  speak([&] { EXPECT_GE(Sound::PlayMusicForLive2d("Voice/aoi_hello.wav", widget), 0); });

  int completed = 0;
  // An empty path plays nothing and returns -1, but still completes, once and before the call
  // returns.
  EXPECT_EQ(widget->PlayAudio("", [&] { ++completed; }), -1);
  EXPECT_EQ(completed, 1);
}

// Models live in one world, so distance is what separates them: neighbouring slots lie 100 units
// apart. With the first model hidden, any pixel in the first texture would have to come from the
// second.
TEST_F(Live2DTest, TwoWidgetsNeverShowEachOthersModel) {
  const auto first = Widget({0, 0, 128, 128});
  const auto second = Widget({128, 0, 128, 128});
  Load(first);
  Load(second);
  EXPECT_EQ(second->RenderCamera()->GetTransform()->LocalPosition().x -
                first->RenderCamera()->GetTransform()->LocalPosition().x,
            100);
  first->Model()->GetGameObject()->SetActive(false);
  app.StepDrawn();
  EXPECT_EQ(Drawn(first), 0);
  EXPECT_GT(Drawn(second), 500);
}

TEST_F(Live2DTest, OnlyTheLatestLoadCountsAndAFailureIsReported) {
  const auto widget = Widget();
  std::vector<std::string> results;
  // A plus needs both success and a model, so a success reported without a model counts as a
  // failure.
  const auto note = [&](std::string name) {
    return UILive2D::LoadCallback(
        [&results, name](bool ok, Handle<Transform> model) { results.push_back(name + (ok && model ? "+" : "-")); });
  };
  widget->LoadModel("Assets/Main/Live2D/missing.prefab", note("missing"));
  // Follows the first load with no frame between, so the missing file's result is out of date when
  // it comes and its callback is dropped.
  widget->LoadModel("Assets/Main/Live2D/bare.prefab", note("bare"));
  app.StepUntil([&] { return !results.empty(); });
  app.StepUntilIdle();
  EXPECT_THAT(results, ElementsAre("bare-"));
  EXPECT_FALSE(widget->IsModelLoaded());
  EXPECT_EQ(app.TakeErrors().size(), 1u);

  Load(widget);
  widget->UnloadModel();
  float length = -1;
  // Without a model the animation still answers, with a length of 0, and stopping the audio does
  // no harm.
  widget->PlayAnimation("wave", false, [&](float seconds) { length = seconds; });
  widget->StopAudio();
  EXPECT_EQ(length, 0);
  EXPECT_TRUE(app.Logged("Motion controller is null or model not loaded!"));
}

TEST_F(Live2DTest, AClickHitsTheModelAndExpressionsAreChosenByIndexUntilItIsUnloaded) {
  const auto widget = Widget();
  Load(widget);
  // The middle of the widget is the middle of the view, where the model stands.
  const auto click = [&] {
    const auto event = PointerEventData::Create();
    event->position = widget->GetTransform()->TransformPoint({0, 0, 0}).Xy();
    widget->RawImage()->OnPointerClick(*event);
    return widget->RawImage()->HitCount();
  };
  EXPECT_GT(click(), 0);
  widget->PlayExpression(0);
  // Has to come before the bad index, whose message contains the same word.
  EXPECT_FALSE(app.Logged("Expression"));
  widget->PlayExpression(99);
  EXPECT_TRUE(app.Logged("Expression index 99 out of range (0-"));

  widget->UnloadModel();
  // The count falls back to zero, so hits on a model that is gone do not linger.
  EXPECT_EQ(click(), 0);
  widget->PlayExpression(0);
  EXPECT_TRUE(app.Logged("Expression controller is null or model not loaded!"));

  // A load still under way when the widget goes makes nothing and calls nothing.
  bool called = false;
  widget->LoadModel(kModel, [&](bool, Handle<Transform>) { called = true; });
  DestroyImmediate(widget->GetGameObject());
  app.StepUntilIdle();
  app.Step(3);
  EXPECT_FALSE(called);
}

// Expects the slots 0 to 255 in order, so no widget may hold one when the test starts.
TEST_F(Live2DTest, SlotsRunOutAfter256AndTheLatestReleasedComesBackFirst) {
  UILive2DManager& slots = UILive2DManager::Instance();
  for (int i = 0; i < UILive2DManager::MaxSlotCount; ++i) EXPECT_EQ(std::get<1>(slots.AcquirePosX()), i);
  EXPECT_THROW(slots.AcquirePosX(), std::logic_error);
  EXPECT_TRUE(app.Logged("UILive2D position slots exhausted (max 256)"));
  app.TakeErrors();
  slots.ReleaseSlot(7);
  slots.ReleaseSlot(3);
  // Lies outside the 256 slots and is ignored: the next two calls return 3 and 7, the reverse of
  // their release. Each position is the slot times 100.
  slots.ReleaseSlot(300);
  EXPECT_EQ(slots.AcquirePosX(), std::tuple(300.0f, 3));
  EXPECT_EQ(slots.AcquirePosX(), std::tuple(700.0f, 7));
}

// A texture cannot have a side of zero, so a rectangle without a size falls back to 512 and says
// so in the log.
TEST_F(Live2DTest, AWidgetWithoutASizeDrawsIntoADefaultTexture) {
  const auto widget = Widget({0, 0, 0, 0});
  Load(widget);
  EXPECT_EQ(widget->Texture()->Width(), 512);
  EXPECT_TRUE(app.Logged("using default 512 x 512"));
}

}  // namespace
}  // namespace Engine
