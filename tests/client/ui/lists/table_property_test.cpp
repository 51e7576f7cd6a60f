/*
 * Puts a table through sixty random drags, flings, reloads, scrolls, snaps and resizes and
 * compares its cells with places worked out from the grid alone. The body runs once for each
 * combination of axis and direction. Expected turns an item index into a world rect, and Check
 * uses it both ways: what is shown must be in its place, and what belongs in view must be shown. A
 * step is checked after one frame, unless it was a resize, and again after a second at rest.
 */
#include <random>

#include "client/ui/lists/ui_table_view.h"
#include "runtime/core/list_pool.h"
#include "runtime/scene/game_object.h"
#include "runtime/toolkit/controls/scroll_rect.h"
#include "tests/client/ui/lists/list_fixture.h"
#include "tests/support/gestures.h"

namespace Engine {
namespace {

using namespace Runtime;

struct Mode {
  bool horizontal, reverse;
};

// Cells of 90 x 70 with gaps of (12, 8) and uneven paddings, in a view that is resized now and then.
class TablePropertyTest : public Testing::ListTest, public testing::WithParamInterface<Mode> {
 protected:
  static constexpr Vector2 kCell{90, 70};
  static constexpr Vector2 kSpacing{12, 8};
  // These must stay the same four numbers as the padding string given to MakeTable, because
  // Expected works from them while the table reads the string.
  static constexpr RectOffset kPad{5, 7, 9, 11};
  // The resize step draws each side from 300 to 599, so no view in this test is larger. Check
  // derives its bound on the cells from it.
  static constexpr Vector2 kLargest{600, 600};

  // Where item d must lie, in the world: along the axis from the corner of the content where the list starts, across
  // from its side, as the grid and the paddings say.
  Rect Expected(const Handle<UITableView>& table, int d) const {
    const bool vertical = !GetParam().horizontal;
    // The table must know its cells per group by now, or the division below is by zero. With four
    // per group, item 9 is in group 2 at position 1.
    const int perGroup = table->CellsPerGroup();
    const int group = d / perGroup;
    const int across = d % perGroup;
    const auto corners = table->GetScrollRect()->Content()->WorldCorners();
    const float axisSize = vertical ? kCell.y : kCell.x;
    const float crossSize = vertical ? kCell.x : kCell.y;
    const float lead =
        vertical ? (GetParam().reverse ? kPad.bottom : kPad.top) : (GetParam().reverse ? kPad.right : kPad.left);
    // For item 9 in a vertical forward list this is 9 + 2 * (70 + 8) = 165 from the top of the
    // content, and the side below is 5 + 1 * (90 + 12) = 107 plus the centring offset.
    const float from = lead + group * (axisSize + (vertical ? kSpacing.y : kSpacing.x));
    const float side = table->CrossOffset() + (vertical ? kPad.left : kPad.top) +
                       across * (crossSize + (vertical ? kSpacing.x : kSpacing.y));
    if (vertical) {
      const float x = corners[0].x + side;
      // A Rect is given by its lower left corner and y grows upwards, so counting down from the
      // top takes off the cell's height too: top - 165 - 70. Counting up from the bottom needs no
      // such step.
      return GetParam().reverse ? Rect(x, corners[0].y + from, kCell.x, kCell.y)
                                : Rect(x, corners[1].y - from - kCell.y, kCell.x, kCell.y);
    }
    const float y = corners[0].y + side;
    return GetParam().reverse ? Rect(corners[3].x - from - kCell.x, y, kCell.x, kCell.y)
                              : Rect(corners[0].x + from, y, kCell.x, kCell.y);
  }

  // The two must share more than half a unit on both axes, so that rounding at the edge of the
  // view cannot decide whether a cell is expected.
  static bool Overlaps(const Rect& a, const Rect& b) {
    return a.XMin() < b.XMax() - 0.5f && a.XMax() > b.XMin() + 0.5f && a.YMin() < b.YMax() - 0.5f &&
           a.YMax() > b.YMin() + 0.5f;
  }
  static bool Same(const Rect& a, const Rect& b) { return std::abs(a.x - b.x) < 0.05f && std::abs(a.y - b.y) < 0.05f; }

  // Every item that the view overlaps has an active cell in its place, showing it; every active cell in view shows the
  // item of its place; and there are not many more cells than the view needs.
  void Check(const Handle<UITableView>& table, const std::string& step) {
    std::string groups;
    for (const auto& group : table->Groups()) groups += fmt::format("{}@{} ", group.DataIndex(), group.Top());
    SCOPED_TRACE(fmt::format("{}; groups {}; content at {}, {}", step, groups,
                             table->GetScrollRect()->Content()->AnchoredPosition().y,
                             table->GetScrollRect()->Content()->Size().y));
    const Rect view = WorldRect(*table->GetRectTransform());
    const int count = static_cast<int>(table->Data()->size());
    std::map<int, Handle<UIScrollCell>> live;
    int cells = 0;
    for (const auto& cell : table->GetGameObject()->GetComponentsInChildren<UIScrollCell>()) {
      // Counted before the overlap test, so that cells waiting outside the view also fall under
      // the bound at the end.
      ++cells;
      if (!Overlaps(WorldRect(*cell->Rect()), view)) continue;
      const int d = cell->DataIndex();
      // A failed ASSERT leaves only this function. The caller goes on with its next step, and the
      // trace above tells the failures apart.
      ASSERT_TRUE(d >= 0 && d < count) << d;
      ASSERT_TRUE(Same(WorldRect(*cell->Rect()), Expected(table, d))) << "item " << d << " out of place";
      ASSERT_EQ(Label(cell), std::to_string(d));
      live[d] = cell;
    }
    // The table's own query agrees, whichever way the list runs.
    auto visible = table->GetVisibleCells();
    for (const auto& [d, cell] : live) ASSERT_TRUE(std::ranges::count(visible, cell)) << "item " << d << " not visible";
    ListPool<Handle<UIScrollCell>>::Release(std::move(visible));
    // The loop over the cells cannot notice one that is missing, so this one starts from the items
    // instead.
    for (int d = 0; d < count; ++d) {
      if (Overlaps(Expected(table, d), view)) ASSERT_TRUE(live.contains(d)) << "item " << d << " is blank";
    }
    // Groups are never dropped when the view shrinks, so the largest view it had sets the bound.
    const bool vertical = !GetParam().horizontal;
    // Vertically 600 / 78 gives 7 whole lines, and 4 spare make 11, so up to six cells per group
    // allow 66 cells. Horizontally it is 600 / 102, which gives 5 + 4 = 9 lines.
    const int lines =
        static_cast<int>(vertical ? kLargest.y / (kCell.y + kSpacing.y) : kLargest.x / (kCell.x + kSpacing.x)) + 4;
    ASSERT_LE(cells, lines * std::max(table->CellsPerGroup(), 6)) << "the fill ran away";
  }

  Vector2 RandomPoint(std::mt19937& random, const Handle<UITableView>& table) const {
    const Rect view = WorldRect(*table->GetRectTransform());
    std::uniform_real_distribution<float> x(view.XMin() + 10, view.XMax() - 10), y(view.YMin() + 10, view.YMax() - 10);
    return {x(random), y(random)};
  }
};

TEST_P(TablePropertyTest, EveryCellInViewShowsTheItemOfItsPlace) {
  const Mode mode = GetParam();
  const auto table = MakeTable({.view = {430, 410},
                                .cell = kCell,
                                .spacing = kSpacing,
                                .padding = "[5, 7, 9, 11]",
                                .settings = R"(, "m_SnapToGrid": true)",
                                .horizontal = mode.horizontal,
                                .reverse = mode.reverse});
  Fill(table);
  Ready(table);
  table->Reload(137);
  host.app.Step();
  Check(table, "first load");

  // The fixed seed repeats the same steps with the same compiler and library. Adding, removing or
  // reordering a draw changes the steps after it.
  std::mt19937 random(20261229);
  const auto pick = [&](int below) { return std::uniform_int_distribution<int>(0, below - 1)(random); };
  const Vector2 along = mode.horizontal ? Vector2(1, 0) : Vector2(0, 1);
  for (int step = 0; step < 60; ++step) {
    std::string what;
    // Of the eight equally likely values two are drags; the default takes only 7, the resize.
    switch (pick(8)) {
      case 0:
      case 1: {
        const float distance = static_cast<float>(pick(700) - 350);
        const Vector2 from = RandomPoint(random, table);
        what = fmt::format("drag {}", distance);
        Testing::Drag(host.app, from, from + along * distance, 3 + pick(8));
        break;
      }
      case 2: {
        const Vector2 from = RandomPoint(random, table);
        what = "fling";
        Testing::Drag(host.app, from, from + along * static_cast<float>(pick(2) ? 300 : -300), 2);
        break;
      }
      case 3: {
        // Zero is among the counts, so the table is also emptied and filled again.
        const int count = pick(300);
        const bool keep = pick(2) == 0;
        what = fmt::format("reload {}, keeping the offset {}", count, keep);
        table->Reload(count, keep);
        break;
      }
      case 4: {
        const int count = pick(300);
        auto data = std::make_shared<ScrollDataList>();
        for (int i = 0; i < count; ++i) data->push_back(std::make_shared<UILuaScrollData>());
        const bool keep = pick(2) == 0;
        // One time in three the start is from 0 to count, which includes the index just past the
        // last item.
        const int start = pick(3) == 0 ? pick(count + 1) : -1;
        what = fmt::format("list of {}, keeping the offset {}, from {}", count, keep, start);
        table->Reload(data, keep, false, start);
        break;
      }
      case 5: {
        // The lists hold at most 299 items, so some of these indexes, up to 319, lie past the end.
        const int index = pick(320);
        what = fmt::format("scroll to {}", index);
        table->ScrollToCell(index, pick(2) ? 0.f : 0.2f);
        break;
      }
      case 6: {
        const int index = pick(320);
        what = fmt::format("snap to {}", index);
        table->SnapToCell(index);
        break;
      }
      default: {
        const Vector2 size(static_cast<float>(300 + pick(300)), static_cast<float>(300 + pick(300)));
        what = fmt::format("resize to {} x {}", size.x, size.y);
        table->GetRectTransform()->SetSizeDelta(size);
        break;
      }
    }
    host.app.Step();
    // While a resize settles, the groups may still have the old number of cells.
    if (what.rfind("resize", 0) != 0) Check(table, what + ", next frame");
    // Long enough for the 0.2 scroll, which the check after one frame meets on its way, to be
    // over.
    host.app.StepSeconds(1);
    Check(table, what + ", at rest");
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, TablePropertyTest,
                         testing::Values(Mode{false, false}, Mode{true, false}, Mode{false, true}, Mode{true, true}),
                         [](const auto& info) {
                           return std::string(info.param.horizontal ? "Horizontal" : "Vertical") +
                                  (info.param.reverse ? "Reverse" : "Forward");
                         });

}  // namespace
}  // namespace Engine
