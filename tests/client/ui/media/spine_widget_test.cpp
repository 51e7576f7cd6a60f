// The skeletal widget of forms, with its skeletons shown as pooled entities of the group "UISpine".

#include <gmock/gmock.h>

#include "client/shell/game_main.h"
#include "client/ui/media/skeleton_graphic_release_utility.h"
#include "client/ui/media/spine_entity.h"
#include "client/ui/media/ui_spine.h"
#include "framework/entities/entity_component.h"
#include "framework/resources/resource_component.h"
#include "runtime/motion/skeletons/skeleton_figure_graphic.h"
#include "runtime/render/bitmap.h"
#include "runtime/scene/rect_transform.h"
#include "runtime/toolkit/canvas/canvas.h"
#include "tests/framework/framework_test.h"

namespace Engine {
namespace {

using namespace Runtime;
using namespace Testing;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The sheet is exactly 4 by 4, because the meta file in the fixture cuts the body sprite from it
// with the rectangle [0, 0, 4, 4].
Bytes Picture() {
  Bitmap sheet(4, 4);
  sheet.Fill(Color::Red());
  return sheet.EncodePng();
}

// Two units by four, which a form shows at a hundred pixels to the unit; the animations run one second.
std::string Skeleton(std::string_view size) {
  // The size is pasted in as raw JSON, so it must be a whole array such as "[2, 4]". Braces that
  // belong to the JSON are doubled, since fmt takes a single pair for a placeholder. The auto idle
  // test waits for the names idle_special and idle_usual, so they can't be renamed here alone.
  return fmt::format(R"({{"atlas": {{"asset": "Assets/Main/parts.png"}}, "size": {}, "pivot": [0.5, 0],
    "bones": [{{"name": "root"}}], "parts": [{{"name": "body", "bone": "root", "sprite": "body"}}],
    "animations": [{{"name": "idle", "length": 1}}, {{"name": "wave", "length": 1}}, {{"name": "nod", "length": 1}},
                   {{"name": "idle_special", "length": 1}}, {{"name": "idle_usual", "length": 1}}]}})",
                     size);
}

// The skeleton is named by its asset path, which has to be a key in the fixture's file table as
// well.
std::string Template(std::string_view skeleton) {
  return fmt::format(R"({{"name": "figure", "rect": {{}}, "components": [{{"type": "SkeletonFigureGraphic",
                         "m_Model": {{"asset": "{}"}}}}]}})",
                     skeleton);
}

constexpr char kTall[] = "Assets/Main/Spine/tall.prefab";
constexpr char kFlat[] = "Assets/Main/Spine/flat.prefab";

// Holds an app with the entity group, two skeleton prefabs and one widget under a canvas. Loading
// spreads over frames, so a test calls the widget first and then steps the app until the result it
// needs has arrived.
class SpineWidgetTest : public FrameworkTest {
 protected:
  SpineWidgetTest()
      : FrameworkTest(
            {.files = {{"app.json", R"({"mode": "editor"})"},
                       {"Assets/Main/parts.png", Picture()},
                       {"Assets/Main/parts.png.meta", R"({"sprites": [{"name": "body", "rect": [0, 0, 4, 4]}]})"},
                       {"Assets/Main/Spine/tall.skeleton", Skeleton("[2, 4]")},
                       {"Assets/Main/Spine/flat.skeleton", Skeleton("[0, 0]")},
                       {kTall, Template("Assets/Main/Spine/tall.skeleton")},
                       {kFlat, Template("Assets/Main/Spine/flat.skeleton")}},
             .settings = {{"mode", "editor"}}}) {
    app.Spawn(R"({"components": [{"type": "ObjectPoolComponent"},
                                 {"type": "EntityComponent", "m_EntityGroups": [{"Name": "UISpine"}]}]})");
    Add<Framework::ResourceComponent>();
    GamePlay::GameMain::InitBuiltinComponents();
    // The lookup comes after the spawn above, which is what puts the entity component and its
    // group in place.
    entities = Framework::Entry::Require<Framework::EntityComponent>();
    const auto canvas = app.Spawn(R"({"name": "Form", "rect": {}, "components": [{"type": "Canvas"}]})");
    // The widget is 100 by 100 and the tall skeleton 200 by 400, so the fit is the smaller of
    // 100/200 and 100/400, a scale of 0.25.
    widget = app.Spawn(R"({"name": "Widget", "rect": {"m_SizeDelta": [100, 100]},
                           "components": [{"type": "UISpine", "m_AutoScaleToFit": true}]})",
                       canvas->GetTransform())
                 ->GetComponent<UISpine>();
  }
  // An error logged anywhere in a test fails it here, even if its body checks nothing of the kind.
  ~SpineWidgetTest() override { EXPECT_THAT(app.TakeErrors(), IsEmpty()); }

  Handle<SpineEntity> WaitForShow() {
    // This waits for the widget to take the skeleton, which can be later than the entity's
    // appearance in the group. A skeleton still held from an earlier load satisfies it too, so it
    // can't tell a replacement from the old one.
    app.StepUntil([&] { return bool(widget->Spine()); });
    return widget->Spine();
  }
  // The widget must already hold a skeleton; "none" stands for no current animation.
  std::string Current() const { return widget->Spine()->GetCurrentAnimation().value_or("none"); }
  // Runs the skeleton on by that much, and the frame after it that reports.
  void Seconds(float seconds) { app.StepSeconds(seconds, 0.1); }
  Handle<Transform> GroupRoot() const { return entities->GetEntityGroup("UISpine")->GetTransform(); }

  Handle<Framework::EntityComponent> entities;
  Handle<UISpine> widget;
};

TEST_F(SpineWidgetTest, WhatIsAskedForWhileLoadingRunsInOrderOnceShownAndThenTheCallback) {
  std::vector<std::string> heard;
  widget->Load(kTall, [&] {
    const Handle<SpineEntity> spine = widget->Spine();
    heard.push_back(fmt::format("loaded {} at {}", Current(), spine->GetTransform()->LocalScale().x));
  });
  // No skeleton exists yet, so the widget has to keep these calls. Replayed in order, wave
  // replaces idle, and the scale of 0.5 replaces the fitted 0.25; fitting after the replay would
  // leave 0.25.
  widget->Play("idle", true);
  widget->SetScale({0.5f, 0.5f, 1});
  widget->Play("wave");
  EXPECT_FALSE(widget->Spine());

  const Handle<SpineEntity> spine = WaitForShow();
  // The callback reads the animation and scale itself, so this text shows that the replay was
  // finished before it ran.
  EXPECT_THAT(heard, ElementsAre("loaded wave at 0.5"));
  EXPECT_EQ(spine->GetTransform()->Parent(), widget->GetTransform());
  // Centred as fitted, at a quarter: its rectangle is 200 by 400 from its foot. The queued scale came after.
  EXPECT_EQ(spine->GetTransform()->LocalPosition(), Vector3(0, -50, 0));
  // The size is reported unscaled. At 0.25 the figure stands 100 high, and with its pivot at the
  // foot it has to sit 50 below the widget's centre to be centred.
  EXPECT_EQ(spine->GetSize(), Vector2(200, 400));

  // The same path, shown: only the new callback.
  const int id = widget->EntityId();
  widget->Load(kTall, [&] { heard.push_back("again"); });
  // No frame is stepped after the call, so the callback must run inside Load.
  EXPECT_THAT(heard, ElementsAre("loaded wave at 0.5", "again"));
  EXPECT_EQ(widget->EntityId(), id);
}

TEST_F(SpineWidgetTest, ASkeletonIsFittedIntoTheWidgetUnlessItHasNoSize) {
  widget->Load(kTall);
  EXPECT_EQ(WaitForShow()->GetTransform()->LocalScale(), Vector3(0.25f, 0.25f, 1));
  widget->Load(kFlat);
  app.StepUntil([&] { return widget->Spine() && widget->Path() == kFlat; });
  // A zero size gives no ratio to fit by, so the scale stays at one.
  EXPECT_EQ(widget->Spine()->GetTransform()->LocalScale(), Vector3::One());
}

TEST_F(SpineWidgetTest, ALoadInFlightAbandonedByAnotherIsHiddenWhenItsShowIsReported) {
  widget->Load(kTall);
  const int first = widget->EntityId();
  widget->Load(kTall);  // the same path, not yet shown: again, under a new id
  const int second = widget->EntityId();
  EXPECT_NE(first, second);
  // The first id stops loading during the second Load itself, not in a later frame.
  EXPECT_FALSE(entities->IsLoadingEntity(first));
  WaitForShow();
  EXPECT_EQ(entities->GetAllLoadedEntities().size(), 1u);

  // Shown and reported in the same update, then recycled before the report: the report hides it as an orphan.
  widget->Load(kFlat);
  const int third = widget->EntityId();
  app.StepUntil([&] { return entities->HasEntity(third); });
  widget->Recycle();
  app.Step(2);
  EXPECT_FALSE(entities->HasEntity(third));
  EXPECT_FALSE(widget->Spine());
}

TEST_F(SpineWidgetTest, ADestroyedWidgetHandsItsSkeletonBackToTheGroup) {
  widget->Load(kTall);
  const Handle<SpineEntity> spine = WaitForShow();
  widget->Play("wave", true);
  // This destroys the whole form. The skeleton is a child of the widget at this point and would go
  // down with it if it were not moved back to the group first.
  DestroyImmediate(widget->GetGameObject()->GetTransform()->Parent()->GetGameObject());
  ASSERT_TRUE(spine);
  EXPECT_EQ(spine->GetTransform()->Parent(), GroupRoot());
  EXPECT_FALSE(spine->GetGameObject()->IsActiveSelf());
  EXPECT_TRUE(entities->GetAllLoadedEntities().empty());
  // Back in the pool: no tracks, time scale 1.
  EXPECT_FALSE(spine->GetCurrentAnimation());
  EXPECT_EQ(spine->Graphic()->TimeScale(), 1);

  const auto other = app.Spawn(R"({"rect": {}, "components": [{"type": "UISpine"}]})")->GetComponent<UISpine>();
  other->Load(kTall);
  // Neither load has been shown when the widget goes. The five frames stepped afterwards give a
  // late arrival the chance to turn up as a stray entity.
  other->Load(kFlat);
  DestroyImmediate(other->GetGameObject());
  EXPECT_TRUE(entities->GetAllLoadedEntities().empty());
  app.Step(5);
  EXPECT_TRUE(entities->GetAllLoadedEntities().empty());
}

TEST_F(SpineWidgetTest, AShowReportedWhileDisabledIsTakenOnEnable) {
  widget->Load(kTall);
  widget->SetEnabled(false);
  const int id = widget->EntityId();
  // The wait is on the entity, because a disabled widget does not take the skeleton and
  // WaitForShow would not be satisfied.
  app.StepUntil([&] { return entities->HasEntity(id); });
  app.Step(2);
  EXPECT_FALSE(widget->Spine());
  bool loaded = false;
  // Enabling takes the waiting skeleton at once, with no frame in between.
  widget->SetEnabled(true);
  EXPECT_TRUE(widget->Spine());
  EXPECT_EQ(widget->Spine()->GetTransform()->Parent(), widget->GetTransform());
  widget->Load(kTall, [&] { loaded = true; });
  EXPECT_TRUE(loaded);
}

TEST_F(SpineWidgetTest, OneShotsReportOnceAndACallbackMayStartTheNext) {
  widget->Load(kTall);
  WaitForShow();
  std::vector<std::string> heard;
  // The arguments after the name are loop, force and callback. Here nod starts while the end of
  // wave is still being reported, so the widget must not clear the new callback when it is done
  // with the old one.
  widget->Play("wave", false, false, [&] {
    heard.push_back("wave done");
    widget->Play("nod", false, false, [&] { heard.push_back("nod done"); });
  });
  EXPECT_TRUE(widget->IsPlaying());
  Seconds(1.1f);
  EXPECT_THAT(heard, ElementsAre("wave done"));
  EXPECT_EQ(Current(), "nod");
  EXPECT_TRUE(widget->IsPlaying());
  Seconds(1.1f);
  EXPECT_THAT(heard, ElementsAre("wave done", "nod done"));
  EXPECT_FALSE(widget->IsPlaying());

  // A loop never reports; a one-shot of what is current does nothing unless forced.
  const Handle<SpineEntity> spine = widget->Spine();
  spine->Play("idle", true, false, [&] { heard.push_back("loop"); });
  // Long enough for two full passes of the one-second loop.
  Seconds(2.1f);
  // The looping idle is current, so this call is dropped together with its callback; the forced
  // one below restarts it as a one-shot and reports.
  spine->Play("idle", false, false, [&] { heard.push_back("skipped"); });
  spine->Play("idle", false, true, [&] { heard.push_back("forced"); });
  Seconds(1.1f);
  EXPECT_THAT(heard, ElementsAre("wave done", "nod done", "forced"));
}

TEST_F(SpineWidgetTest, TheAutoIdlePlaysTheSpecialAfterEachQuietInterval) {
  widget->Load(kTall);
  WaitForShow();
  // With an interval of 3, nothing plays at 2.9 seconds and the special is on at 3.1.
  widget->SetAutoPlayIdleSp(true, 3);
  Seconds(2.9f);
  EXPECT_EQ(Current(), "none");
  Seconds(0.2f);
  EXPECT_EQ(Current(), "idle_special");
  Seconds(1.1f);  // its end, and the usual idle loops
  EXPECT_EQ(Current(), "idle_usual");
  // The quiet time counts from the end of the special. Counted from its start, near 3 seconds, it
  // would be back by about 6.1, yet the usual idle still runs at 7.0 and the special returns by
  // 7.3.
  Seconds(2.8f);
  EXPECT_EQ(Current(), "idle_usual");
  Seconds(0.3f);
  EXPECT_EQ(Current(), "idle_special");

  // Switched off while the special is running: it still ends in the usual idle, and five seconds
  // bring no further special.
  widget->SetAutoPlayIdleSp(false, 3);
  Seconds(5);
  EXPECT_EQ(Current(), "idle_usual");
  // An interval of zero starts no special, even when switched on.
  widget->SetAutoPlayIdleSp(true, 0);
  Seconds(5);
  EXPECT_EQ(Current(), "idle_usual");
}

TEST_F(SpineWidgetTest, ADestroyedSkeletonLeavesNothingOnItsOldPlayback) {
  widget->Load(kTall);
  const Handle<SpineEntity> spine = WaitForShow();
  spine->Play("wave", false, false, [] {});
  // The shared pointer keeps the old playback alive after the graphic lets go of it, so its
  // listeners can still be counted.
  const std::shared_ptr<SkeletonPlayback> old = spine->Graphic()->CurrentPlayback();
  ASSERT_EQ(old->Completed.Count(), 1u);
  const Handle<SkeletonModel> model = spine->Graphic()->Model();
  spine->PrepareForDestroy();
  EXPECT_EQ(old->Completed.Count(), 0u);
  EXPECT_FALSE(spine->Graphic()->CurrentPlayback());
  EXPECT_FALSE(spine->Graphic()->IsValid());
  EXPECT_FALSE(model->IsCached());
  std::shared_ptr<SkeletonPlayback> state;
  EXPECT_FALSE(SkeletonGraphicReleaseUtility::TryGetAnimationStateField(spine->Graphic(), state));
  // The teardown is not final for the graphic: initializing it again gives it a new playback.
  spine->Graphic()->Initialize();
  EXPECT_TRUE(SkeletonGraphicReleaseUtility::GetRuntimeAnimationState(spine->Graphic()));
}

TEST_F(SpineWidgetTest, ScriptsShowAPooledSkeletonAgainFreshFromTheGroup) {
  app.Lua().Globals().Set("widget", widget);
  // The calls leave out different trailing arguments, so they also check the defaults that scripts
  // get. All of them are queued, and the forced idle comes last and wins.
  EXPECT_EQ(app.LuaError(fmt::format(R"(
    shown = 0
    widget:Load("{}", function() shown = shown + 1 end)
    widget:Play("wave", true)
    widget:Play("nod")
    widget:Play("idle", false, true, function() end)
    widget:SetScale(Host.Runtime.Vector3(1, 1, 1))
    widget:SetAutoPlayIdleSp(false))",
                                     kTall)),
            "no error");
  const Handle<SpineEntity> spine = WaitForShow();
  EXPECT_EQ(Current(), "idle");
  // An unusual time scale, so that the reset to 1 on the next show can be seen.
  spine->Graphic()->SetTimeScale(3);
  EXPECT_EQ(app.LuaError("widget:Recycle()"), "no error");
  EXPECT_EQ(spine->GetTransform()->Parent(), GroupRoot());
  app.Step();
  EXPECT_EQ(app.LuaError(fmt::format(R"(widget:Load("{}", function() shown = shown + 1 end))", kTall)), "no error");
  EXPECT_EQ(WaitForShow(), spine);  // the pooled one
  // The calls queued for the first load must not be replayed for the second.
  EXPECT_EQ(Current(), "none");
  EXPECT_EQ(spine->Graphic()->TimeScale(), 1);
  EXPECT_EQ(app.LuaError("assert(shown == 2)"), "no error");
}

}  // namespace
}  // namespace Engine
