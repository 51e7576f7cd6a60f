#include "client/ui/framework/widgets/ui_text.h"
#include "client/ui/lists/ui_scroll_view.h"
#include "client/ui/lists/ui_table_view.h"
#include "runtime/scene/game_object.h"
#include "runtime/toolkit/controls/scroll_rect.h"
#include "runtime/toolkit/graphics/graphic.h"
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
  ListsSceneTest() {
    root = GameObject::Find("Framework/UI/Canvas/Normal/Lists");
    cards = Find<UITableView>("Page/Cards/Area/Table");
    shelf = Find<UIScrollView>("Page/Shelf/Area/Scroll");
    chat = Find<UITableView>("Page/Chat/Area/Table");
    strips = Find<UITableView>("Page/Strips/Area/Table");
    app.StepUntil([&] { return strips->IsReady() && !strips->Groups().empty(); });
    app.StepSeconds(1);
  }
  ~ListsSceneTest() override { EXPECT_EQ(app.TakeErrors(), std::vector<std::string>()); }

  template <class T>
  Handle<T> Find(std::string_view path) const {
    return root->GetTransform()->Find(path)->GetGameObject()->template GetComponent<T>();
  }
  static Vector2 Centre(const Handle<Component>& component) {
    return component->GetGameObject()->GetComponent<Graphic>()->ScreenRect().Center();
  }

  Testing::TestApp app{{.app = ZUVI_SOURCE_DIR "/content", .settings = {{"mode", "editor"}}, .scene = "Lists"}};
  Handle<GameObject> root;
  Handle<UITableView> cards, chat, strips;
  Handle<UIScrollView> shelf;
};

TEST_F(ListsSceneTest, EveryListShowsItsItems) {
  Testing::SaveScreenshot("lists");
  EXPECT_EQ(cards->ColNum(), 3);
  EXPECT_EQ(cards->GetCell(4)->GetTransform()->Find("Number")->GetGameObject()->GetComponent<UIText>()->GetText(),
            "#5");
  EXPECT_TRUE(cards->GetCell(0)->GetGameObject()->IsActiveSelf());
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
  EXPECT_EQ(number(shelf->Cells().front()), "#2");
  Testing::SaveScreenshot("lists_removed");
}

TEST_F(ListsSceneTest, APullPastTheEndOfTheCardsLoadsMore) {
  cards->ScrollToCell(59);
  app.Step(2);
  const Vector2 middle = Centre(cards->GetScrollRect());
  Testing::Drag(app, middle - Vector2(0, 150), middle + Vector2(0, 150), 6);
  app.StepSeconds(1);
  EXPECT_EQ(cards->Data()->size(), 90u);
}

TEST_F(ListsSceneTest, StripsScrollSidewaysAndTheirRowsUpAndDown) {
  const auto row = strips->GetCell(1);
  const auto strip = row->GetTransform()->Find("Strip")->GetGameObject()->GetComponent<ScrollRect>();
  const Vector2 at = Centre(strip);
  Testing::Drag(app, at, at - Vector2(200, 10), 6);
  app.StepSeconds(0.5);
  EXPECT_LT(strip->Content()->AnchoredPosition().x, -50);
  Testing::Drag(app, at, at + Vector2(10, 150), 6);
  app.StepSeconds(0.5);
  EXPECT_GT(strips->GetScrollRect()->Content()->AnchoredPosition().y, 50);
  Testing::SaveScreenshot("lists_strips");
}

}  // namespace
}  // namespace Engine
