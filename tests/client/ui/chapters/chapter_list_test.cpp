#include "client/ui/framework/chapters/ui_chapter_list.h"
#include "client/ui/framework/chapters/ui_content_size_fitter.h"
#include "runtime/scene/game_object.h"
#include "runtime/scene/rect_transform.h"
#include "runtime/toolkit/canvas/canvas_group.h"
#include "runtime/toolkit/controls/scroll_rect.h"
#include "tests/client/ui/widgets/widget_test.h"

namespace Engine {
namespace {

using namespace Runtime;

// A list 600 high that scrolls vertically, its content stretched over it (so that the size delta is what the
// content has beyond the list) and laid out with paddings of 20, and items of 200 (the first),
// 100, 150 and 250 made from templates A to D. The script records the indices that it fills.
class ChapterListTest : public Testing::WidgetTest {
 protected:
  template <class List>
  Handle<List> Make(std::string_view type, std::string_view settings) {
    const auto list = Spawn<List>(fmt::format(R"({{"name": "list", "rect": {{"m_SizeDelta": [400, 600]}},
        "components": [{{"type": "ScrollRect", "m_Content": {{"ref": "Content"}}, "m_Horizontal": false, "m_Vertical": true}},
                       {{"type": "CanvasGroup"}}, {{"type": "{}", "m_subRtm": {{"ref": "Content"}} {}}}],
        "children": [{{"name": "Content", "rect": {{"m_AnchorMin": [0, 0], "m_AnchorMax": [1, 1], "m_Pivot": [0.5, 1], "m_SizeDelta": [0, 0]}},
                       "components": [{{"type": "VerticalLayoutGroup", "m_Padding": {{"top": 20, "bottom": 20}},
                                        "m_ChildControlHeight": false, "m_ChildForceExpandHeight": false}}]}},
                     {}, {}, {}, {}]}})",
                                              type, settings, Template("A", 200), Template("B", 100),
                                              Template("C", 150), Template("D", 250)));
    app.Lua().Globals().Set("list", list);
    app.Lua().DoString("filled = {} list:SetItemCreatAciton(function(panel, index) filled[#filled + 1] = index end)");
    return list;
  }
  static std::string Template(std::string_view name, int height) {
    return fmt::format(R"({{"name": "{}", "active": false, "rect": {{"m_SizeDelta": [300, {}]}}}})", name, height);
  }
  std::string Filled() {
    return app.Lua().DoString("local t = table.concat(filled, ',') filled = {} return t")[0].ToString();
  }
  static Handle<RectTransform> Content(const UIChapterList& list) {
    return list.GetTransform()->Find("Content").As<RectTransform>();
  }
  static float Alpha(const UIChapterList& list) { return list.GetComponent<CanvasGroup>()->Alpha(); }
  static std::string Shown(const UIChapterList& list) {
    std::string shown;
    for (const auto& item : list.Items())
      shown += item->GetGameObject()->IsActiveSelf() ? item->GetGameObject()->Name().substr(0, 1) : "-";
    return shown;
  }
};

TEST_F(ChapterListTest, TheScrollableHeightCoversTheFirstItemsOnly) {
  const auto list = Make<UIChapterCtl>("UIChapterCtl", R"(, "m_ItemPrefab": {"ref": "A"})");
  struct Case {
    int shown, covered;
    float room;
  } cases[] = {{10, 4, 330}, {10, 2, 0}, {3, 3, 100}};
  for (const auto& c : cases) {
    list->ReLoad(c.shown, c.covered);
    EXPECT_EQ(Content(*list)->SizeDelta(), (Vector2{0, c.room})) << c.covered;
  }
  // Fewer items the second time: the surplus is kept, inactive, and not filled.
  EXPECT_EQ(Shown(*list), "AAA-------");
  Filled();
  list->ReLoad(2, 2);
  EXPECT_EQ(Filled(), "0,1");
  EXPECT_EQ(list->Items().size(), 10u);
}

TEST_F(ChapterListTest, TheListShowsAFrameAfterAReloadAndScrollsThen) {
  const auto list = Make<UIChapterCtl>("UIChapterCtl", R"(, "m_ItemPrefab": {"ref": "A"})");
  app.Lua().DoString("list:ReLoad(10, 10) list:JumpToIndex(3) list:JumpToIndex(5)");
  EXPECT_EQ(Alpha(*list), 0);
  EXPECT_EQ(Content(*list)->AnchoredPosition().y, 0);
  app.Step();
  EXPECT_EQ(Alpha(*list), 1);
  const float fifth = list->Items()[4]->AnchoredPosition().y;
  const float expected = -fifth - 300;
  EXPECT_GT(expected, 0);
  EXPECT_FLOAT_EQ(Content(*list)->AnchoredPosition().y, expected);
  // Shown, a jump is at once; one whose y would be negative goes to the top; those out of range do nothing.
  app.Lua().DoString("list:JumpToIndex(1)");
  EXPECT_EQ(Content(*list)->AnchoredPosition().y, 0);
  app.Lua().DoString("list:JumpToIndex(5) list:JumpToIndex(0) list:JumpToIndex(11)");
  EXPECT_FLOAT_EQ(Content(*list)->AnchoredPosition().y, expected);
}

TEST_F(ChapterListTest, TheMainListCyclesItsTemplatesAndScrollsToTheChosenItem) {
  const auto list = Make<UIChapterMainType>(
      "UIChapterMainType",
      R"(, "m_ItemPrefab": {"ref": "A"}, "m_ItemPrefabs": [{"ref": "B"}, {"ref": "C"}, {"ref": "D"}])");
  app.Lua().DoString("list:ReLoad(6, 4)");
  EXPECT_EQ(Shown(*list), "ABCDBC");
  EXPECT_EQ(Filled(), "0,1,2,3,4,5");
  app.Step();
  // The measured height: paddings, items and five spaces.
  const float total = 20 + 20 + 200 + 100 + 150 + 250 + 100 + 150 + 5 * 30;
  EXPECT_FLOAT_EQ(Content(*list)->SizeDelta().y, total - 600);
  EXPECT_FLOAT_EQ(Content(*list)->AnchoredPosition().y, -list->Items()[3]->AnchoredPosition().y - 300);
  // From the first item on, nothing is read before it.
  list->ReLoad(6, 0);
  app.Step();
  EXPECT_FLOAT_EQ(Content(*list)->AnchoredPosition().y, -list->Items()[3]->AnchoredPosition().y - 300);
}

TEST_F(ChapterListTest, AClosedItemIsMadeAgainInItsOwnPlace) {
  const auto list = Make<UIChapterCtl>("UIChapterCtl", R"(, "m_ItemPrefab": {"ref": "A"})");
  list->ReLoad(3, 3);
  const auto first = list->Items()[0], last = list->Items()[2];
  DestroyImmediate(list->Items()[1]->GetGameObject());
  list->ReLoad(3, 3);
  ASSERT_EQ(list->Items().size(), 3u);
  EXPECT_EQ(list->Items()[0], first);
  EXPECT_EQ(list->Items()[2], last);
  EXPECT_EQ(list->Items()[1]->SiblingIndex(), first->SiblingIndex() + 1);
  EXPECT_GT(first->AnchoredPosition().y, list->Items()[1]->AnchoredPosition().y);
  EXPECT_GT(list->Items()[1]->AnchoredPosition().y, last->AnchoredPosition().y);
  list->ClearItems();
  EXPECT_TRUE(list->Items().empty());
  app.Step();
  EXPECT_EQ(Content(*list)->ChildCount(), 0);
}

TEST_F(ChapterListTest, IncompleteSetupsSaySoAndDoNothing) {
  const auto bare = Spawn<UIChapterCtl>(R"({"name": "bare", "rect": {}, "components": [{"type": "UIChapterCtl"}]})");
  EXPECT_THAT(app.TakeErrors(), testing::ElementsAre("[UIChapterCtl] The item template is not assigned."));
  bare->ReLoad(3, 3);
  bare->JumpToIndex(1);
  EXPECT_EQ(app.TakeErrors().size(), 2u);

  // A first template alone makes the first item and says why it stops there.
  const auto list = Make<UIChapterMainType>("UIChapterMainType", R"(, "m_ItemPrefab": {"ref": "A"})");
  list->ReLoad(3, 1);
  EXPECT_EQ(Shown(*list), "A");
  EXPECT_THAT(app.TakeErrors(), testing::ElementsAre(testing::HasSubstr("m_ItemPrefabs is empty")));

  // A closed item that can no longer be made ends the pass, and the items after it stay the list's own.
  app.Lua().DoString("list.m_ItemPrefabs = {list.m_ItemPrefab} list:ReLoad(3, 1)");
  const auto last = list->Items()[2];
  DestroyImmediate(list->Items()[1]->GetGameObject());
  app.Lua().DoString("list.m_ItemPrefabs = {} list:ReLoad(3, 1)");
  EXPECT_THAT(app.TakeErrors(), testing::ElementsAre(testing::HasSubstr("m_ItemPrefabs is empty")));
  ASSERT_EQ(list->Items().size(), 3u);
  EXPECT_EQ(list->Items()[2], last);
  list->ClearItems();
  app.Step();
  EXPECT_FALSE(last);
}

TEST_F(ChapterListTest, AnItemIsFilledAgainByItsIndex) {
  const auto list = Make<UIChapterCtl>("UIChapterCtl", R"(, "m_ItemPrefab": {"ref": "A"})");
  list->ReLoad(3, 3);
  Filled();
  app.Lua().DoString("for _, index in ipairs{1, -1, 3} do list:ReLoadIndex(index) end");
  EXPECT_EQ(Filled(), "1");
}

TEST_F(ChapterListTest, AHorizontalScrollMovesOnlyTowardsItsEnd) {
  const auto list = Make<UIChapterMainType>("UIChapterMainType",
                                            R"(, "m_ItemPrefab": {"ref": "A"}, "m_ItemPrefabs": [{"ref": "B"}])");
  const auto scroll = list->ScrollRectOf();
  scroll->SetHorizontal(true);
  scroll->SetVertical(false);
  // Where the list puts it, and nowhere else.
  scroll->SetMovementType(ScrollMovement::Unrestricted);
  Content(*list)->SetSizeDelta({80, 0});
  Content(*list)->SetAnchoredPosition({-5, 0});
  list->ReLoad(3, 2);
  // The content moves left by as much as the item lies right of the list, to at most the room that it has.
  const float item = list->Items()[1]->AnchoredPosition().x;
  struct Case {
    float list, content;
  } cases[] = {{item + 10, -5}, {item - 30, -30}, {item - 200, -80}};
  for (const auto& c : cases) {
    list->GetTransform().As<RectTransform>()->SetAnchoredPosition({c.list, 0});
    list->JumpToIndex(2);
    app.Step();
    EXPECT_FLOAT_EQ(Content(*list)->AnchoredPosition().x, c.content) << c.list;
    EXPECT_EQ(Content(*list)->AnchoredPosition().y, 0);
  }
}

TEST_F(ChapterListTest, TheFitterSizesItsTargetsWithinBounds) {
  struct Case {
    float preferred;
    std::string bounds;
    float height;
  } cases[] = {{120, R"("m_VerticalSize": 10, "m_MinVerticalSize": 200)", 200},
               {400, R"("m_MaxVerticalSize": 300)", 300},
               {150, R"("m_VerticalSize": 10)", 160}};
  for (const auto& c : cases) {
    const auto fitter = app.Spawn(fmt::format(R"({{"name": "fitter", "rect": {{"m_SizeDelta": [100, 50]}},
        "components": [{{"type": "LayoutElement", "m_PreferredHeight": {}}},
                       {{"type": "UIContentSizeFitter", "m_VerticalFit": "PreferredSize", "m_TargetTransforms": [{{"ref": "Target"}}], {}}}],
        "children": [{{"name": "Target", "rect": {{"m_SizeDelta": [80, 10]}}}}]}})",
                                              c.preferred, c.bounds),
                                  canvas->GetTransform());
    app.Step();
    EXPECT_FLOAT_EQ(fitter->GetTransform()->Find("Target").As<RectTransform>()->GetRect().height, c.height);
    EXPECT_FLOAT_EQ(fitter->GetTransform().As<RectTransform>()->GetRect().height, 50);
    DestroyImmediate(fitter);
  }
}

}  // namespace
}  // namespace Engine
