/*
 * Checks how a scroll view measures its content, scrolls to cells, removes cells with a timed
 * shift and reloads. Most tests use cells of 200 with gaps of 20, so one cell advances by 220 and
 * three of them reach into a view of 500. Scripts take part through Lua globals: the fixture's
 * list, cells stored under a name, and counters raised by callbacks. During a shift the ScrollRect
 * is disabled, and tests step the app past the shift's length to see it unlocked again.
 */
#include "client/ui/lists/ui_scroll_view.h"
#include "framework/pools/reference_pool.h"
#include "runtime/scene/game_object.h"
#include "runtime/toolkit/controls/scroll_rect.h"
#include "tests/client/ui/lists/list_fixture.h"

namespace Engine {
namespace {

using namespace Runtime;
using testing::ElementsAre;

class ScrollViewTest : public Testing::ListTest {
 protected:
  // A vertical view of cells 200 long with gaps of 20, unless the shape says otherwise.
  Handle<UIScrollView> View(Shape shape = {.view = {300, 500}, .cell = {300, 200}, .spacing = {20, 20}}) {
    const auto view =
        host.app.Spawn(ListJson("UIScrollView", shape), canvas->GetTransform())->GetComponent<UIScrollView>();
    Fill(view);
    return view;
  }
  static Vector2 ContentAt(const Handle<UIScrollView>& view) {
    return view->GetGameObject()->GetComponent<ScrollRect>()->Content()->AnchoredPosition();
  }
  static Vector2 ContentSize(const Handle<UIScrollView>& view) {
    return view->GetGameObject()->GetComponent<ScrollRect>()->Content()->Size();
  }
  // Returns null when no live cell shows the index. Callers use the result unchecked, so they may
  // ask only for cells that are currently made.
  Handle<UIScrollCell> CellShowing(const Handle<UIScrollView>& view, int index) const {
    for (const auto& cell : view->Cells()) {
      if (cell->DataIndex() == index) return cell;
    }
    return nullptr;
  }
  bool Locked(const Handle<UIScrollView>& view) const {
    return !view->GetGameObject()->GetComponent<ScrollRect>()->IsEnabled();
  }
};

TEST_F(ScrollViewTest, TheContentIsAsLongAsItsCellsButNeverShorterThanTheView) {
  const auto view = View();
  view->Reload(3);
  // Three cells and the two gaps between them: 3 * 200 + 2 * 20 = 640. The third cell starts at
  // 440 and so still shows in a view of 500.
  EXPECT_EQ(ContentSize(view).y, 640);
  EXPECT_THAT(Shown(view), ElementsAre(0, 1, 2));
  EXPECT_EQ(Label(CellShowing(view, 2)), "2");
  const auto tall = View({.view = {300, 1000}, .cell = {300, 200}, .spacing = {20, 20}});
  tall->Reload(3);
  EXPECT_EQ(ContentSize(tall).y, 1000);
}

TEST_F(ScrollViewTest, ScrollingToACellGoesNoFurtherThanTheEndOfTheContent) {
  const auto view = View({.view = {300, 500}, .cell = {300, 200}, .spacing = {20, 20}, .padding = "[0, 0, 10, 10]"});
  view->Reload(20);
  EXPECT_EQ(view->CalculateTargetOffset(0).y, 20);  // both paddings count
  view->ScrollToCell(5);
  // Five cells lie before this one but only four gaps are counted: 20 + 1000 + 80 = 1100.
  EXPECT_EQ(ContentAt(view).y, 20 + 5 * 200 + 4 * 20);
  // The index is beyond the last cell, so the content stops where its end meets the end of the
  // view.
  view->ScrollToCell(100);
  EXPECT_EQ(ContentAt(view).y, ContentSize(view).y - 500);
  EXPECT_THAT(Shown(view), ElementsAre(17, 18, 19));

  const auto strip = View({.view = {500, 300}, .cell = {200, 300}, .spacing = {20, 20}, .horizontal = true});
  strip->Reload(20);
  strip->ScrollToCell(5);
  // Horizontal content moves left as the view advances, so its position is negative. By the same
  // sum without padding the offset is 1080, just where cell 4 ends, which makes 5 the first cell
  // shown.
  EXPECT_LT(ContentAt(strip).x, 0);
  EXPECT_EQ(Shown(strip).front(), 5);
  // A horizontal view that has scrolled still reports the cells it shows.
  EXPECT_GE(strip->GetVisibleCells().size(), 3u);
}

TEST_F(ScrollViewTest, OnAReverseViewTheCellAskedForComesToTheStart) {
  // Cells of a reverse view stack up from the bottom, so the start of the view is its lower edge.
  const auto view = View({.view = {300, 500}, .cell = {300, 200}, .spacing = {20, 20}, .reverse = true});
  view->Reload(20);
  const Rect frame = WorldRect(*view->GetRectTransform());
  EXPECT_FLOAT_EQ(WorldRect(*CellShowing(view, 0)->Rect()).YMin(), frame.YMin());
  view->ScrollToCell(6);
  host.app.Step();
  // The offset of a cell counts one spacing less than lies before it.
  EXPECT_FLOAT_EQ(WorldRect(*CellShowing(view, 6)->Rect()).YMin(), frame.YMin() + 20);
  // The offset is 6 * 200 + 5 * 20 = 1300 and the view ends at 1800. Cell 6 starts at 1320 and
  // cell 8 at 1760, so 8 is the last to fit in.
  EXPECT_THAT(Shown(view), ElementsAre(6, 7, 8));
  EXPECT_FALSE(view->GetVisibleCells().empty());
}

TEST_F(ScrollViewTest, RemovingACellClosesItsGapAndUnlocksOnceTheShiftHasEnded) {
  const auto view = View();
  view->Reload(10);
  Lua().DoString("done = 0 finish = function() done = done + 1 end");
  Lua().Globals().Set("middle", CellShowing(view, 1));
  // Read before the removal: the cell behind must rise by one cell and one gap, 220, and it keeps
  // its data index meanwhile.
  const float below = CellShowing(view, 2)->Top();
  Lua().DoString("list:RemoveCell(middle, 0.3, finish)");
  EXPECT_TRUE(Locked(view));
  // 0.2 seconds is still within the shift of 0.3, the next 0.2 go past it. The callback must run
  // only at the end, together with the unlocking.
  host.app.StepSeconds(0.2);
  EXPECT_EQ(Lua().Globals().Get<int>("done"), 0);
  host.app.StepSeconds(0.2);
  EXPECT_FALSE(Locked(view));
  EXPECT_EQ(Lua().Globals().Get<int>("done"), 1);
  EXPECT_FLOAT_EQ(CellShowing(view, 2)->Top(), below + 220);

  // The last live cell has nothing behind it to shift.
  Lua().Globals().Set("last", view->Cells().back());
  // With nothing to shift the callback runs during the call itself and the view is never left
  // locked.
  Lua().DoString("list:RemoveCell(last, 0.3, finish)");
  EXPECT_FALSE(Locked(view));
  EXPECT_EQ(Lua().Globals().Get<int>("done"), 2);
  // A cell of no list of this view is ignored.
  Lua().DoString("list:RemoveCell(nil, 0.3, finish)");
  EXPECT_EQ(Lua().Globals().Get<int>("done"), 2);
}

TEST_F(ScrollViewTest, ASecondRemovalDuringAShiftEndsTheFirstAndCallsBoth) {
  const auto view = View();
  view->Reload(10);
  Lua().DoString("done = 0 finish = function() done = done + 1 end");
  Lua().Globals().Set("middle", CellShowing(view, 1));
  Lua().DoString("list:RemoveCell(middle, 0.3, finish)");
  host.app.StepSeconds(0.1);
  Lua().Globals().Set("next", CellShowing(view, 2));
  Lua().DoString("list:RemoveCell(next, 0.3, finish)");
  // Checked before any step: the second removal has finished the first shift on the spot,
  // including its callback.
  EXPECT_EQ(Lua().Globals().Get<int>("done"), 1);
  host.app.StepSeconds(0.5);
  EXPECT_FALSE(Locked(view));
  EXPECT_EQ(Lua().Globals().Get<int>("done"), 2);
  // Cell 3 lies exactly one gap behind cell 0. Had the first shift been cut short instead of
  // completed, a part of its 220 would be missing.
  EXPECT_FLOAT_EQ(CellShowing(view, 3)->Top(), CellShowing(view, 0)->Bottom() - 20);
}

TEST_F(ScrollViewTest, OnAReverseViewTheFollowersCloseTheGapTowardsTheStart) {
  const auto view = View({.view = {300, 500}, .cell = {300, 200}, .spacing = {20, 20}, .reverse = true});
  view->Reload(10);
  const auto follower = CellShowing(view, 2);
  const float before = follower->Bottom();
  // Without a duration the followers move at once, so no step is needed before reading their
  // place.
  view->RemoveCell(CellShowing(view, 1));
  EXPECT_FLOAT_EQ(follower->Bottom(), before - 220);
  EXPECT_FLOAT_EQ(follower->Bottom(), CellShowing(view, 0)->Top() + 20);
}

TEST_F(ScrollViewTest, AFullReloadFinishesARunningShift) {
  const auto view = View();
  view->Reload(10);
  Lua().DoString("done = 0 finish = function() done = done + 1 end");
  Lua().Globals().Set("middle", CellShowing(view, 0));
  Lua().DoString("list:RemoveCell(middle, 0.3, finish)");
  host.app.StepSeconds(0.1);
  // The four entries share one data object, which is enough because only the number of cells and
  // their indices are checked.
  view->SetData(std::make_shared<ScrollDataList>(4, std::make_shared<UILuaScrollData>()));
  // Goes past the 0.3 seconds, so a shift that was still running would call finish a second time.
  host.app.StepSeconds(0.5);
  EXPECT_FALSE(Locked(view));
  EXPECT_EQ(Lua().Globals().Get<int>("done"), 1);
  EXPECT_THAT(Shown(view), ElementsAre(0, 1, 2));
}

// Unlike a reload, which completes the shift, destruction drops it, and its callback does not run
// even after the time is over.
TEST_F(ScrollViewTest, DestroyingTheViewEndsItsShiftWithoutTheCallback) {
  const auto view = View();
  view->Reload(10);
  Lua().DoString("done = 0");
  Lua().Globals().Set("middle", CellShowing(view, 0));
  Lua().DoString("list:RemoveCell(middle, 0.3, function() done = done + 1 end)");
  Destroy(view->GetGameObject());
  host.app.StepSeconds(0.5);
  EXPECT_EQ(Lua().Globals().Get<int>("done"), 0);
}

TEST_F(ScrollViewTest, ACountReloadMakesItemsOfItsOwnAndScriptsHearEveryReload) {
  const auto view = View();
  Lua().DoString("reloads = 0 heard = function() reloads = reloads + 1 end list.OnReloaded:Add(heard)");
  view->Reload(5);
  // The second reload of the same size gives its old items back and takes as many again, so the
  // number of spares must not change.
  const int spares = Framework::ReferencePool::SpareCount();
  view->Reload(5);
  EXPECT_EQ(Framework::ReferencePool::SpareCount(), spares);
  view->GetGameObject()->GetComponent<ScrollRect>()->Content()->SetAnchoredPosition({0, 300});
  host.app.Step();
  // The listener hears the two reloads of 5 and the first of 8, but not the one after its removal.
  // It is a global because Remove needs the same function that was added.
  Lua().DoString("list:Reload(8) list.OnReloaded:Remove(heard) list:Reload(8)");
  EXPECT_EQ(Lua().Globals().Get<int>("reloads"), 3);
  // The position of 300 outlives the reloads. Cell 0 ends at 200 and is out of view, while cells 1
  // to 3 cover 220 to 860.
  EXPECT_THAT(Shown(view), ElementsAre(1, 2, 3));
  EXPECT_EQ(Label(CellShowing(view, 3)), "3");
}

TEST_F(ScrollViewTest, AScriptThatReloadsWhileItsCellsAreFilledLeavesTheViewWhole) {
  // The update of one cell starts a reload, which lays out every cell anew while the pass that called it still runs:
  // a refresh in place, or a scroll that moves cells from the head to the tail.
  for (const char* reload : {"list:Reload(8)", "list.Data = {}"}) {
    for (const bool scroll : {false, true}) {
      const auto view = View();
      view->Reload(12);
      // Armed after the first reload, so the initial filling is left alone. Cell 1 is filled again
      // by a refresh in place, while cell 3 comes in only by the scroll to 300.
      ReloadWhileFilling(scroll ? 3 : 1, reload);
      if (scroll) {
        view->GetGameObject()->GetComponent<ScrollRect>()->Content()->SetAnchoredPosition({0, 300});
      } else {
        view->Reload(12);
      }
      host.app.Step();
      // The loop below would also pass with no cells shown, so the flag has to show that the
      // nested reload took place.
      EXPECT_TRUE(Lua().Globals().Get<bool>("reloaded")) << reload << scroll;
      for (const int index : Shown(view)) EXPECT_EQ(Label(CellShowing(view, index)), std::to_string(index)) << reload;
      Destroy(view->GetGameObject());
      host.app.Step();
    }
  }
}

// Enabling the component again puts the content back to its start, so a scroll of 350 is lost when
// it is switched off and on.
TEST_F(ScrollViewTest, AScrollRectGoesBackToItsStartWhenEnabled) {
  const auto list = host.app.Spawn(R"({"name": "plain", "rect": {"m_SizeDelta": [200, 200]},
      "components": [{"type": "ScrollRect", "m_Content": {"ref": "Content"}, "m_Horizontal": false},
                     {"type": "UIScrollRect"}],
      "children": [{"name": "Content", "rect": {"m_AnchorMin": [0, 1], "m_AnchorMax": [1, 1], "m_Pivot": [0, 1],
                                                "m_SizeDelta": [0, 800]}}]})",
                                   canvas->GetTransform());
  const auto content = list->GetComponent<ScrollRect>()->Content();
  content->SetAnchoredPosition({0, 350});
  list->GetComponent<UIScrollRect>()->SetEnabled(false);
  list->GetComponent<UIScrollRect>()->SetEnabled(true);
  EXPECT_EQ(content->AnchoredPosition(), Vector2(0, 0));
}

}  // namespace
}  // namespace Engine
