/*
 * Checks a dark mask that leaves up to three holes over chosen targets and decides which taps and
 * drags get through them. A test names targets from Lua, waits for the hole to finish shrinking,
 * makes a gesture at a screen position and compares the counters that the scripts keep for the
 * buttons and the mask. Where a hole lies is read from the material's values, and in one test from
 * drawn pixels. Most tests wait 0.6 seconds before a gesture, since a hole takes about half a
 * second to settle.
 */
#include "client/services/touch/draggable.h"
#include "client/ui/framework/guide/ui_click_forwarder.h"
#include "client/ui/framework/guide/ui_guide_mask.h"
#include "client/ui/framework/widgets/ui_button.h"
#include "runtime/render/material.h"
#include "runtime/scene/game_object.h"
#include "runtime/scene/rect_transform.h"
#include "runtime/toolkit/canvas/canvas.h"
#include "runtime/toolkit/events/event_system.h"
#include "runtime/toolkit/events/raycaster.h"
#include "runtime/toolkit/graphics/image.h"
#include "tests/support/gestures.h"
#include "tests/support/pixels.h"
#include "tests/support/test_app.h"

namespace Engine {
namespace {

using namespace Runtime;
using Testing::IsColor;

// Reads from the source tree, so the mask is drawn with the real shader text and not a substitute.
std::string ContentFile(std::string_view path) { return ReadFile(Path(ZUVI_SOURCE_DIR) / "content" / path); }

// A white screen with a button of 200 x 80 above its middle and another below, under a guide mask with its three
// holes. The scripts count the buttons' clicks and the mask's callbacks.
class GuideMaskTest : public testing::Test {
 protected:
  // `T` must be on the root object of the JSON, as children are not searched here.
  template <class T>
  Handle<T> Spawn(std::string_view json) {
    return app.Spawn(json, canvas->GetTransform())->template GetComponent<T>();
  }

  // The order of spawning is the order of drawing: backdrop, buttons, then the mask over them all.
  // The mask therefore meets a gesture first and has to pass it on.
  GuideMaskTest() {
    canvas->GetGameObject()->AddComponent<GraphicRaycaster>();
    Spawn<Image>(R"({"name": "backdrop", "rect": {"m_AnchorMin": [0, 0], "m_AnchorMax": [1, 1], "m_SizeDelta": [0, 0]},
                     "components": [{"type": "Image"}]})");
    upper = MakeButton("upper", {375, 900});
    lower = MakeButton("lower", {375, 500});
    mask = Spawn<UIGuideMask>(
        R"({"name": "mask", "rect": {"m_AnchorMin": [0, 0], "m_AnchorMax": [1, 1], "m_SizeDelta": [0, 0]},
        "components": [{"type": "Image", "m_Color": "#000000"},
                       {"type": "UIGuideMask", "m_HighlightRects": [{"ref": "Hole0"}, {"ref": "Hole1"}, {"ref": "Hole2"}]}],
        "children": [{"name": "Hole0", "rect": {}}, {"name": "Hole1", "rect": {}}, {"name": "Hole2", "rect": {}}]})");
    app.Lua().Globals().Set("mask", mask);
    app.Lua().DoString(R"(
      triggered, clicked = 0, 0
      mask.OnTriggered = function() triggered = triggered + 1 end
      mask.OnClicked = function() clicked = clicked + 1 end)");
    app.Step();
  }

  // `at` is the button's centre on the screen. The rect is anchored to the middle, (375, 748), so
  // the upper button at (375, 900) gets the position (0, 152). Its name also becomes a Lua global
  // and the prefix of its click counter.
  Handle<UIButton> MakeButton(std::string_view name, Vector2 at) {
    const auto button = Spawn<UIButton>(
        fmt::format(R"({{"name": "{}", "rect": {{"m_SizeDelta": [200, 80], "m_AnchoredPosition": [{}, {}]}},
        "components": [{{"type": "Image", "m_Color": "#FFFFFF"}}, {{"type": "Button"}}, {{"type": "UIButton", "m_ClickSoundName": ""}}]}})",
                    name, at.x - 375, at.y - 748));
    app.Lua().Globals().Set(std::string(name), button);
    app.Lua().DoString(fmt::format("{0}Clicks = 0 {0}.OnClicked = function() {0}Clicks = {0}Clicks + 1 end", name));
    return button;
  }
  int Count(std::string_view name) { return app.Lua().Globals().Get<int>(std::string(name)); }
  // "button clicks/triggered/clicked".
  std::string Heard() {
    return fmt::format("{} {}/{}/{}", Count("upperClicks"), Count("lowerClicks"), Count("triggered"), Count("clicked"));
  }
  // A hole is its bottom left corner followed by its size, in screen pixels. For the upper button
  // that is (375 - 100, 900 - 40, 200, 80).
  Vector4 Hole(int index) const {
    return mask->m_MaskImage->GetMaterial()->GetVector(fmt::format("_HighlightRect{}", index));
  }
  int HoleCount() const { return mask->m_MaskImage->GetMaterial()->GetInt("_HighlightCount"); }
  Handle<RectTransform> Highlight(int index) const {
    return mask->GetTransform()->Find(fmt::format("Hole{}", index)).As<RectTransform>();
  }

  // Must stay the first member: the event system and the canvas below are made as members too, and
  // need a running app.
  Testing::TestApp app{
      {.files = {{"Builtin/Shaders/UI/GuideMask.shader", ContentFile("Builtin/Shaders/UI/GuideMask.shader")}},
       .settings = {{"mode", "editor"}}}};
  Handle<EventSystem> eventSystem = GameObject::Make("events")->AddComponent<EventSystem>();
  Handle<Canvas> canvas = GameObject::MakeRect("canvas")->AddComponent<Canvas>();
  Handle<UIButton> upper, lower;
  Handle<UIGuideMask> mask;
};

TEST_F(GuideMaskTest, AHoleOpensLargerAndShrinksOntoItsTarget) {
  app.Lua().DoString("mask:SetTarget(upper.Transform)");
  app.Step();
  EXPECT_EQ(HoleCount(), 1);
  // The hole starts at 1.2 times the target, 240 by 96 for 200 by 80. The tolerance allows for the
  // shrinking done in the first step.
  EXPECT_NEAR(Hole(0).z, 240, 2);
  EXPECT_NEAR(Hole(0).w, 96, 1);
  app.StepSeconds(0.25);
  // Halfway through, the width must lie clearly between 240 and 200, so neither a jump nor a
  // standstill passes.
  EXPECT_LT(Hole(0).z, 235);
  EXPECT_GT(Hole(0).z, 205);
  app.StepSeconds(0.3);
  EXPECT_EQ(Hole(0), (Vector4{275, 860, 200, 80}));

  // Dark outside, clear over the button.
  app.StepDrawn();
  const auto picture = Testing::Screenshot();
  EXPECT_THAT(picture.Pixel(375, 900), IsColor({255, 255, 255, 255}, 4));
  // 102 is 0.4 of 255: black at an opacity of 0.6 over white. The lower button, checked next, is
  // just as dark because it has no hole.
  EXPECT_THAT(picture.Pixel(375, 1200), IsColor({102, 102, 102, 255}, 4));
  EXPECT_THAT(picture.Pixel(375, 500), IsColor({102, 102, 102, 255}, 4));
}

TEST_F(GuideMaskTest, ATapInAHolePressesTheButtonUnderIt) {
  app.Lua().DoString("mask:SetTarget(upper.Transform)");
  app.StepSeconds(0.6);
  Testing::Tap(app, {375, 900});
  // A tap through a hole counts three times over: as the button's click, as triggered and as
  // clicked.
  EXPECT_EQ(Heard(), "1 0/1/1");
  // Outside every hole, only the mask hears of it.
  Testing::Tap(app, {375, 500});
  EXPECT_EQ(Heard(), "1 0/1/2");
  // With events off, nothing passes.
  app.Lua().DoString("mask:SetInvokeEvents(false)");
  Testing::Tap(app, {375, 900});
  // The mask goes on counting its own clicks while the button and `triggered` stay as they were.
  EXPECT_EQ(Heard(), "1 0/1/3");
}

TEST_F(GuideMaskTest, AForwardTargetTakesTheClicksUntilTheHoleGetsAnother) {
  // The hole lies over the upper button, but its clicks are meant for the lower one.
  app.Lua().DoString("mask:SetTarget(0, upper.Transform, lower)");
  app.StepSeconds(0.6);
  Testing::Tap(app, {375, 900});
  EXPECT_EQ(Heard(), "0 1/1/1");
  app.Lua().DoString("mask:SetTarget(lower.Transform)");
  app.Step();
  // A forwarder left behind would keep sending the upper button's clicks to the lower one.
  EXPECT_FALSE(upper->GetComponent<UIClickForwarder>());
}

TEST_F(GuideMaskTest, LongPressOnlyForwardsThePressAlone) {
  app.Lua().DoString("mask:SetTarget(upper.Transform) mask:SetLongPressOnly(true)");
  app.StepSeconds(0.6);
  Testing::Press(app, {375, 900});
  app.StepSeconds(0.3);
  // The button shrinks under a press that it was given.
  EXPECT_LT(upper->GetTransform()->LocalScale().x, 1);
  Testing::Release(app, {375, 900});
  // The release makes no click on the button and triggers nothing; the mask alone counts it.
  EXPECT_EQ(Heard(), "0 0/0/1");
}

TEST_F(GuideMaskTest, DragOnlyPassesTheDragToTheDraggableUnderIt) {
  const auto draggable = upper->GetGameObject()->AddComponent<Draggable>();
  std::vector<std::string> told;
  draggable->OnDragBegan = [&](Vector3) { told.push_back("began"); };
  draggable->OnDragging = [&](Vector3) { told.push_back("dragging"); };
  draggable->OnDragEnded = [&](Vector3) { told.push_back("ended"); };
  app.Lua().DoString(R"(mask:SetTarget(upper.Transform) mask:SetDragOnly(true)
                        drags = 0 mask.OnDragBegan = function() drags = drags + 1 end)");
  app.StepSeconds(0.6);
  Testing::Tap(app, {375, 900});
  // In this mode a tap does not even count as a click on the mask.
  EXPECT_EQ(Heard(), "0 0/0/0");
  // The drag starts in the hole, which spans 860 to 940, and ends far below it. Where it starts
  // decides, so the end is still reported.
  Testing::Drag(app, {375, 900}, {375, 600}, 30);
  ASSERT_FALSE(told.empty());
  EXPECT_EQ(told.front(), "began");
  EXPECT_EQ(told.back(), "ended");
  EXPECT_EQ(Count("drags"), 1);
  // A drag from outside the holes goes nowhere.
  told.clear();
  // The same end point as before, but begun outside.
  Testing::Drag(app, {375, 300}, {375, 600}, 30);
  EXPECT_TRUE(told.empty());
}

TEST_F(GuideMaskTest, HolesAreNotCompactedAndOnlyThePrimaryOneMayBeTheOnlyOneThatPasses) {
  app.Lua().DoString("mask:SetTarget(0, upper.Transform) mask:SetTarget(2, lower.Transform)");
  app.StepSeconds(0.6);
  // Holes 0 and 2 are in use, so the count is 2 while the highest index is also 2. Hole 1 keeps
  // its empty place, and the count must not be taken for the last index plus one.
  EXPECT_EQ(HoleCount(), 2);
  EXPECT_EQ(Hole(1), Vector4());
  EXPECT_EQ(Hole(2), (Vector4{275, 460, 200, 80}));
  app.Lua().DoString("mask:SetPrimaryTargetOnly(true)");
  Testing::Tap(app, {375, 500});
  Testing::Tap(app, {375, 900});
  // The tap in hole 2 is just a click on the mask; the one in hole 0 still passes to its button.
  EXPECT_EQ(Heard(), "1 0/1/2");
}

TEST_F(GuideMaskTest, AHoleFollowsAMovedTargetAndIsDrawnThere) {
  app.Lua().DoString("mask:SetTarget(upper.Transform)");
  app.StepSeconds(0.6);
  const auto rect = upper->GetTransform().As<RectTransform>();
  const Vector3 before = Highlight(0)->LocalPosition();
  rect->SetAnchoredPosition(rect->AnchoredPosition() + Vector2(0.05f, 0));
  app.Step();
  // A move of 0.05 is too small to follow.
  EXPECT_EQ(Highlight(0)->LocalPosition(), before);
  rect->SetAnchoredPosition(rect->AnchoredPosition() + Vector2(0.15f, 0));
  app.Step();
  // The distance is measured from where the hole last was, so the ignored 0.05 is made up for:
  // 0.05 + 0.15 = 0.2.
  EXPECT_NEAR(Highlight(0)->LocalPosition().x, before.x + 0.2f, 1e-3);
  // Without a new opening, and with the drawn hole moved along.
  EXPECT_EQ(Highlight(0)->LocalScale().x, 1);
  EXPECT_NEAR(Hole(0).x, 275.2f, 1e-3);
}

TEST_F(GuideMaskTest, BadHolesHidingAndShowing) {
  app.Lua().DoString("mask:SetTarget(5, upper.Transform)");
  // The mask has holes 0 to 2, so index 5 opens none.
  EXPECT_EQ(HoleCount(), 0);
  app.Lua().DoString("mask:HighlightTarget(5, upper.Transform)");
  EXPECT_TRUE(app.Logged("UIGuideMask: HighlightTarget index 5 out of range (0-2)"));

  app.Lua().DoString("mask:SetTarget(upper.Transform)");
  app.StepSeconds(0.6);
  app.Lua().DoString("mask:Hide() mask:Show()");
  app.StepSeconds(0.6);
  // Showing the mask again does not reopen its holes, even after the time an opening takes.
  EXPECT_EQ(Highlight(0)->LocalScale().x, 0);
  // Reopens the hole on the target it had before, without naming it again.
  app.Lua().DoString("mask:RefreshHighlight()");
  app.StepSeconds(0.6);
  EXPECT_EQ(Highlight(0)->LocalScale().x, 1);
  EXPECT_EQ(Hole(0), (Vector4{275, 860, 200, 80}));
}

}  // namespace
}  // namespace Engine
