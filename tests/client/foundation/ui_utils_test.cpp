/*
 * Exercises the UI geometry, layout and panel helpers and the script shortcuts on live nodes, both
 * from C++ and through their Lua bindings. The fixture publishes the bound tables as Lua globals
 * before a test body runs, and the tests add their own nodes as further globals before they run a
 * chunk. Script results come back as a returned value, as globals read from C++, or as asserts
 * inside the chunk. Rectangles are given as x, y, width and height.
 */
#include "client/foundation/utils/ui.h"
#include "client/foundation/utils/ui_shortcuts.h"
#include "runtime/toolkit/controls/button.h"
#include "runtime/toolkit/controls/toggle.h"
#include "runtime/toolkit/layout/content_size_fitter.h"
#include "runtime/toolkit/layout/linear_layout_group.h"
#include "runtime/toolkit/text/text.h"
#include "tests/support/ui_fixture.h"

namespace Engine::Utils {
namespace {

using namespace Runtime;
using UI::UIAreaTestDirection;
using UI::UIAreaTestResult;

class UIUtilsTest : public Testing::UiFixture {
 protected:
  // The script chunks below use UI, Shortcuts and R unqualified, so these globals must be set
  // before any of them runs.
  UIUtilsTest() {
    app.Lua().DoString("UI, Shortcuts, R = Host.Engine.Utils.UI, Host.Engine.Utils.LuaShortcuts, Host.Runtime");
  }

  // Wraps the text in a return statement, so it takes an expression and not a statement, and keeps
  // the first result alone.
  Value Evaluate(std::string_view expression) { return app.Lua().DoString(fmt::format("return {}", expression))[0]; }
};

TEST_F(UIUtilsTest, ARectangleHoldsItsEdgesAndAPolygonOfTwoCornersIsASegment) {
  const auto rect = Node({20, 40, 60, 30})->GetRectTransform();
  const auto corners = rect->WorldCorners();
  const Vector3 middle = (corners[0] + corners[2]) / 2;
  const Vector3 right{1, 0, 0};
  // Two opposite corners, the middle of a side and the centre: points that lie exactly on the
  // border count as inside.
  for (const Vector3 point : {corners[0], corners[2], (corners[1] + corners[2]) / 2, middle}) {
    EXPECT_TRUE(UI::IsPointInsideRect(rect, point));
  }
  // The height of 30 leaves 15 above the middle, so an offset of 16 ends one unit past the edge,
  // as the two steps sideways do.
  for (const Vector3 point : {corners[2] + right, corners[0] - right, middle + Vector3(0, 16, 0)}) {
    EXPECT_FALSE(UI::IsPointInsideRect(rect, point));
  }
  // A plain object has a transform but no rectangle, which answers false instead of failing; a
  // null rectangle likewise has its centre at the origin.
  EXPECT_FALSE(UI::IsPointInsideRect(GameObject::Make("plain")->GetTransform(), middle));
  EXPECT_EQ(UI::GetWorldCenter(rect), middle);
  EXPECT_EQ(UI::GetWorldCenter(nullptr), Vector3());

  // Two corners hold just the points between them: (2, 2) lies on the line from (0, 0) to (4, 4),
  // and its z of 5 is ignored, while (2, 1) lies beside it. A polygon without corners holds
  // nothing.
  const std::vector<Vector3> segment = {{0, 0, 0}, {4, 4, 0}};
  EXPECT_TRUE(UI::IsPointInPolygon({2, 2, 5}, segment));
  EXPECT_FALSE(UI::IsPointInPolygon({2, 1, 0}, segment));
  EXPECT_FALSE(UI::IsPointInPolygon({0, 0, 0}, {}));
  app.Lua().Globals().Set("rect", rect);
  EXPECT_EQ(Evaluate("UI.IsPointInPolygon(R.Vector3(1, 1, 0), {R.Vector3(0, 0, 0), R.Vector3(3, 0, 0), "
                     "R.Vector3(0, 3, 0)}) and UI.IsPointInsideRect(rect, UI.GetWorldCenter(rect))"),
            Value(true));
}

TEST_F(UIUtilsTest, TheAreaTestReportsTheLowerLimitFirstAndTheOppositeSideAcross) {
  // The area is centred on the canvas, as the rectangle of a centred parent is.
  const auto area = Node({0, 0, 200, 200})->GetRectTransform();
  struct Case {
    Rect target;
    UIAreaTestResult across, upright;
  };
  // Limits are 0 and 200 on both axes. A target from -10 to 30 crosses the lower one and gives
  // RightOut, one from 180 to 220 crosses the upper one and gives LeftOut. The target from -10 to
  // 210 crosses both, and the lower limit decides: RightOut across and DownOut upright.
  const Case cases[] = {
      {{80, 80, 40, 40}, UIAreaTestResult::Nan, UIAreaTestResult::Nan},
      {{-10, 80, 40, 40}, UIAreaTestResult::RightOut, UIAreaTestResult::Nan},
      {{180, 80, 40, 40}, UIAreaTestResult::LeftOut, UIAreaTestResult::Nan},
      {{-10, -10, 220, 220}, UIAreaTestResult::RightOut, UIAreaTestResult::DownOut},
      {{80, 180, 40, 40}, UIAreaTestResult::Nan, UIAreaTestResult::UpOut},
  };
  for (const Case& each : cases) {
    const auto target = Node(each.target, area)->GetRectTransform();
    EXPECT_EQ(UI::UIAreaTest(*target, area->GetRect(), *area, UIAreaTestDirection::Horizontal), each.across);
    // A game direction merely picks the axis: Right gives the same answer as Horizontal, and Up
    // the same as the Vertical asked for by the script.
    EXPECT_EQ(UI::UIAreaTest(*target, area->GetRect(), *area, GamePlay::Direction::Right), each.across);
    EXPECT_EQ(UI::UIAreaTest(*target, area->GetRect(), *area, GamePlay::Direction::Up), each.upright);
    app.Lua().Globals().Set("target", target);
    app.Lua().Globals().Set("area", area);
    // The enumeration reaches the script as a number, hence the comparison by integer value.
    EXPECT_EQ(Evaluate("UI.UIAreaTest(target, area.Rect, area, UI.UIAreaTestDirection.Vertical)").AsInteger(),
              static_cast<int>(each.upright));
    DestroyImmediate(target->GetGameObject());
  }
}

TEST_F(UIUtilsTest, LayoutIsRebuiltChildrenFirstAndNotBelowAnInactiveNode) {
  // The row hands its height of 40 to the column, and the column hands its own height to the cell,
  // so a size needs two steps to reach the cell.
  const auto row = Add<HorizontalLayoutGroup>({0, 0, 200, 40});
  row->SetSpacing(0);
  row->SetChildControlWidth(true);
  row->SetChildForceExpandWidth(true);
  row->SetChildControlHeight(true);
  row->SetChildForceExpandHeight(true);
  const auto column = Add<VerticalLayoutGroup>({0, 0, 10, 10}, row);
  column->SetChildControlHeight(true);
  column->SetChildForceExpandHeight(true);
  const auto cell = Node({0, 0, 10, 10}, column)->GetRectTransform();
  Node({0, 0, 10, 10}, row);

  // Nothing may be arranged under an inactive row, so the cell keeps the size it was made with.
  row->GetGameObject()->SetActive(false);
  UI::RebuildLayout(row->GetGameObject()->GetRectTransform());
  EXPECT_EQ(cell->Size(), Vector2(10, 10));

  row->GetGameObject()->SetActive(true);
  // One rebuild brings 40 as far as the column. The cell was laid out earlier in the same rebuild,
  // while the column was still 10 high.
  UI::RebuildLayout(row->GetGameObject()->GetRectTransform());
  EXPECT_EQ(column->GetGameObject()->GetRectTransform()->Size().y, 40);
  EXPECT_EQ(cell->Size().y, 10) << "the column was arranged before the row gave it its size";
  UI::RebuildLayout(row->GetGameObject()->GetRectTransform(), false);
  EXPECT_EQ(cell->Size().y, 10) << "without the groups' passes";
  // The column starts this rebuild at 40 already, so the cell now gets the full height.
  UI::RebuildLayout(row->GetGameObject()->GetRectTransform());
  EXPECT_EQ(cell->Size().y, 40);
}

TEST_F(UIUtilsTest, APanelDimsItsParentWithAnOverhang) {
  app.Lua().Globals().Set("parent", Node({50, 50, 100, 60})->GetTransform());
  // The panel is made without a parent and has to be attached before its size means anything. It
  // then reaches 50 units past the parent on every side: 100 + 2 * 50 = 200 wide and 60 + 2 * 50 =
  // 160 high. Its default alpha is about 0.6, and the second argument replaces it.
  app.Lua().DoString(R"(
    panel = UI.CreatePanel("dim")
    assert(panel.Parent == nil and panel.GameObject.Layer == R.Layers.FromName("UI"))
    panel:SetParent(parent, false)
    local image = panel.GameObject:GetComponent("Image")
    assert(image.Color.a > 0.59 and image.Color.a < 0.61 and image.Color.r == 0)
    assert(UI.CreatePanel("clear", 0).GameObject:GetComponent("Image").Color.a == 0))");
  EXPECT_EQ(app.Lua().Globals().Get<Handle<RectTransform>>("panel")->Size(), Vector2(200, 160));
}

TEST_F(UIUtilsTest, ShortcutsCallScriptsAndListenersPileUp) {
  const auto button = Add<Button>({0, 0, 50, 50});
  const auto toggle = Add<Toggle>({60, 0, 50, 50});
  const auto label = Add<Text>({0, 60, 100, 20});
  app.Lua().Globals().Set("button", button);
  app.Lua().Globals().Set("toggle", toggle);
  app.Lua().Globals().Set("label", label);
  // Adding a listener keeps the earlier ones, so one click must add 1 and 10. The toggle reports
  // both changes because each call really alters its state.
  app.Lua().DoString(R"(
    clicks, states = 0, ""
    Shortcuts.SetButtonAddListener(button, function() clicks = clicks + 1 end)
    Shortcuts.SetButtonAddListener(button, function() clicks = clicks + 10 end)
    Shortcuts.SetTogOnValueChanged(toggle, function(on) states = states .. tostring(on) .. " " end)
    Shortcuts.SetTogIsOn(toggle, true)
    Shortcuts.SetTogIsOn(toggle, false)
    Shortcuts.SetInteractable(button, false)
    assert(not Shortcuts.MouseButtonDown())
    -- Unlike the UI family's, a shortcut given no widget of its kind tells the script.
    Shortcuts.SetText(label, "set")
    UI.SetText(nil, "ignored")
    assert(not pcall(Shortcuts.SetText, nil, "lost") and not pcall(Shortcuts.SetText, button, "lost"))
    assert(not pcall(Shortcuts.SetTextWithKey, nil, "key"))
    assert(not pcall(Shortcuts.SetButtonAddListener, nil, print))
    assert(not pcall(Shortcuts.SetButtonAddListener, toggle, print)))");
  // Raising the event directly goes past the interactable flag, which the script has just switched
  // off, so both listeners still run and clicks becomes 11.
  button->OnClick.Raise();
  EXPECT_EQ(app.Lua().Globals().Get<int>("clicks"), 11);
  EXPECT_EQ(app.Lua().Globals().Get<std::string>("states"), "true false ");
  EXPECT_FALSE(button->Interactable());
  EXPECT_EQ(label->GetText(), "set");
}

TEST_F(UIUtilsTest, ShortcutsPlaceCloneAndFind) {
  const auto parent = Node({0, 0, 100, 100});
  const auto source = Node({10, 20, 30, 30});
  // A scale other than one shows that the clone's scale is reset to one, while its anchored
  // position is still taken from the source.
  source->GetTransform()->SetLocalScale({2, 2, 2});
  source->SetName("source");
  Node({0, 0, 5, 5}, source->GetTransform())->SetName("leaf");
  source->GetTransform()->Find("leaf")->GetGameObject()->AddComponent<Button>();
  app.Lua().Globals().Set("parent", parent->GetTransform());
  app.Lua().Globals().Set("source", source->GetTransform());
  // The button sits on the leaf, so it is found by path and not on the clone itself; an empty path
  // means the clone. SetLayer on the placed copy must reach its leaf too.
  app.Lua().DoString(R"(
    local clone = Shortcuts.Instantiate(source, parent)
    assert(clone.Parent == parent and clone.LocalScale == R.Vector3(1, 1, 1))
    assert(clone.AnchoredPosition == source.AnchoredPosition)
    assert(Shortcuts.GetComponent(clone, "leaf", "Button") ~= nil and Shortcuts.GetComponent(clone, "Button") == nil)
    assert(Shortcuts.GetComponent(clone, "", "RectTransform") == clone and Shortcuts.Find(clone, "leaf").Name == "leaf")
    Shortcuts.SetRectTransformX(clone, 7)
    assert(clone.AnchoredPosition.x == 7)
    Shortcuts.SetObjActive(clone, false)
    assert(not clone.GameObject.ActiveSelf)
    local placed = Shortcuts.Instantiate(source.GameObject, R.Vector3(3, 4, 0), R.Quaternion.Identity, parent)
    assert(placed.Transform.Position == R.Vector3(3, 4, 0))
    Shortcuts.AddChild(clone, placed.Transform)
    assert(placed.Transform.Parent == clone)
    Shortcuts.SetLayer(placed, 3)
    assert(Shortcuts.Find(placed.Transform, "leaf").GameObject.Layer == 3))");
}

TEST_F(UIUtilsTest, RotationTurnsTheNodeAboutItsAnchor) {
  const auto rect = Node({0, 0, 10, 10})->GetRectTransform();
  // A quarter turn about the anchor carries (10, 0) to (0, 10) and also turns the node itself by
  // 90 degrees. The comparison allows a small error because the turn is computed in floating
  // point.
  rect->SetAnchoredPosition({10, 0});
  LuaShortcuts::Rotation(*rect, 0, 0, 90);
  EXPECT_NEAR(rect->AnchoredPosition().x, 0, 1e-5);
  EXPECT_NEAR(rect->AnchoredPosition().y, 10, 1e-5);
  EXPECT_NEAR(rect->LocalEulerAngles().z, 90, 1e-3);
}

}  // namespace
}  // namespace Engine::Utils
