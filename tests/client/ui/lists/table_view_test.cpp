/*
 * Checks how a table lays out, reuses and refills its groups of cells as the content scrolls and
 * the data is reloaded from C++ or from scripts. Most tests take a table from Table, which is past
 * its first layout, then reload it, step a frame and compare the shown items and their labels with
 * the arithmetic of the grid. Those about the first load call MakeTable, Fill and Ready
 * themselves, because what happens before Ready is their subject. Labels matter as much as
 * indexes: a reused cell with a stale label has the right place and the wrong content.
 */
#include "client/ui/lists/ui_table_view.h"
#include "framework/pools/reference_pool.h"
#include "runtime/core/list_pool.h"
#include "runtime/motion/tweens.h"
#include "runtime/scene/game_object.h"
#include "tests/client/ui/lists/list_fixture.h"

namespace Engine {
namespace {

using namespace Runtime;
using testing::ElementsAre;

class TableViewTest : public Testing::ListTest {
 protected:
  // A vertical table of 100 x 100 cells without gaps, six across and four down, filled by the scripts.
  Handle<UITableView> Table(Shape shape = {}) {
    // Ready comes before any reload here, so a test's own Reload finds the layout done and is not
    // held back as a first load.
    const auto table = MakeTable(shape);
    Fill(table);
    Ready(table);
    return table;
  }
  Vector2 ContentAt(const Handle<UITableView>& table) const {
    return table->GetScrollRect()->Content()->AnchoredPosition();
  }
  void ScrollTo(const Handle<UITableView>& table, Vector2 position) {
    table->GetScrollRect()->Content()->SetAnchoredPosition(position);
    host.app.Step();
  }
  // Listed from the head of the groups to the tail, so the order shows which group was moved
  // where. A group that lies outside the data appears as -1.
  std::vector<int> GroupIndexes(const Handle<UITableView>& table) const {
    std::vector<int> indexes;
    for (const auto& group : table->Groups()) indexes.push_back(group.DataIndex());
    return indexes;
  }
};

TEST_F(TableViewTest, RowsColumnsAndTheCentredOffsetFollowTheViewport) {
  struct Case {
    Vector2 view, cell, spacing;
    int rows, columns;
    float offset;
  };
  // Columns are what fits whole, and the offset is half of what is left. In the second case 3 *
  // 300 + 2 * 20 = 940 of 1000 leaves 60, so 30; with gaps of 50 nothing is left. Five rows take 5
  // * 100 + 4 * 20 = 580 of 600.
  for (const Case& c :
       {Case{{1000, 600}, {300, 100}, {50, 20}, 5, 3, 0}, Case{{1000, 600}, {300, 100}, {20, 20}, 5, 3, 30},
        Case{{250, 250}, {100, 100}, {0, 0}, 2, 2, 25}}) {
    const auto table = Table({.view = c.view, .cell = c.cell, .spacing = c.spacing});
    table->Reload(1);
    EXPECT_EQ(table->RowNum(), c.rows);
    EXPECT_EQ(table->ColNum(), c.columns);
    EXPECT_FLOAT_EQ(table->CrossOffset(), c.offset);
    Destroy(table->GetGameObject());
  }
}

TEST_F(TableViewTest, TheLastRowShowsOnlyTheItemsThatExist) {
  // At three across, ten items need four groups, and the last holds item 9 and two cells without
  // an item.
  const auto table = Table({.view = {300, 400}});
  table->Reload(10);
  host.app.Step();
  EXPECT_EQ(table->ColNum(), 3);
  EXPECT_EQ(table->GroupNum(), 4);
  EXPECT_THAT(Shown(table), ElementsAre(0, 1, 2, 3, 4, 5, 6, 7, 8, 9));
  const UIScrollGroup& last = *std::next(table->Groups().begin(), 3);
  EXPECT_EQ(table->GetCell(9), last.ScrollGroup[0]);
  EXPECT_EQ(Label(table->GetCell(9)), "9");
  EXPECT_FALSE(last.ScrollGroup[1]->GetGameObject()->IsActiveSelf());
  EXPECT_FALSE(table->GetCell(10));

  auto visible = table->GetVisibleCells();
  EXPECT_EQ(visible.size(), 10u);
  // The list comes from a pool and goes back by move, so it must not be read after this.
  ListPool<Handle<UIScrollCell>>::Release(std::move(visible));
  const auto all = table->GetAllCells();
  // Four groups of three, the two inactive cells included.
  EXPECT_EQ(all.size(), 12u);
}

TEST_F(TableViewTest, ScrollingOneRowMovesOneGroupAndAnOverscrollHidesTheGroupAbove) {
  const auto table = Table();
  table->Reload(100);
  host.app.Step();
  EXPECT_THAT(GroupIndexes(table), ElementsAre(0, 1, 2, 3));
  // Row 0 has just left the view, so its group goes to the tail as row 4, which holds items 24 to
  // 29.
  ScrollTo(table, {0, 100});
  EXPECT_THAT(GroupIndexes(table), ElementsAre(1, 2, 3, 4));
  EXPECT_THAT(Shown(table), testing::Contains(29));
  // Back and forth, the groups stay as many.
  for (int round = 0; round < 3; ++round) {
    // A jump of more than a whole view leaves no group where it was. Groups added instead of
    // reused would show in the count after the rounds.
    ScrollTo(table, {0, 1200});
    ScrollTo(table, {0, 0});
  }
  EXPECT_EQ(table->Groups().size(), 4u);

  // This opens 120 units above row 0. The group standing there has no items, so its index is -1
  // and its cells are hidden.
  ScrollTo(table, {0, -120});
  EXPECT_EQ(table->Groups().front().DataIndex(), -1);
  for (const auto& cell : table->Groups().front().ScrollGroup) EXPECT_FALSE(cell->GetGameObject()->IsActiveSelf());
}

TEST_F(TableViewTest, AGroupThatStillShowsAtTheTailIsNotMovedToTheHead) {
  // Rows of 100 in a viewport of 250: at 110 rows 1 to 3 show, and going back to 90 row 0 comes in while row 3 stays.
  const auto table = Table({.view = {100, 250}});
  // One cell fits across, so rows and items have the same numbers. At 90 the view spans 90 to 340
  // and needs all of rows 0 to 3, so the group of row 3 is not free for row 0.
  table->Reload(20);
  host.app.Step();
  ScrollTo(table, {0, 110});
  ScrollTo(table, {0, 90});
  EXPECT_THAT(Shown(table), ElementsAre(0, 1, 2, 3));
  for (const int index : {0, 1, 2, 3}) EXPECT_EQ(Label(table->GetCell(index)), std::to_string(index));
}

TEST_F(TableViewTest, TheFirstLoadWaitsForTheLayoutAndThenScrollsToTheCellAskedFor) {
  // With six across, item 25 is in row 25 / 6 = 4, which begins with item 24.
  for (const auto& [cell, row] : std::vector<std::pair<int, int>>{{25, 4}, {0, 0}}) {
    const auto table = MakeTable({});
    Fill(table);
    // The scroll rect's own report and a forced scroll come before the cells per group are known.
    table->GetScrollRect()->OnValueChanged.Raise({0, 1});
    table->ScrollToCell(3, 0, nullptr, true);
    // This replaces the forced request for cell 3 and has to outlast both the reload and the wait
    // for the layout.
    table->ScrollToCell(cell);
    table->Reload(60);
    EXPECT_TRUE(table->Groups().empty());
    Ready(table);
    EXPECT_EQ(table->Groups().front().DataIndex(), row);
    EXPECT_EQ(Label(table->GetCell(row * 6)), std::to_string(row * 6));
    Destroy(table->GetGameObject());
    host.app.Step();
  }
}

TEST_F(TableViewTest, AScriptThatFailsInTheFirstLoadIsLoggedAndTheTableStillBecomesReady) {
  const auto table = MakeTable({});
  Fill(table);
  // The handler is replaced after Fill, and it raises its error while Ready is still bringing the
  // table up.
  Lua().DoString("list.OnReloaded = function() error('no rows today') end");
  table->Reload(60);
  Ready(table);
  EXPECT_TRUE(table->IsReady());
  const auto errors = host.app.TakeErrors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_THAT(errors[0], testing::HasSubstr("no rows today"));
}

TEST_F(TableViewTest, ACountReloadGivesItsEarlierItemsBackAndLeavesACallersListAlone) {
  const auto table = Table();
  const auto mine = std::make_shared<ScrollDataList>();
  for (int i = 0; i < 3; ++i) mine->push_back(UILuaScrollData::Create());
  const auto first = mine->front();
  table->Reload(mine);
  host.app.Step();

  table->Reload(5);
  EXPECT_EQ(mine->size(), 3u);
  EXPECT_EQ(table->Data()->size(), 5u);
  EXPECT_NE(table->Data(), mine);
  // Measured once the table has a batch of its own: the next reload gives five items back and
  // takes five, so the number of spares must come out the same.
  const int spares = Framework::ReferencePool::SpareCount();
  std::vector<const UIScrollData*> batch;
  for (const auto& item : *table->Data()) batch.push_back(item.get());
  table->Reload(5);
  EXPECT_EQ(Framework::ReferencePool::SpareCount(), spares);
  std::vector<const UIScrollData*> again;
  for (const auto& item : *table->Data()) again.push_back(item.get());
  // The addresses are only compared, never followed. The same items must return, but in whichever
  // order the pool hands them out.
  EXPECT_TRUE(std::ranges::is_permutation(again, batch));
  EXPECT_EQ(mine->front(), first);
  host.app.Step();
  EXPECT_THAT(Shown(table), ElementsAre(0, 1, 2, 3, 4));
}

TEST_F(TableViewTest, ACellExtentWithoutRoomMakesNoCellsAndSaysSoOnce) {
  const auto table = MakeTable({.cell = {100, 0}});
  Fill(table);
  Ready(table);
  table->Reload(10);
  // Further frames give the layout the chance to repeat its error, which must still be there only
  // once.
  host.app.Step(3);
  EXPECT_TRUE(table->Groups().empty());
  const auto errors = host.app.TakeErrors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_THAT(errors[0], testing::HasSubstr("leave no room"));
}

TEST_F(TableViewTest, KeepingTheOffsetRefillsTheSameRowsWithTheNewData) {
  for (const bool reverse : {false, true}) {
    const auto table = Table({.reverse = reverse});
    table->Reload(100);
    // Item 30 puts row 5 at the start, 500 down. Ninety items still make 15 rows, 1500 in height,
    // so the shorter list can keep that offset.
    table->ScrollToCell(30);
    host.app.Step();
    const std::vector<int> before = Shown(table);
    table->Reload(90);
    host.app.Step();
    EXPECT_EQ(Shown(table), before) << reverse;
    for (const int index : before) EXPECT_EQ(Label(table->GetCell(index)), std::to_string(index));
    Destroy(table->GetGameObject());
    host.app.Step();
  }
}

TEST_F(TableViewTest, DestroyingTheTableEndsItsScrollsWithoutTheirCallbacks) {
  const auto table = Table();
  table->Reload(100);
  Lua().DoString("arrived = 0 list:ScrollToCell(60, 0.5, function() arrived = arrived + 1 end)");
  host.app.Step(3);
  Destroy(table->GetGameObject());
  // Longer than the scroll would have lasted, so a callback that outlived the table would have
  // been counted by now.
  host.app.StepSeconds(1);
  EXPECT_EQ(Lua().Globals().Get<int>("arrived"), 0);
}

TEST_F(TableViewTest, ScriptsReloadWithACountOrAListAndHearTheReload) {
  const auto table = Table();
  // The placeholder handler is set after the second reload, so only the last one calls it. That
  // one has 2 items for a screen of 6 * 4 = 24 cells, and the handler adds the other 22.
  Lua().DoString(R"(
    reloads = 0
    list.OnReloaded = function() reloads = reloads + 1 end
    list:Reload(4)
    local rows = {}
    for i = 1, 8 do rows[i] = Host.Engine.UILuaScrollData.Create() end
    list:Reload(rows, false)
    list.OnCreatePlaceholder = function(count, data) for i = 1, count do data:Add(Host.Engine.UILuaScrollData.Create()) end end
    list:Reload(2, true, false, 0))");
  host.app.Step();
  EXPECT_EQ(Lua().Globals().Get<int>("reloads"), 3);
  // Two items and twenty-two placeholders fill the screen.
  EXPECT_EQ(table->Data()->size(), 24u);
  EXPECT_EQ(Lua().DoString("return list:GetVisibleCellsForLua().Count")[0], Runtime::Value(24));
  EXPECT_EQ(Lua().DoString("return list:GetCell(7):GetTable().label.text")[0].ToString(), "7");
}

TEST_F(TableViewTest, AScriptThatReloadsWhileItsCellsAreFilledLeavesTheTableWhole) {
  // The update of one cell starts a reload, which lays out every group anew while the pass that called it still runs:
  // a refresh in place, or a scroll that moves groups from the head to the tail.
  struct Case {
    int index;
    bool scroll;
  };
  for (const char* reload : {"list:Reload(100, false, false, 40)", "list:Reload(50)", "list:Reload(0)"}) {
    // Item 9 is in row 1, on the first screen, so refreshing in place fills it. Item 33 is in row
    // 5 and is first filled when the scroll to 250 brings that row in.
    for (const Case c : {Case{9, false}, Case{33, true}}) {
      const auto table = Table();
      table->Reload(100);
      host.app.Step();
      ReloadWhileFilling(c.index, reload);
      c.scroll ? ScrollTo(table, {0, 250}) : table->Reload(100);
      host.app.Step();
      // Without this the labels could pass although the nested reload never ran, or although
      // nothing is shown.
      EXPECT_TRUE(Lua().Globals().Get<bool>("reloaded")) << reload << c.scroll;
      for (const int index : Shown(table)) {
        EXPECT_EQ(Label(table->GetCell(index)), std::to_string(index)) << reload << c.scroll;
      }
      Destroy(table->GetGameObject());
      host.app.Step();
    }
  }
}

}  // namespace
}  // namespace Engine
