/*
 * Checks a scroll cell on its own: its edge setters, its lookups of a canvas group and a script
 * table, and the passing of the list's scroll rect to strips inside it. Most tests spawn one cell
 * from JSON and call it directly, without a list around it. The last test uses a whole scroll view
 * to see that a cell size without any advance is reported instead of laid out.
 */
#include "client/ui/lists/scroll_cell.h"

#include "client/ui/lists/ui_horizontal_scroll_view.h"
#include "client/ui/lists/ui_scroll_view.h"
#include "runtime/scene/game_object.h"
#include "runtime/toolkit/canvas/canvas_group.h"
#include "tests/client/ui/lists/list_fixture.h"

namespace Engine {
namespace {

using namespace Runtime;

class ScrollCellTest : public Testing::ListTest {
 protected:
  // `panel` becomes the component listed just before the cell, so a test can swap in one that
  // fails to load. The two strips differ only in being active or not.
  Handle<UILuaScrollCell> Cell(std::string_view panel = R"({"type": "UIWidgetBinder"})") {
    return host.app
        .Spawn(fmt::format(R"({{"name": "cell", "rect": {{"m_Pivot": [0.5, 0.5], "m_SizeDelta": [100, 40]}},
                              "components": [{}, {{"type": "UILuaScrollCell"}}],
                              "children": [
                                {{"name": "On", "rect": {{}}, "components": [{{"type": "UIHorizontalScrollView"}}]}},
                                {{"name": "Off", "rect": {{}}, "active": false,
                                  "components": [{{"type": "UIHorizontalScrollView"}}]}}]}})",
                           panel),
               canvas->GetTransform())
        ->GetComponent<UILuaScrollCell>();
  }
};

TEST_F(ScrollCellTest, WritingAnEdgeMovesTheCellAlongOneAxisOnly) {
  struct Case {
    void (UIScrollCell::*set)(float) const;
    float (UIScrollCell::*get)() const;
    Vector2 position;
  };
  // The cell is 100 x 40 about its centre.
  const auto cell = Cell();
  for (const Case& c : {Case{&UIScrollCell::SetTop, &UIScrollCell::Top, {0, -40}},
                        Case{&UIScrollCell::SetBottom, &UIScrollCell::Bottom, {0, 0}},
                        Case{&UIScrollCell::SetLeft, &UIScrollCell::Left, {30, 0}},
                        Case{&UIScrollCell::SetRight, &UIScrollCell::Right, {-70, 0}}}) {
    // Starting away from zero shows what happens to the other axis: it is set to 0, not kept. With
    // half the height being 20, SetTop(-20) gives y = -20 - 20 = -40; with half the width being
    // 50, SetLeft(-20) gives x = -20 + 50 = 30.
    cell->Rect()->SetAnchoredPosition({50, 50});
    (cell.Get()->*c.set)(-20);
    EXPECT_EQ(cell->Rect()->AnchoredPosition(), c.position);
    EXPECT_EQ((cell.Get()->*c.get)(), -20);
  }
  // Both arguments are insets from the edges, so the right one is stored negated.
  cell->SetOffsetHorizontal(5, 7);
  EXPECT_EQ(cell->Rect()->OffsetMin().x, 5);
  EXPECT_EQ(cell->Rect()->OffsetMax().x, -7);
}

// The first lookup is remembered even when it finds nothing. A CanvasGroup therefore has to be on
// the object before the first call, or the cell will not see it.
TEST_F(ScrollCellTest, TheCanvasGroupIsLookedForOnce) {
  const auto cell = Cell();
  EXPECT_FALSE(cell->GetCanvasGroup());
  cell->GetGameObject()->AddComponent<CanvasGroup>();
  EXPECT_FALSE(cell->GetCanvasGroup());
}

TEST_F(ScrollCellTest, APanelThatFailedGivesNoTableAndIsNotTriedAgain) {
  const auto cell = Cell(R"({"type": "UIPanel"})");  // a panel without a chunk
  // Taking the errors also empties the list, so the check further down sees only what the two
  // calls of GetTable add, which must be nothing.
  EXPECT_EQ(host.app.TakeErrors().size(), 1u);
  EXPECT_FALSE(cell->GetTable());
  EXPECT_FALSE(cell->GetTable());
  EXPECT_TRUE(host.app.TakeErrors().empty());
  // Without an owner, filling does nothing.
  cell->UpdateContent(nullptr);
}

TEST_F(ScrollCellTest, OnlyActiveStripsHandTheirDragsToTheList) {
  const auto cell = Cell();
  const auto list = GameObject::MakeRect("list", canvas->GetTransform());
  const auto scrollRect = list->AddComponent<ScrollRect>();
  // Hands over the ScrollRect found on the list object. The inactive strip is skipped and keeps no
  // parent.
  cell->UpdateScrollRect(list);
  const auto strip = [&](std::string_view name) {
    return cell->GetTransform()->Find(name)->GetGameObject()->GetComponent<UIHorizontalScrollView>();
  };
  EXPECT_EQ(strip("On")->ParentScrollRect(), scrollRect);
  EXPECT_FALSE(strip("Off")->ParentScrollRect());
}

TEST_F(ScrollCellTest, AScrollViewWithoutRoomToAdvanceMakesNoCells) {
  // With a height of 0 and no spacing given, a vertical view would place every cell at the same
  // spot and never fill up. It gives up with one error, not one more for each step.
  const auto view = host.app.Spawn(ListJson("UIScrollView", {.cell = {100, 0}}), canvas->GetTransform())
                        ->GetComponent<UIScrollView>();
  view->Reload(10);
  host.app.Step(2);
  EXPECT_TRUE(view->Cells().empty());
  const auto errors = host.app.TakeErrors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_THAT(errors[0], testing::HasSubstr("leave no room"));
}

}  // namespace
}  // namespace Engine
