// Skeletons: their files, their playback, and what the world's figure and the canvas's graphic draw of them.

#include <gmock/gmock.h>

#include "runtime/assets/asset_store.h"
#include "runtime/motion/skeletons/skeleton_figure.h"
#include "runtime/motion/skeletons/skeleton_figure_graphic.h"
#include "runtime/os/files.h"
#include "runtime/os/screen.h"
#include "runtime/reflect/reflect.h"
#include "runtime/render/bitmap.h"
#include "runtime/render/camera.h"
#include "runtime/render/material.h"
#include "runtime/render/sprite.h"
#include "runtime/scene/rect_transform.h"
#include "tests/support/pixels.h"
#include "tests/support/test_app.h"

namespace Runtime {
namespace {

using namespace Testing;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::ThrowsMessage;

// Two by two each: white, red and green, at a pixel to the unit.
Bytes PartsFile() {
  // The left edges 0, 2 and 4 have to agree with the rects in kPartsMeta, which cut the sheet back
  // into its three sprites.
  Bitmap sheet(6, 2);
  const std::pair<int, Color> cells[] = {{0, Color::White()}, {2, Color::Red()}, {4, Color::Green()}};
  for (const auto& [left, color] : cells) {
    Bitmap cell(2, 2);
    cell.Fill(color);
    sheet.Paste(cell, left, 0);
  }
  return sheet.EncodePng();
}

// Point filtering keeps neighbouring cells from bleeding into each other. With the pivot at a
// sprite's lower left corner, a part covers the two units right of and above its bone, so the hand
// on the arm at (4, 0) fills x 4 to 6 and y 0 to 2.
constexpr char kPartsMeta[] = R"({"filter": "Point", "pixelsPerUnit": 1, "pivot": [0, 0], "sprites": [
    {"name": "white", "rect": [0, 0, 2, 2]}, {"name": "red", "rect": [2, 0, 2, 2]}, {"name": "green", "rect": [4, 0, 2, 2]}]})";

// A body at the origin and a hand on an arm four units to its right.
constexpr char kSkeleton[] = R"({"atlas": {"asset": "Assets/parts.png"}, "size": [8, 4], "pivot": [0, 0],
  "bones": [{"name": "root"}, {"name": "arm", "parent": "root", "position": [4, 0]}],
  "parts": [{"name": "hand", "bone": "arm", "sprite": "green", "order": 1},
            {"name": "body", "bone": "root", "sprite": "white"}],
  "animations": [
    {"name": "swing", "bones": {"arm": {"turn": [[0, 0], [1, 90]]}}},
    {"name": "lift", "bones": {"arm": {"move": [[0, 0, 0], [1, 0, 2]]}},
     "events": [{"time": 0.5, "name": "top"}, {"time": 0, "name": "start"}]},
    {"name": "paint", "length": 1,
     "parts": {"body": {"sprite": [[0, "white"], [0.5, "red"], [0.75, null]], "color": [[0, "#ffffff"], [0.5, "#ff00ff"]]}}}]})";

// A screen of 8 x 4 on which the camera shows a unit in each pixel, from the origin up and right.
class SkeletonTest : public testing::Test {
 protected:
  // An orthographic size of 2 is half the height, so the view is 4 units high and, on a screen
  // twice as wide as high, 8 wide. Centred on (4, 2) it puts the origin in the lower left corner
  // of the screen.
  SkeletonTest() {
    Screen::SetDisplaySize(8, 4);
    app.Spawn(R"({"name": "eye", "transform": {"m_LocalPosition": [4, 2, -10]}, "components": [{"type": "Camera",
        "m_Orthographic": true, "m_OrthographicSize": 2, "m_BackgroundColor": "black"}]})");
    figure = app.Spawn(R"({"name": "figure", "components": [
        {"type": "SkeletonFigure", "m_Model": {"asset": "Assets/figure.skeleton"}}]})")
                 ->GetComponent<SkeletonFigure>();
  }
  // Runs after every test of the fixture, so an error that was merely reported, without changing a
  // pixel, fails the test too.
  ~SkeletonTest() override { EXPECT_THAT(app.TakeErrors(), IsEmpty()); }

  // In the letters of PaintTexture, the top row first.
  static std::vector<std::string> Rows() { return Letters(Screenshot()); }

  // Dereferences the result at once, so it suits only a skeleton that has the bone; the Lua test
  // shows that an unknown bone gives nil.
  Vector3 Arm() const { return *figure->BonePosition("arm"); }
  // Asks the figure anew each time, because DropPlayback makes it hand out another playback.
  SkeletonPlayback& Playback() const { return *figure->Playback(); }

  // Declared before the handle to the figure, so the app is built first and destroyed last. The
  // constructor's body can therefore spawn into it.
  TestApp app{{.files = {{"Assets/parts.png", PartsFile()},
                         {"Assets/parts.png.meta", kPartsMeta},
                         {"Assets/figure.skeleton", kSkeleton}}}};
  Handle<SkeletonFigure> figure;
};

TEST_F(SkeletonTest, AFigureDrawsItsPoseAsOneMeshThatFollowsTheAnimation) {
  EXPECT_THAT(Rows(), ElementsAre("KKKKKKKK", "KKKKKKKK", "WWKKGGKK", "WWKKGGKK"));
  EXPECT_EQ(figure->RunCount(), 1);

  figure->SetAnimation(0, "lift", false);
  // Half of the lift raises the arm by 1, so the hand covers y 1 to 3. Together with the body,
  // which starts at the origin, that gives bounds of 6 by 3.
  app.Step(5, 0.1);
  EXPECT_THAT(Rows(), ElementsAre("KKKKKKKK", "KKKKGGKK", "WWKKGGKK", "WWKKKKKK"));
  EXPECT_EQ(figure->GetBounds().Size(), Vector3(6, 3, 0));

  // A second track lays its turn over the first's move; replacing it is instant without a mix.
  figure->SetAnimation(1, "swing", false);
  // The lift has ended and holds the arm at (4, 2) while the swing reaches 90 degrees. Turned
  // about its lower left corner, the hand now lies left of the bone, over x 2 to 4.
  app.Step(10, 0.1);
  EXPECT_THAT(Rows(), ElementsAre("KKGGKKKK", "KKGGKKKK", "WWKKKKKK", "WWKKKKKK"));
  figure->SetAnimation(1, "paint", true);
  // Paint has no keys for the arm, so the swing's turn is gone at once. At 0.5 the body is the red
  // sprite under a magenta tint, and red times magenta is still red.
  app.Step(5, 0.1);
  EXPECT_THAT(Rows(), ElementsAre("KKKKGGKK", "KKKKGGKK", "RRKKKKKK", "RRKKKKKK"));  // the hand stays lifted
  EXPECT_EQ(Arm(), Vector3(4, 2, 0));

  // The colour is blended; the sprite holds until its next key, the last of which hides the part.
  app.Step(7, 0.1);
  EXPECT_THAT(Screenshot().Pixel(0, 0), IsColor(Color(1, 0.6f, 1)));
  // Now at 1.8, looped to 0.8 and so past the key at 0.75 that has no sprite.
  app.Step(6, 0.1);
  EXPECT_THAT(Rows()[3], "KKKKKKKK");

  figure->SetUpdating(false);
  // Had these steps counted, paint would stand at 0.1 of its next loop and show the white body
  // again.
  app.Step(3, 0.1);
  EXPECT_THAT(Rows()[3], "KKKKKKKK");
  figure->ClearTracks();
  // A step of no time still poses the figure, even while it does not update by itself. With no
  // tracks left, that is the pose the file starts from.
  figure->Step(0);
  EXPECT_THAT(Rows(), ElementsAre("KKKKKKKK", "KKKKKKKK", "WWKKGGKK", "WWKKGGKK"));
}

TEST_F(SkeletonTest, SettingAnAnimationMixesFromTheLastOverTheDefaultMix) {
  figure->SetAnimation(0, "lift", false);
  // One step more than the second the lift lasts, so the arm rests at the height of the last key.
  app.Step(11, 0.1);
  ASSERT_EQ(Arm(), Vector3(4, 2, 0));

  Playback().Mixing()->defaultMix = 1;
  figure->SetAnimation(0, "swing", false);
  // The lift gives a height of 2 and the swing none, so the mix stands at 1. The swing's 45
  // degrees against no turn in the lift make 22.5.
  app.Step(5, 0.1);
  // Half way: the lift, held at its end, and the swing at 45 degrees, each by half.
  EXPECT_NEAR(Arm().y, 1, 1e-4);
  // Each part takes four vertices, so 0 to 3 are the body's and 4 to 7 the hand's. The corner is
  // two units along the hand's lower edge, at x = 4 + 2 cos 22.5°, about 5.85.
  const Vertex corner = figure->Mesh().vertices[7];  // bottom right of the hand, drawn after the body
  EXPECT_NEAR(corner.position.x, 4 + 2 * std::cos(22.5f * Maths::Deg2Rad), 1e-4);
  // At 1.1 seconds the mix is over: the entry lets go of the one it came from, the lift adds no
  // more height, and the swing rests at 90 degrees.
  app.Step(6, 0.1);
  EXPECT_EQ(Arm(), Vector3(4, 0, 0));
  EXPECT_FALSE(Playback().Current(0)->from);
  EXPECT_THAT(Rows(), ElementsAre("KKKKKKKK", "KKKKKKKK", "WWGGKKKK", "WWGGKKKK"));
}

TEST_F(SkeletonTest, EntriesReportEachEndAndCueOnceEvenToHandlersThatChangeThePlayback) {
  std::vector<std::string> heard;
  Playback().Cued.Add(
      [&](const PlaybackEntryPtr& entry, const std::string& cue) { heard.push_back(entry->Name() + ":" + cue); });
  // The handler takes itself off the list while that list is being called. The handler added after
  // it must still hear the same end, which is why "once lift" is followed by "end lift".
  Callback<void(const PlaybackEntryPtr&)> once = [&](const PlaybackEntryPtr& entry) {
    heard.push_back("once " + entry->Name());
    Playback().Completed.Remove(once);
  };
  Playback().Completed.Add(once);
  Playback().Completed.Add([&](const PlaybackEntryPtr& entry) {
    heard.push_back("end " + entry->Name());
    // Replaces the entry whose end is just being reported. Only the swing does so, since a lift
    // starting another lift would go on for ever.
    if (entry->Name() == "swing") Playback().SetAnimation(0, "lift", false);
  });

  figure->SetAnimation(0, "lift", true);
  // Cues come in order of time although the file lists "top" before "start". At the seam of a loop
  // the end is heard first, then the cue at time 0 of the next round, and 2.5 loops include the
  // third "top".
  app.Step(10, 0.25);  // two and a half loops
  EXPECT_THAT(heard, ElementsAre("lift:start", "lift:top", "once lift", "end lift", "lift:start", "lift:top",
                                 "end lift", "lift:start", "lift:top"));

  heard.clear();
  figure->SetAnimation(0, "swing", false);
  // The swing ends within the second step. The lift its handler starts is not heard until the step
  // after, so it does not use up what is left of this one.
  app.Step(2, 0.75);
  EXPECT_THAT(heard, ElementsAre("end swing"));
  app.Step(2, 0.75);  // the lift it started, once
  EXPECT_THAT(heard, ElementsAre("end swing", "lift:start", "lift:top", "end lift"));

  heard.clear();
  // While time stands still the cue at 0 may not be repeated on each step. It has to be heard just
  // once before the whole loop that follows, whose last instant is the start of the next round.
  Playback().SetTimeScale(0);
  figure->SetAnimation(0, "lift", true);
  app.Step(3, 0.25);
  Playback().SetTimeScale(4);
  app.Step(1, 0.25);  // a whole loop in one step
  EXPECT_THAT(heard, ElementsAre("lift:start", "lift:top", "end lift", "lift:start"));
}

TEST_F(SkeletonTest, ADroppedPlaybackAndAClearedCacheLeaveWhatWasHandedOut) {
  int ends = 0;
  // The test's own pointer keeps the dropped playback alive. Its handler can then be seen to stay
  // silent while the new playback runs a swing of the same name to its end.
  const std::shared_ptr<SkeletonPlayback> old = figure->Playback();
  old->Completed.Add([&](const PlaybackEntryPtr&) { ++ends; });
  figure->SetAnimation(0, "swing", false);
  figure->DropPlayback();
  EXPECT_NE(figure->Playback(), old);
  EXPECT_EQ(figure->CurrentAnimation(0), "");
  figure->SetAnimation(0, "swing", false);
  app.Step(2, 0.6);
  EXPECT_EQ(ends, 0);

  const Handle<SkeletonModel> model = figure->Model();
  // Holding the first blueprint keeps its memory in use, so the one built later cannot have the
  // same address and the comparison below means something.
  const std::shared_ptr<const SkeletonBlueprint> blueprint = model->Blueprint();
  model->ClearCache();
  EXPECT_FALSE(model->IsCached());
  figure->SetAnimation(0, "lift", false);
  app.Step(11, 0.1);
  EXPECT_EQ(Arm(), Vector3(4, 2, 0));  // the figure poses with its own
  // Builds the model's blueprint again and puts the arm from the lift's height back to where the
  // file places it.
  figure->Initialize(true);
  EXPECT_TRUE(model->IsCached());
  EXPECT_NE(model->Blueprint(), blueprint);
  EXPECT_EQ(model->Blueprint()->animations.size(), 3u);
  EXPECT_EQ(Arm(), Vector3(4, 0, 0));
}

TEST_F(SkeletonTest, TheFigureDissolvesThroughItsMaterialAndScriptsDriveIt) {
  // The figure's description names no material, so it draws with the default one. The values set
  // below travel in a property block and leave the material itself as it was.
  const Handle<Material> material = figure->SharedMaterial();
  ASSERT_EQ(material, SkeletonFigure::DefaultMaterial());
  for (const char* property : {"_DissolveAmount", "_EnableDissolve", "_OutlineFactor"}) {
    EXPECT_TRUE(material->HasProperty(property)) << property;
  }
  PropertyBlock block;
  block.SetFloat("_DissolveAmount", 1);
  block.SetFloat("_EnableDissolve", 1);
  figure->SetPropertyBlock(block);
  EXPECT_THAT(Rows(), ElementsAre("KKKKKKKK", "KKKKKKKK", "KKKKKKKK", "KKKKKKKK"));
  // Dissolving stays enabled here, so it is the amount alone that decides whether the figure can
  // be seen.
  block.SetFloat("_DissolveAmount", 0);
  figure->SetPropertyBlock(block);
  EXPECT_THAT(Rows()[3], "WWKKGGKK");

  // Updating is off, so only the explicit step moves the figure. One second at a time scale of 0.5
  // is half of the lift, which gives the arm a height of 1 and the bounds a height of 3. The
  // refused "fly" leaves "lift" as the current animation.
  EXPECT_EQ(app.LuaError(R"(
    local R = Host.Runtime
    local figure = R.GameObject.Find("figure"):GetComponent(R.SkeletonFigure)
    assert(figure.IsValid and figure:HasAnimation("swing") and not figure:HasAnimation("fly"))
    assert(figure:SetAnimation(0, "lift", true) and not figure:SetAnimation(0, "fly", true))
    assert(figure:GetCurrentAnimation() == "lift")
    figure.TimeScale = 0.5
    figure.Updating = false
    figure:Step(1)
    assert(math.abs(figure:GetBonePosition("arm").y - 1) < 1e-4 and figure:GetBonePosition("leg") == nil)
    figure.SortingOrder = 7
    assert(figure.Bounds.Size.y == 3))"),
            "no error");
}

TEST_F(SkeletonTest, TheCanvasGraphicTakesTheSkeletonsSizeAndDrawsItScaled) {
  Screen::SetDisplaySize(800, 400);
  const auto canvas = app.Spawn(R"({"rect": {}, "components": [{"type": "Canvas"}]})");
  // Keeps the world's figure out of the picture, so the pixels tested below come from the canvas
  // alone.
  figure->SetEnabled(false);
  const auto graphic = app.Spawn(R"({"rect": {"m_AnchorMin": [0, 0], "m_AnchorMax": [0, 0]},
        "components": [{"type": "SkeletonFigureGraphic", "m_Model": {"asset": "Assets/figure.skeleton"},
                        "m_Animation": "lift", "m_Loop": false, "m_PixelsPerUnit": 50}]})",
                                 canvas->GetTransform())
                           ->GetComponent<SkeletonFigureGraphic>();
  // The size of 8 by 4 and the pivot come from the skeleton's file. At 50 pixels to the unit this
  // makes 400 by 200, and the anchors hold it to the lower left corner.
  EXPECT_EQ(graphic->GetRectTransform()->Size(), Vector2(400, 200));
  EXPECT_EQ(graphic->GetRectTransform()->Pivot(), Vector2(0, 0));
  // Exactly the length of the lift. Because it does not loop, the hand stays at the top, over x
  // 200 to 300 and y 100 to 200, instead of falling back to the start.
  app.Step(10, 0.1);
  const Bitmap screen = SaveScreenshot("skeleton-graphic");
  EXPECT_THAT(screen.Pixel(50, 50), IsColor(Color::White()));
  EXPECT_THAT(screen.Pixel(250, 150), IsColor(Color::Green()));  // lifted by two units of 50
  EXPECT_THAT(screen.Pixel(250, 50), IsColor(Color::Black()));
  EXPECT_EQ(graphic->CurrentAnimation(0), "lift");
}

TEST(SkeletonFileTest, DamagedSkeletonsAreRefusedWithThePlace) {
  TestApp app{{.files = {{"Assets/parts.png", PartsFile()}, {"Assets/parts.png.meta", kPartsMeta}}}};
  AssetStore store{Application::Package()};
  // Puts the tail behind a valid atlas and bone list, so it must begin with a comma. The case is
  // then refused for the tail and not for something before it.
  const auto bones = [](std::string_view rest) {
    return fmt::format(R"({{"atlas": {{"asset": "Assets/parts.png"}}, "bones": [{{"name": "root"}}]{}}})", rest);
  };
  // Each text has one fault, paired with words the message must contain. A turn of 1e39 is a valid
  // number in JSON but beyond the largest float, and "b" is a bone yet comes too late to be the
  // parent of "a".
  const std::pair<std::string, std::string_view> cases[] = {
      {R"({"bones": []})", "needs a bone"},
      {R"({"bones": [{"name": "a"}, {"name": "a"}]})", "a second bone"},
      {R"({"bones": [{"name": "a", "parent": "b"}, {"name": "b"}]})", "bone before this one"},
      {R"({"bones": [{"name": "a", "turn": 1e39}]})", "out of range"},
      {R"({"bones": [{"name": "a"}], "parts": [{"name": "p", "bone": "a", "sprite": "white"}]})", "atlas"},
      {bones(R"(, "parts": [{"name": "p", "bone": "root", "sprite": "blue"}])"), "blue"},
      {bones(R"(, "parts": [{"name": "p", "bone": "leg"}])"), "no bone \"leg\""},
      {bones(R"(, "parts": [{"name": "p", "bone": "root", "color": "mauvish"}])"), "colour"},
      {bones(R"(, "animations": [{"name": "a"}, {"name": "a"}])"), "a second animation"},
      {bones(R"(, "animations": [{"name": "a", "bones": {"leg": {}}}])"), "no bone \"leg\""},
      {bones(R"(, "animations": [{"name": "a", "bones": {"root": {"turn": [[1, 0], [0.5, 1]]}}}])"), "back in time"},
      {bones(R"(, "animations": [{"name": "a", "bones": {"root": {"move": [[0, 1]]}}}])"), "2 value"},
      {bones(R"(, "animations": [{"name": "a", "bones": {"root": {"spin": []}}}])"), "spin"},
      {bones(R"(, "animations": [{"name": "a", "parts": {"p": {}}}])"), "no part \"p\""},
      {bones(R"(, "animations": [{"name": "a", "events": [{"time": -1, "name": "e"}]}])"), "0 or more"},
      {bones(R"(, "size": [-1, 2])"), "size"},
  };
  int serial = 0;
  for (const auto& [content, problem] : cases) {
    // A new name for each case keeps the store from answering with an earlier one, and lets the
    // message be checked for the right file.
    const std::string file = fmt::format("Assets/bad{}.skeleton", ++serial);
    app.Folder().Write(file, content);
    EXPECT_THAT([&] { store.Acquire(file); }, ThrowsMessage<Error>(AllOf(HasSubstr(file), HasSubstr(problem))))
        << content;
  }
}

}  // namespace
}  // namespace Runtime

namespace Runtime {
namespace {

// The sample's two characters, side by side, in two frames of their attack.
TEST(SampleSkeletonsTest, TheCharactersMoveThroughTheirAnimations) {
  std::map<std::string, std::string> files;
  for (const char* file : {"SpriteAtlas/Battle.png", "SpriteAtlas/Battle.png.meta", "Spine/aoi/aoi.skeleton",
                           "Spine/aoi/aoi.prefab", "Spine/ren/ren.skeleton", "Spine/ren/ren.prefab"}) {
    files["Assets/Main/" + std::string(file)] = ReadFile(Path(ZUVI_SOURCE_DIR) / "content/Assets/Main" / file);
  }
  TestApp app{{.files = files}};
  Screen::SetDisplaySize(480, 320);
  // Four units over 320 pixels make 80 pixels to the unit. The view spans 6 units across, so
  // characters at -1.3 and 1.5 both fit.
  app.Spawn(R"({"name": "eye", "transform": {"m_LocalPosition": [0, 1.6, -10]}, "components": [{"type": "Camera",
      "m_Orthographic": true, "m_OrthographicSize": 2, "m_BackgroundColor": "#30384a", "m_Depth": 50}]})");
  const auto aoi = app.Spawn(R"({"name": "aoi", "transform": {"m_LocalPosition": [-1.3, 0, 0]},
      "template": "Assets/Main/Spine/aoi/aoi.prefab"})")
                       ->GetComponent<SkeletonFigure>();
  // The negative x scale mirrors this character.
  const auto ren =
      app.Spawn(R"({"name": "ren", "transform": {"m_LocalPosition": [1.5, 0, 0], "m_LocalScale": [-1, 1, 1]},
      "template": "Assets/Main/Spine/ren/ren.prefab"})")
          ->GetComponent<SkeletonFigure>();
  for (const char* animation : {"idle", "attack", "hit", "death", "idle_special", "idle_usual"}) {
    EXPECT_TRUE(aoi->HasAnimation(animation) && ren->HasAnimation(animation)) << animation;
  }
  aoi->SetAnimation(0, "attack", false);
  ren->SetAnimation(0, "hit", false);
  // The two pictures are taken 0.15 and 0.4 seconds into the animations.
  app.Step(3, 0.05);
  const Bitmap early = SaveScreenshot("skeleton-attack-early");
  app.Step(5, 0.05);
  const Bitmap struck = SaveScreenshot("skeleton-attack-struck");
  int changed = 0;
  for (int y = 0; y < early.Height(); ++y) {
    // A differing pixel counts as 1. The 2000 asked for are little over one percent of the 153600
    // on screen, enough to show movement without fixing the exact drawing.
    for (int x = 0; x < early.Width(); ++x) changed += early.Pixel(x, y) != struck.Pixel(x, y);
  }
  EXPECT_GT(changed, 2000);
  EXPECT_EQ(aoi->RunCount(), 1);
}

}  // namespace
}  // namespace Runtime
