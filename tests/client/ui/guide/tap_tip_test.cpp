/*
 * Places a tip beside targets or a point through Lua calls to SetPosition and Show, then checks
 * its edges, its arrow and whether it is visible. MakeTip and MakeTarget publish their objects as
 * the script globals `tip` and `target`, so they have to run before the chunks that use those
 * names. Expected coordinates come from the target's edges and the tip's half size. Time is
 * advanced by hand, which lets fading and durations be checked just before and just after they
 * end.
 */
#include "client/services/touch/touch_component.h"
#include "client/shell/game_main.h"
#include "client/ui/framework/guide/ui_tap_tip.h"
#include "runtime/os/screen.h"
#include "runtime/scene/game_object.h"
#include "runtime/scene/rect_transform.h"
#include "runtime/toolkit/graphics/image.h"
#include "tests/client/ui/widgets/widget_test.h"

namespace GamePlay {
namespace {

using namespace Runtime;

// A tip of 300 x 120 with an arrow for each side, beside targets on the 750 x 1496 screen, with the touch module
// running. Scripts count its hides.
class TapTipTest : public Testing::WidgetTest {
 protected:
  TapTipTest() {
    GameObject::Make("Touch")->AddComponent<Engine::TouchComponent>();
    GameMain::InitBuiltinComponents();
  }

  Handle<UITapTip> MakeTip(float width = 300) {
    // The text starts with a comma because it is spliced in after the Content node. It goes in as
    // a format argument, so its braces are already single and are not read as fields again.
    std::string arrows;
    for (const char* side : {"Up", "Down", "Left", "Right"})
      arrows += fmt::format(
          R"(, {{"name": "{}", "rect": {{"m_SizeDelta": [20, 20]}}, "components": [{{"type": "Image"}}]}})", side);
    const auto tip = Spawn<UITapTip>(fmt::format(R"({{"name": "tip", "layer": "UI", "rect": {{}},
        "components": [{{"type": "Image"}}, {{"type": "UITapTip", "m_Root": {{"ref": "Content"}},
                        "m_Arrows": [{{"ref": "Up"}}, {{"ref": "Down"}}, {{"ref": "Left"}}, {{"ref": "Right"}}]}}],
        "children": [{{"name": "Content", "rect": {{"m_SizeDelta": [{}, 120]}}}} {}]}})",
                                                 width, arrows));
    app.Lua().Globals().Set("tip", tip);
    app.Lua().DoString("hides = 0 tip.OnHide = function() hides = hides + 1 end");
    return tip;
  }
  // `at` is the target's centre on the screen: the middle, (375, 748), is subtracted to get the
  // anchored position. A second call replaces the global `target`.
  Handle<RectTransform> MakeTarget(Vector2 at, Vector2 size = {200, 80}, Handle<Transform> parent = nullptr) {
    const auto target = Spawn<RectTransform>(
        fmt::format(
            R"({{"name": "target", "layer": "UI", "rect": {{"m_SizeDelta": [{}, {}], "m_AnchoredPosition": [{}, {}]}},
                        "components": [{{"type": "Image"}}]}})",
            size.x, size.y, at.x - 375, at.y - 748),
        parent);
    app.Lua().Globals().Set("target", target);
    return target;
  }
  int Hides() { return app.Lua().Globals().Get<int>("hides"); }
  // Takes two opposite corners to world space, so scale counts. `extents` holds half sizes: 150
  // and 60 for the usual tip.
  static Bounds BoundsOf(const UITapTip& tip) {
    const auto rect = tip.GetTransform().As<RectTransform>();
    const auto area = rect->GetRect();
    const auto low = rect->TransformPoint({area.x, area.y, 0}),
               high = rect->TransformPoint({area.XMax(), area.YMax(), 0});
    return Bounds::FromMinMax(low, high);
  }
  // Joins the names of the active arrows, so "Down" also proves that the other three are hidden.
  // An arrow is named for the side of the target on which the tip lies.
  static std::string ShownArrow(const UITapTip& tip) {
    std::string shown;
    for (const char* side : {"Up", "Down", "Left", "Right"})
      if (tip.GetTransform()->Find(side)->GetGameObject()->IsActiveSelf()) shown += side;
    return shown;
  }
};

// The target covers y 1358 to 1438. A tip 120 high on top of it would reach 1558, past the
// screen's 1496, so it hangs from the bottom edge at 1358.
TEST_F(TapTipTest, ATipAboveATargetNearTheTopFlipsBelowIt) {
  const auto tip = MakeTip();
  MakeTarget({375, 748 + 650});
  app.Step();
  app.Lua().DoString("tip:SetPosition(target, Host.GamePlay.Direction.Up) tip:Show()");
  const auto bounds = BoundsOf(*tip);
  EXPECT_FLOAT_EQ(bounds.center.y + bounds.extents.y, 748 + 650 - 40);
  EXPECT_FLOAT_EQ(bounds.extents.x, 150);
  EXPECT_EQ(ShownArrow(*tip), "Down");
  EXPECT_FLOAT_EQ(tip->GetTransform()->Find("Down")->Position().y, 748 + 650 - 40);

  // Low on the screen it stays above, its arrow on the target's top edge.
  MakeTarget({375, 300});
  app.Lua().DoString("tip:SetPosition(target, Host.GamePlay.Direction.Up) tip:Show()");
  EXPECT_FLOAT_EQ(BoundsOf(*tip).center.y - 60, 340);
  EXPECT_EQ(ShownArrow(*tip), "Up");
}

TEST_F(TapTipTest, SidewaysTipsFlipAwayFromTheEdgeTheyLeaveAndAPointForgetsTheTarget) {
  const auto tip = MakeTip();
  app.Step();
  // This target spans x 20 to 220, which leaves no room for 300 on its left, so the tip starts at
  // 220.
  MakeTarget({120, 748});
  app.Lua().DoString("tip:SetPosition(target, Host.GamePlay.Direction.Left) tip:Show()");
  EXPECT_EQ(ShownArrow(*tip), "Right");
  EXPECT_FLOAT_EQ(BoundsOf(*tip).center.x - 150, 220);
  MakeTarget({630, 748});
  app.Lua().DoString("tip:SetPosition(target, Host.GamePlay.Direction.Right) tip:Show()");
  EXPECT_EQ(ShownArrow(*tip), "Left");
  EXPECT_FLOAT_EQ(BoundsOf(*tip).center.x + 150, 530);

  // A point near the top flips the tip below the point itself, not below the earlier target.
  app.Lua().DoString("tip:SetPosition(Host.Runtime.Vector3(375, 1450, 0), Host.GamePlay.Direction.Up) tip:Show()");
  EXPECT_EQ(ShownArrow(*tip), "Down");
  // The last target's bottom edge is at 708; a tip that still remembered it would have its top
  // there.
  EXPECT_FLOAT_EQ(BoundsOf(*tip).center.y + 60, 1450);
}

TEST_F(TapTipTest, TheAnchorFollowsAScaledTarget) {
  const auto tip = MakeTip();
  const auto scaled = Spawn<RectTransform>(R"({"name": "scaled", "rect": {}})");
  scaled->SetLocalScale({0.5f, 0.5f, 1});
  const auto target = MakeTarget({375, 748}, {200, 400}, scaled);
  target->SetAnchoredPosition({0, 0});
  app.Step();
  app.Lua().DoString("tip:SetPosition(target, Host.GamePlay.Direction.Up) tip:Show()");
  // Half the target's height is 200 in its own units but 100 under the parent's scale of 0.5.
  // Ignoring the scale would give 948.
  EXPECT_FLOAT_EQ(tip->GetTransform()->Find("Up")->Position().y, 748 + 100);
}

TEST_F(TapTipTest, AShowBeforeTheStartWaitsForIt) {
  const auto tip = MakeTip();
  // No frame has run since the spawn, so the tip is switched off before it could start.
  tip->GetGameObject()->SetActive(false);
  MakeTarget({375, 748});
  app.Lua().DoString("tip:SetPosition(target, Host.GamePlay.Direction.Down) tip:Show()");
  app.Step();
  EXPECT_TRUE(tip->GetGameObject()->IsActiveSelf());
  EXPECT_EQ(ShownArrow(*tip), "Down");
  EXPECT_FLOAT_EQ(BoundsOf(*tip).center.y + 60, 708);
}

TEST_F(TapTipTest, AnOutsideTouchHidesItOnlyOnceItHasFadedIn) {
  const auto tip = MakeTip();
  MakeTarget({375, 748});
  const auto other = MakeTarget({375, 200});
  app.Step();
  app.Lua().DoString("tip:SetPosition(target, Host.GamePlay.Direction.Up) tip:Show()");
  Testing::Tap(app, {375, 200});
  EXPECT_TRUE(tip->GetGameObject()->IsActiveSelf());
  // The tap right after Show was ignored; the same tap counts once this quarter second has
  // completed the fade.
  app.StepSeconds(0.25);
  // Inside, it stays; outside, on the interface, it goes.
  Testing::Tap(app, {375, 848});
  EXPECT_TRUE(tip->GetGameObject()->IsActiveSelf());
  Testing::Tap(app, {375, 200});
  EXPECT_FALSE(tip->GetGameObject()->IsActiveSelf());
  EXPECT_EQ(Hides(), 1);
  EXPECT_TRUE(other);
}

TEST_F(TapTipTest, ADurationHidesItOnceAndIsUsedUp) {
  const auto tip = MakeTip();
  MakeTarget({375, 748});
  app.Step();
  app.Lua().DoString("tip.Duration = 3 tip:SetPosition(target, Host.GamePlay.Direction.Up) tip:Show()");
  app.StepSeconds(2.9);
  EXPECT_TRUE(tip->GetGameObject()->IsActiveSelf());
  app.StepSeconds(0.2);
  EXPECT_FALSE(tip->GetGameObject()->IsActiveSelf());
  app.StepSeconds(1);
  EXPECT_EQ(Hides(), 1);
  // Duration is not set again, so a value that outlived the first hide would close the tip within
  // these 4 s.
  app.Lua().DoString("tip:Show()");
  app.StepSeconds(4);
  EXPECT_TRUE(tip->GetGameObject()->IsActiveSelf());
}

TEST_F(TapTipTest, AWideTipKeepsInsideTheSafeArea) {
  Screen::SetInsets({.left = 30, .right = 50});
  const auto tip = MakeTip(500);
  MakeTarget({700, 748}, {40, 40});
  app.Step();
  app.Lua().DoString("tip:SetPosition(target, Host.GamePlay.Direction.Up) tip:Show()");
  const auto bounds = BoundsOf(*tip);
  // The insets leave x 30 to 700. Centred on 700 the tip would end at 950, so it moves left to a
  // centre of 450. The target is then 250 away, exactly the half width, and that already hides the
  // arrow.
  EXPECT_FLOAT_EQ(bounds.center.x + bounds.extents.x, 750 - 50);
  // The arrow stays on the target, outside the tip's half width from its centre, and hides.
  EXPECT_EQ(ShownArrow(*tip), "");
  MakeTarget({40, 748}, {40, 40});
  app.Lua().DoString("tip:SetPosition(target, Host.GamePlay.Direction.Down) tip:Show()");
  // Here the tip is pushed right to a centre of 280. The target at 40 is 240 away, less than 250,
  // so the arrow stays.
  EXPECT_FLOAT_EQ(BoundsOf(*tip).center.x - 250, 30);
  EXPECT_EQ(ShownArrow(*tip), "Down");
}

}  // namespace
}  // namespace GamePlay
