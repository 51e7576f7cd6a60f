/*
 * Checks where layout groups put their children and how large they ask to be. A helper writes the
 * children's places as one line of text, so a whole arrangement is compared at once. Tests change
 * sizes or settings and step a frame, which rebuilds the layout; the nested test also rebuilds by
 * a direct call, without a frame.
 */
#include "runtime/toolkit/layout/content_size_fitter.h"
#include "runtime/toolkit/layout/grid_layout_group.h"
#include "runtime/toolkit/layout/layout_element.h"
#include "runtime/toolkit/layout/linear_layout_group.h"
#include "tests/support/ui_fixture.h"

namespace Runtime {
namespace {

class LayoutTest : public Testing::UiFixture {
 protected:
  // "left,top widthxheight" of each active child, from the group's top left corner.
  static std::string Places(Handle<Component> group) {
    const Rect outer = group->GetRectTransform()->GetRect();
    std::string text;
    for (const auto& child : group->GetTransform()->Children()) {
      if (!child->GetGameObject()->IsActiveSelf()) continue;
      const Rect own = child->GetRectTransform()->GetRect();
      // A child's rect is relative to its own pivot, and its local position moves it into the
      // group's space. As y points up, the distance from the top is the group's YMax less the
      // child's upper edge.
      const Vector2 min = own.Min() + child->LocalPosition().Xy();
      text += fmt::format("{}{},{} {}x{}", text.empty() ? "" : " | ", RoundToInt(min.x - outer.x),
                          RoundToInt(outer.YMax() - min.y - own.height), RoundToInt(own.width), RoundToInt(own.height));
    }
    return text;
  }
  std::string PlacesAfterFrame(Handle<Component> group) { return app.Step(), Places(group); }
};

TEST_F(LayoutTest, ARowHandsOutLeastThenPreferredThenFlexibleWidth) {
  const auto row = Add<HorizontalLayoutGroup>({0, 0, 0, 40});
  row->SetPadding({5, 5, 4, 6});
  row->SetSpacing(10);
  row->SetChildControlWidth(true);
  row->SetChildControlHeight(true);
  row->SetChildForceExpandWidth(false);
  std::vector<Handle<LayoutElement>> elements;
  for (const auto [min, preferred, flexible] : {LayoutSize{10, 50, 1}, {20, 40, 3}}) {
    const auto element = elements.emplace_back(Add<LayoutElement>({}, row));
    element->SetMinWidth(min);
    element->SetPreferredWidth(preferred);
    element->SetFlexibleWidth(flexible);
  }
  // Padding and spacing take 20. A width of 20 leaves nothing, so the least widths, 10 and 20,
  // stand and overflow. 80 leaves 60, halfway from least (30) to preferred (90), so each child
  // gets half of its own gap: 30 and 30. 150 leaves 130, and the 40 beyond preferred is split 1 to
  // 3: 60 and 70.
  for (const auto& [width, places] :
       {std::pair(20.0f, "5,4 10x30 | 25,4 20x30"), {80, "5,4 30x30 | 45,4 30x30"}, {150, "5,4 60x30 | 75,4 70x30"}}) {
    row->GetRectTransform()->SetSize(0, width);
    EXPECT_EQ(PlacesAfterFrame(row), places);
  }
  for (const auto& element : elements) element->SetFlexibleWidth(0);
  // With nothing flexible, the children take 50 + 10 + 40 = 100 and end at the right padding, 145,
  // so they start at 45.
  row->SetChildAlignment(TextAnchor::LowerRight);
  EXPECT_EQ(PlacesAfterFrame(row), "45,4 50x30 | 105,4 40x30");
}

TEST_F(LayoutTest, AFittedColumnFollowsWhateverHappensToItsPlainChildren) {
  const auto column = Add<VerticalLayoutGroup>({0, 0, 100, 0});
  column->SetChildAlignment(TextAnchor::UpperCenter);
  With<ContentSizeFitter>(column)->SetVerticalFit(FitMode::PreferredSize);
  // Children without a layout component count with the size of their own rect. Centred in 100, a
  // width of 20 starts at 40.
  const auto first = Node({0, 0, 20, 10}, column);
  const auto second = Node({0, 0, 40, 30}, column);
  EXPECT_EQ(PlacesAfterFrame(column), "40,0 20x10 | 30,10 40x30");
  first->GetRectTransform()->SetSize(1, 50);
  EXPECT_EQ(PlacesAfterFrame(column), "40,0 20x50 | 30,50 40x30");
  EXPECT_EQ(column->GetRect().height, 80);
  second->GetTransform()->SetAsFirstSibling();
  EXPECT_EQ(PlacesAfterFrame(column), "30,0 40x30 | 40,30 20x50");
  second->SetActive(false);
  EXPECT_EQ(PlacesAfterFrame(column), "40,0 20x50");
  second->SetActive(true);
  first->AddComponent<LayoutElement>()->SetIgnoreLayout(true);
  app.Step();
  EXPECT_EQ(column->GetRect().height, 30);
  DestroyImmediate(second);
  app.Step();
  EXPECT_EQ(column->GetRect().height, 0);
}

TEST_F(LayoutTest, NestedFittersSettleInOneRebuildAndThenRest) {
  std::vector<Handle<Component>> columns{canvas};
  for (int depth = 0; depth < 12; ++depth) {
    const auto column = Add<VerticalLayoutGroup>({0, 0, 100, 5}, columns.back());
    column->SetPadding({.top = 1});
    With<ContentSizeFitter>(column)->SetVerticalFit(FitMode::PreferredSize);
    columns.push_back(column);
  }
  const auto leaf = Node({0, 0, 10, 30}, columns.back());
  const auto outermost = columns[1]->GetRectTransform();
  Layout::RebuildNow(*outermost);
  // Twelve columns add 1 of padding apiece to the leaf's 30. The outermost is columns[1], as
  // columns[0] is the canvas.
  EXPECT_EQ(outermost->Size().y, 42);
  leaf->GetRectTransform()->SetSize(1, 50);
  app.Step();
  EXPECT_EQ(outermost->Size().y, 62);

  // Once settled, a frame must leave the transforms untouched, so the version stays the same.
  const uint64_t settled = canvas->GetTransform()->SubtreeVersion();
  app.Step();
  EXPECT_EQ(canvas->GetTransform()->SubtreeVersion(), settled);
}

TEST_F(LayoutTest, AGridFillsFromItsCornerAndAsksForTheRowsItNeeds) {
  const auto grid = Add<GridLayoutGroup>({0, 0, 70, 0});
  grid->SetCellSize({30, 20});
  grid->SetSpacing({10, 5});
  With<ContentSizeFitter>(grid)->SetVerticalFit(FitMode::PreferredSize);
  for (int cell = 0; cell < 3; ++cell) Node({}, grid);
  // Two cells and a gap fill the width, 30 + 10 + 30 = 70, so three cells need two rows: 20 + 5 +
  // 20 = 45.
  EXPECT_EQ(PlacesAfterFrame(grid), "0,0 30x20 | 40,0 30x20 | 0,25 30x20");
  EXPECT_EQ(grid->GetRect().height, 45);
  grid->SetStartCorner(GridCorner::LowerRight);
  EXPECT_EQ(PlacesAfterFrame(grid), "40,25 30x20 | 0,25 30x20 | 40,0 30x20");

  grid->SetStartCorner(GridCorner::UpperLeft);
  grid->SetStartAxis(GridAxis::Vertical);
  grid->SetConstraint(GridConstraint::FixedRowCount);
  EXPECT_EQ(PlacesAfterFrame(grid), "0,0 30x20 | 0,25 30x20 | 40,0 30x20");
  // A count below 1 acts as one row, even though the third cell then lies beyond the width of 70.
  grid->SetConstraintCount(-4);
  EXPECT_EQ(PlacesAfterFrame(grid), "0,0 30x20 | 40,0 30x20 | 80,0 30x20");
}

TEST_F(LayoutTest, AnElementOverridesOnlyWhatItHasAnOpinionOn) {
  const auto column = Add<VerticalLayoutGroup>({});
  Node({0, 0, 70, 80}, column);
  const auto element = With<LayoutElement>(column);
  element->SetPreferredHeight(90);
  element->SetMinHeight(5);
  const auto rect = column->GetRectTransform();
  // Axis 0 is the width, which the element leaves unset, so the 70 the group takes from its child
  // stands. Axis 1 is the height; once the element is off, the group's own 80 returns.
  EXPECT_EQ(Layout::Measure(*rect, 0).preferred, 70);
  EXPECT_EQ(Layout::Measure(*rect, 1).min, 5);
  element->SetEnabled(false);
  EXPECT_EQ(Layout::Measure(*rect, 1).preferred, 80);
}

}  // namespace
}  // namespace Runtime
