/*
 * Runs the "Lists" scene of the content as a whole and checks its lists through taps, drags and
 * elapsed time. The base fixture starts the app, finds the lists of the first page by path and
 * waits until they have settled. The derived one then taps the header switch to bring up the
 * second page, so its tests start from there. Gestures are aimed at screen positions read from
 * graphics, and time is stepped after each one so that the lists can react before a check.
 */
#include <set>

#include "client/ui/framework/widgets/ui_text.h"
#include "client/ui/grid/ui_grid.h"
#include "client/ui/lists/ui_banner.h"
#include "client/ui/lists/ui_circular_list.h"
#include "client/ui/lists/ui_foldable_view.h"
#include "client/ui/lists/ui_item_scroll_view.h"
#include "client/ui/lists/ui_item_selector.h"
#include "client/ui/lists/ui_scroll_list.h"
#include "client/ui/lists/ui_scroll_view.h"
#include "client/ui/lists/ui_table_view.h"
#include "runtime/scene/game_object.h"
#include "runtime/toolkit/controls/scroll_rect.h"
#include "runtime/toolkit/graphics/graphic.h"
#include "runtime/toolkit/text/text_mesh.h"
#include "tests/client/ui/lists/list_fixture.h"
#include "tests/support/gestures.h"
#include "tests/support/pixels.h"
#include "tests/support/test_app.h"

namespace Engine {
namespace {

using namespace Runtime;

// The scene of lists of the content, its scripts started by the scene itself.
class ListsSceneTest : public testing::Test {
 protected:
  // `app` is built before this body runs, so the scene is already there to be searched. Paths are
  // relative to `root`.
  ListsSceneTest() {
    root = GameObject::Find("Framework/UI/Canvas/Normal/Lists");
    cards = Find<UITableView>("Page/Cards/Area/Table");
    shelf = Find<UIScrollView>("Page/Shelf/Area/Scroll");
    chat = Find<UITableView>("Page/Chat/Area/Table");
    strips = Find<UITableView>("Page/Strips/Area/Table");
    // Groups are awaited as well as readiness, since a test takes a row of the strips straight
    // away. The extra second lets the opening movement end.
    app.StepUntil([&] { return strips->IsReady() && !strips->Groups().empty(); });
    app.StepSeconds(1);
  }
  // Runs for the tests of both pages, so an error logged at any point in a test fails it.
  ~ListsSceneTest() override { EXPECT_EQ(app.TakeErrors(), std::vector<std::string>()); }

  template <class T>
  Handle<T> Find(std::string_view path) const {
    return root->GetTransform()->Find(path)->GetGameObject()->template GetComponent<T>();
  }
  static Vector2 Centre(const Handle<Component>& component) {
    return component->GetGameObject()->GetComponent<Graphic>()->ScreenRect().Center();
  }

  // Declared first so that it is built before the handles and destroyed after them.
  Testing::TestApp app{{.app = ZUVI_SOURCE_DIR "/content", .settings = {{"mode", "editor"}}, .scene = "Lists"}};
  Handle<GameObject> root;
  Handle<UITableView> cards, chat, strips;
  Handle<UIScrollView> shelf;
};

TEST_F(ListsSceneTest, EveryListShowsItsItems) {
  Testing::SaveScreenshot("lists");
  EXPECT_EQ(cards->ColNum(), 3);
  // The numbers on the cards count from 1, so the cell of data index 4 reads "#5".
  EXPECT_EQ(cards->GetCell(4)->GetTransform()->Find("Number")->GetGameObject()->GetComponent<UIText>()->GetText(),
            "#5");
  EXPECT_TRUE(cards->GetCell(0)->GetGameObject()->IsActiveSelf());
  // `Shown` is a public static of the other fixture and needs only the list, so it works on a
  // scene that fixture did not make. Its result is sorted, so the front is the lowest index in
  // view.
  EXPECT_FALSE(Testing::ListTest::Shown(chat).empty());
  EXPECT_EQ(Testing::ListTest::Shown(chat).front(), 0);  // the newest line at the bottom
  EXPECT_EQ(shelf->Data()->size(), 12u);
}

TEST_F(ListsSceneTest, ATappedShelfCardLeavesAndTheOthersCloseUp) {
  const auto first = shelf->Cells().front();
  Testing::Tap(app, Centre(first));
  app.StepSeconds(0.5);
  EXPECT_EQ(shelf->Data()->size(), 11u);
  const auto number = [&](const Handle<UIScrollCell>& cell) {
    return cell->GetTransform()->Find("Number")->GetGameObject()->GetComponent<UIText>()->GetText();
  };
  // `Cells()` is read again because the list has changed since `first` was taken: card 1 has gone
  // and card 2 leads.
  EXPECT_EQ(number(shelf->Cells().front()), "#2");
  Testing::SaveScreenshot("lists_removed");
}

TEST_F(ListsSceneTest, APullPastTheEndOfTheCardsLoadsMore) {
  // Brings the end of the cards into view, so that the drag pulls past it instead of just
  // scrolling.
  cards->ScrollToCell(59);
  app.Step(2);
  const Vector2 middle = Centre(cards->GetScrollRect());
  // The finger goes up by 300 in 6 steps, from 150 below the middle to 150 above it.
  Testing::Drag(app, middle - Vector2(0, 150), middle + Vector2(0, 150), 6);
  app.StepSeconds(1);
  EXPECT_EQ(cards->Data()->size(), 90u);
}

TEST_F(ListsSceneTest, StripsScrollSidewaysAndTheirRowsUpAndDown) {
  const auto row = strips->GetCell(1);
  const auto strip = row->GetTransform()->Find("Strip")->GetGameObject()->GetComponent<ScrollRect>();
  // Both drags start from this point on the inner strip. Only their main direction decides whether
  // the strip or the list around it moves.
  const Vector2 at = Centre(strip);
  Testing::Drag(app, at, at - Vector2(200, 10), 6);
  app.StepSeconds(0.5);
  // The bound is well under the 200 dragged, so the check is on which list moved and not on the
  // exact distance.
  EXPECT_LT(strip->Content()->AnchoredPosition().x, -50);
  Testing::Drag(app, at, at + Vector2(10, 150), 6);
  app.StepSeconds(0.5);
  EXPECT_GT(strips->GetScrollRect()->Content()->AnchoredPosition().y, 50);
  Testing::SaveScreenshot("lists_strips");
}

// The second page: the lists that are not virtualised, and the grid.
class ListsSceneOthersTest : public ListsSceneTest {
 protected:
  // The base constructor has run by now, so the first page is loaded and the switch can be tapped.
  ListsSceneOthersTest() {
    others = root->GetTransform()->Find("Others")->GetGameObject();
    Testing::Tap(
        app,
        root->GetTransform()->Find("Header/Switch")->GetGameObject()->GetComponent<Graphic>()->ScreenRect().Center());
    app.StepSeconds(0.5);
    // The legacy list has no script side: the scene's host part gives it its data.
    legacy = FindOther<UIScrollList>("Pair2/Legacy/Area/List");
  }
  template <class T>
  Handle<T> FindOther(std::string_view path) const {
    // Relative to `others`, the root of the second page, where `Find` starts from the root of the
    // whole scene.
    return others->GetTransform()->Find(path)->GetGameObject()->template GetComponent<T>();
  }

  Handle<GameObject> others;
  Handle<UIScrollList> legacy;
};

TEST_F(ListsSceneOthersTest, EveryListOfTheSecondPageShowsItsItemsInEachLanguage) {
  EXPECT_TRUE(others->IsActiveSelf());
  EXPECT_FALSE(root->GetTransform()->Find("Page")->GetGameObject()->IsActiveSelf());
  const auto banner = FindOther<UIBanner>("Banner/Area/Banner");
  EXPECT_EQ(banner->Items().size(), 5u);
  EXPECT_EQ(banner->Indicators().size(), 3u);
  const auto accordion = FindOther<UIFoldableView>("Pair/Accordion/Area/View");
  EXPECT_EQ(accordion->Menus().size(), 3u);
  // The wheel starts on row 4, which the drag test below uses as its starting point.
  EXPECT_EQ(FindOther<UIItemSelector>("Pair/Wheel/Area/Selector")->CurrentIndex(), 4);
  EXPECT_EQ(FindOther<UICircularList>("Circular/Area/List")->ScrollList()->ContentCount(), 24);
  EXPECT_EQ(FindOther<UIItemScrollView>("Pair2/Rewards/Area/Strip")->ItemCount(), 4);
  EXPECT_EQ(legacy->SelectedIndex(), 2);
  EXPECT_TRUE(legacy->ItemRenders()[2]->IsSelected());
  EXPECT_EQ(legacy->ItemRenders()[2]->GetComponentInChildren<TextMesh>()->GetText(), "Garden · 花园 · 庭園");
  const auto grid = FindOther<UIGrid>("Grid/Area/Table");
  EXPECT_EQ(grid->Rows(), 5);
  EXPECT_EQ(grid->GetCell(0, 2)->GetText(), "中文");

  // The banner's pages are in English, Chinese and Japanese, and an accordion menu is open for each.
  const auto menuAt = [&](int menu) { return Centre(accordion->Menus()[menu]->Item()); };
  Testing::SaveScreenshot("lists_others_english");
  Testing::Tap(app, menuAt(1));
  app.StepSeconds(3);
  // Pages count from 1 and menus from 0, so menu 1 goes with page 2 and menu 2 with page 3. Each
  // check builds on the taps and waits before it, so their order matters.
  EXPECT_EQ(banner->GetCurrentPage(), 2);
  EXPECT_FALSE(accordion->Menus()[1]->IsFolded());
  Testing::SaveScreenshot("lists_others_chinese");
  Testing::Tap(app, menuAt(2));
  app.StepSeconds(3);
  EXPECT_EQ(banner->GetCurrentPage(), 3);
  Testing::SaveScreenshot("lists_others_japanese");
}

TEST_F(ListsSceneOthersTest, TheGridGoesThroughEveryKindOfBorder) {
  const auto grid = FindOther<UIGrid>("Grid/Area/Table");
  std::set<BorderType> seen;
  // Eight samples 1.5 seconds apart, the first at once and the last after 10.5 seconds. The set
  // drops repeats, so six different kinds leave room for two samples that see a kind again.
  for (int i = 0; i < 8; ++i) {
    seen.insert(grid->GetBorderType());
    app.StepSeconds(1.5);
  }
  EXPECT_EQ(seen.size(), 6u);
}

TEST_F(ListsSceneOthersTest, TheWheelAndTheCircularListFollowADrag) {
  const auto wheel = FindOther<UIItemSelector>("Pair/Wheel/Area/Selector");
  const Vector2 at = Centre(wheel);
  // Dragging up moves on to later rows. The exact row is left open, and only that it lies past 4
  // is checked.
  Testing::Drag(app, at, at + Vector2(0, 100), 6);
  app.StepSeconds(1);
  EXPECT_GT(wheel->CurrentIndex(), 4);
  const auto circle = FindOther<UICircularList>("Circular/Area/List")->ScrollList();
  const Vector2 middle = circle->ScreenRect().Center();
  Testing::Drag(app, middle, middle - Vector2(200, 0), 6);
  // A longer wait than for the wheel before the centred entry is read; a lower bound is enough, as
  // the exact resting place is not the point.
  app.StepSeconds(2);
  EXPECT_GE(circle->CenteredContentId(), 2);
}

}  // namespace
}  // namespace Engine
