/*
 * Drives the older scroll list through its data, selection, scrolling and recycling, with a grid
 * or a vertical group laying out the items. A test makes the list, hands it the item template and
 * then the data, in that order, and steps the app so that layout and scrolling catch up. The data
 * are mostly the numbers from 0 up, so an item's data equals its index and the shown items can be
 * compared with plain ranges. Callbacks added in the fixture record the selections and the number
 * of items made.
 */
#include "client/ui/lists/ui_scroll_list.h"
#include "runtime/reflect/reflect.h"
#include "runtime/scene/game_object.h"
#include "runtime/toolkit/controls/scroll_rect.h"
#include "runtime/toolkit/layout/grid_layout_group.h"
#include "runtime/toolkit/layout/layout_element.h"
#include "runtime/toolkit/layout/layout_group.h"
#include "tests/client/ui/lists/list_fixture.h"

namespace Engine {

// An item that counts what it was told.
class LegacyTestItem final : public SelectableItem {
 public:
  int inits = 0, datas = 0;

 protected:
  void OnInit() override { ++inits; }
  void OnData() override { ++datas; }

 private:
  REFLECTED(LegacyTestItem);
};

// Registers the type so that the JSON in MakeList can name it as a component.
REFLECT(LegacyTestItem, type) {}

namespace {

using namespace Runtime;
using testing::ElementsAre;

// A list 300 x 250 whose content is laid out by `group`, of items 100 x 50; `OnSelect` is written to `selected`.
class ScrollListTest : public Testing::ListTest {
 protected:
  // `settings` is pasted right behind the type of the UIScrollList component, so it must be empty
  // or begin with a comma. `group` is a complete component and goes on the content object.
  Handle<UIScrollList> MakeList(std::string_view group, std::string_view settings = "") {
    const auto object = host.app.Spawn(fmt::format(R"(
      {{"name": "legacy", "rect": {{"m_SizeDelta": [300, 250]}},
        "components": [{{"type": "Image", "m_Color": "#00000001"}},
                       {{"type": "ScrollRect", "m_Content": {{"ref": "Content"}}, "m_Horizontal": false}},
                       {{"type": "ToggleGroup"}}, {{"type": "UIScrollList" {}}}],
        "children": [
          {{"name": "Content", "rect": {{"m_AnchorMin": [0, 1], "m_AnchorMax": [1, 1], "m_Pivot": [0.5, 1],
                                       "m_SizeDelta": [0, 0]}},
            "components": [{}, {{"type": "ContentSizeFitter", "m_VerticalFit": "PreferredSize"}}]}},
          {{"name": "Item", "rect": {{"m_SizeDelta": [100, 50]}},
            "components": [{{"type": "Image"}}, {{"type": "LegacyTestItem"}},
                           {{"type": "LayoutElement", "m_PreferredWidth": 100, "m_PreferredHeight": 40}}]}}]}})",
                                                   settings, group),
                                       canvas->GetTransform());
    const auto list = object->GetComponent<UIScrollList>();
    // An emptied selection arrives as nothing and is recorded as -1, which no test uses as data.
    list->OnSelect.Add(
        [this](const Value& data) { selected.push_back(data.IsNothing() ? -1 : int(*data.AsInteger())); });
    list->OnInstanceItem = [this](Handle<SelectableItem>) { ++made; };
    return list;
  }
  // Three columns of 100 fill the width of 300, and lines of 50 put 250 / 50 = 5 of them in view.
  Handle<UIScrollList> Grid(std::string_view settings = "") {
    return MakeList(R"({"type": "GridLayoutGroup", "m_CellSize": [100, 50], "m_Constraint": "FixedColumnCount",
                        "m_ConstraintCount": 3})",
                    settings);
  }
  // A grid takes its item space when it wakes; the template, made for linear groups, is refused with an error.
  void Render(const Handle<UIScrollList>& list) {
    list->SetItemRender(Template(list));
    // The second condition also catches a grid whose constraint count is 1. Taking the expected
    // error here keeps it out of later checks of the log.
    if (list->ConstraintCount() > 1 || list->GetGameObject()->GetComponentInChildren<GridLayoutGroup>()) {
      EXPECT_THAT(host.app.TakeErrors(), ElementsAre(testing::HasSubstr("SetItemRender error")));
    }
  }
  static Handle<GameObject> Template(const Handle<UIScrollList>& list) {
    return list->GetTransform()->Find("Item")->GetGameObject();
  }
  static std::vector<int> Range(int count) {
    std::vector<int> numbers(count);
    for (int i = 0; i < count; ++i) numbers[i] = i;
    return numbers;
  }
  // Works only while every item holds an integer, as both optionals are read without a check.
  static std::vector<int> Shown(const Handle<UIScrollList>& list) {
    std::vector<int> shown;
    for (const auto& item : list->ItemRenders()) shown.push_back(int(*item->Data().AsInteger()));
    return shown;
  }
  // Takes the first layout group found in the list, which is the one on the content. The list pads
  // it to stand in for lines that have no items.
  static RectOffset Padding(const Handle<UIScrollList>& list) {
    return list->GetGameObject()->GetComponentInChildren<LayoutGroup>()->Padding();
  }

  std::vector<int> selected;
  int made = 0;
};

TEST_F(ScrollListTest, AGridOfThreeCountsItsUnitsAndItsCache) {
  const auto list = Grid();
  Render(list);
  list->SetDataProvider(Range(10));
  EXPECT_EQ(list->ConstraintCount(), 3);
  // Counts are rounded up to whole lines of three: 4 cached items take 2 lines and 10 objects take
  // 4. All ten are shown because they are fewer than the 15 in view plus the 4 cached.
  EXPECT_EQ(list->CacheCount(), 4);
  EXPECT_EQ(list->CacheUnitCount(), 2);
  EXPECT_EQ(list->DataUnitCount(), 4);
  EXPECT_THAT(Shown(list), ElementsAre(0, 1, 2, 3, 4, 5, 6, 7, 8, 9));
}

// The data holds 0 first in both ranges, so the second one changes nothing and sends no second
// notice. Clearing the data does send one, with nothing as its object.
TEST_F(ScrollListTest, NewDataSelectsItsFirstObjectAndEmptyDataClearsTheSelection) {
  const auto list = Grid();
  Render(list);
  list->SetDataProvider(Range(5));
  EXPECT_THAT(selected, ElementsAre(0));
  EXPECT_EQ(list->SelectedIndex(), 0);
  EXPECT_TRUE(list->ItemRenders()[0]->IsSelected());
  list->SetDataProvider(Range(7));  // already the selection
  EXPECT_THAT(selected, ElementsAre(0));
  list->SetSelectedIndex(4);
  EXPECT_TRUE(list->ItemRenders()[4]->IsSelected());
  EXPECT_FALSE(list->ItemRenders()[0]->IsSelected());
  list->SetSelectedIndex(7);  // at the count: nothing
  list->SetDataProvider(std::vector<int>());
  EXPECT_THAT(selected, ElementsAre(0, 4, -1));
  EXPECT_EQ(list->SelectedIndex(), -1);
}

TEST_F(ScrollListTest, RecyclingKeepsOneViewAndTheCacheAndPadsForTheRest) {
  const auto list = Grid();
  Render(list);
  list->SetDataProvider(Range(10000));
  host.app.Step(2);
  const int view = 5 * 3 + list->CacheCount();  // 250 / 50 lines of three
  EXPECT_EQ(static_cast<int>(list->ItemRenders().size()), view);
  // 10000 objects make 3334 lines, the last holding one. Less 2 cached lines and 5 in view, 3327
  // lines of 50 are left to pad: 166350.
  EXPECT_EQ(Padding(list).bottom, (3334 - 2) * 50 - 5 * 50);
  list->SetScrollIndex(3000);
  host.app.Step(2);
  // The scroll step that follows may count one line fewer, by rounding.
  EXPECT_NEAR(list->StartIndex(), 3000, 3);
  EXPECT_EQ(Shown(list).front(), list->StartIndex());
  // The integer division gives the lines above the first item, so a start at 3000 means 1000 lines
  // and 50000 of padding.
  EXPECT_EQ(Padding(list).top, list->StartIndex() / 3 * 50);
  EXPECT_EQ(static_cast<int>(list->ItemRenders().size()), view);
  EXPECT_EQ(made, view);  // refreshed in place, nothing new
}

TEST_F(ScrollListTest, ScrollingPastTheEndStopsAtTheEndAndAGoToWhereItIsOnlyRefreshes) {
  const auto list = Grid();
  Render(list);
  list->SetDataProvider(Range(60));
  host.app.Step(2);
  // Index 500 lies beyond the 60 objects, so the list stops at its end. Normalized positions run
  // from 1 at the top to 0 at the bottom.
  list->SetScrollIndex(500);
  EXPECT_EQ(list->ScrollRect()->VerticalNormalizedPosition(), 0);
  host.app.Step();
  list->SetScrollIndex(true);
  host.app.Step();
  EXPECT_EQ(list->VerticalPosition(), 1);
  list->GotoScrollIndex(0);
  host.app.Step(20);
  EXPECT_EQ(list->VerticalPosition(), 1);
  list->GotoScrollIndex(30);  // line 10 of 20, with 5 in view
  host.app.Step(20);
  EXPECT_NEAR(list->VerticalPosition(), 1 - 500.f / 750, 1e-4);
}

TEST_F(ScrollListTest, ShowingAnObjectOnTopSelectsItAgainAndScrollsToItsLine) {
  const auto list = Grid();
  Render(list);
  list->SetDataProvider(Range(60));
  host.app.Step(2);
  list->ShowItemOnTop(Value(40));
  EXPECT_EQ(list->StartIndex(), 39);  // line 13 of 20
  EXPECT_NEAR(list->ScrollRect()->VerticalNormalizedPosition(), 1 - 13 * 50.f / 750, 1e-4);
  EXPECT_TRUE(list->ItemRenders()[1]->IsSelected());
  list->ShowItemOnTop(Value(40));
  list->ShowItemOnTop(Value(99));  // not there: nothing
  EXPECT_THAT(selected, ElementsAre(0, 40, 40));
}

TEST_F(ScrollListTest, AnItemDestroyedFromOutsideIsMadeAgainAtTheEnd) {
  const auto list = MakeList(R"({"type": "VerticalLayoutGroup", "m_ChildControlHeight": false,
                                 "m_ChildForceExpandHeight": false})");
  list->SetItemRender(Template(list));
  list->SetDataProvider(Range(100));
  host.app.Step(2);
  const size_t shown = list->ItemRenders().size();
  // Destroyed at once and not at the end of the frame, so UpdateView already finds the item gone.
  // The remaining items are given their data anew, which leaves no hole in the order.
  DestroyImmediate(list->ItemRenders()[2]->GetGameObject());
  list->UpdateView();
  EXPECT_EQ(list->ItemRenders().size(), shown);
  EXPECT_EQ(Shown(list), Range(static_cast<int>(shown)));
}

TEST_F(ScrollListTest, RemovingAnAbsentObjectStillRewritesTheData) {
  const auto list = Grid();
  Render(list);
  list->SetDataProvider(Range(60));
  host.app.Step(2);
  list->SetVerticalPosition(0.5f);
  // The number of objects stays the same, yet the list jumps back to the top, because the data is
  // written again in any case. The selection survives that and sends no notice.
  list->Remove(Value(99));
  EXPECT_EQ(list->VerticalPosition(), 1);
  EXPECT_EQ(list->DataCount(), 60);
  // Object 0 was selected, so removing it selects the new first object, 1.
  list->Remove(Value(0));
  EXPECT_EQ(list->DataCount(), 59);
  EXPECT_THAT(selected, ElementsAre(0, 1));
}

// The figures below rest on an item space of 50, which the template's preferred height of 40 plus
// the spacing of 10.7 gives once the fraction is dropped.
TEST_F(ScrollListTest, AVerticalGroupTakesItsItemSpaceFromTheTemplate) {
  const auto list = MakeList(R"({"type": "VerticalLayoutGroup", "m_Spacing": 10.7, "m_ChildControlHeight": false,
                                 "m_ChildForceExpandHeight": false})");
  host.app.Step();
  list->ScrollRect()->SetVerticalNormalizedPosition(0.5f);  // before the item space is known
  host.app.Step();
  list->SetItemRender(Template(list));
  list->SetDataProvider(Range(100));
  host.app.Step(2);
  EXPECT_EQ(static_cast<int>(list->ItemRenders().size()), 5 + 1);  // 250 / 50, and the cache
  // A single column caches one line, so 99 * 50 - 250 = 4700 is left to pad.
  EXPECT_EQ(Padding(list).bottom, (100 - 1) * 50 - 5 * 50);
}

TEST_F(ScrollListTest, ATemplateWithoutLayoutElementIsAnError) {
  const auto list = Grid();
  // The element must be gone before the next line runs, hence the immediate form. The template is
  // hidden even though it is refused.
  DestroyImmediate(Template(list)->GetComponent<LayoutElement>());
  list->SetItemRender(Template(list));
  EXPECT_THAT(host.app.TakeErrors(),
              ElementsAre(testing::HasSubstr("SetItemRender error:no LayoutElement or subclass of SelectAbleItem")));
  EXPECT_FALSE(Template(list)->IsActiveSelf());
}

TEST_F(ScrollListTest, GroupedRowsWithoutAGroupSizeCountOneAndNewItemsTakeTheirOwnData) {
  for (const auto* mode : {"ColumeMulti", "RowMulti"}) {
    const auto list = MakeList(R"({"type": "VerticalLayoutGroup", "m_ChildControlHeight": false,
                                   "m_ChildForceExpandHeight": false})",
                               fmt::format(R"(, "MultiType": "{}")", mode));
    list->SetItemRender(Template(list));
    list->SetDataProvider(Range(20));
    host.app.Step(2);
    EXPECT_FALSE(list->ItemRenders().empty()) << mode;
    EXPECT_EQ(Shown(list).front(), 0) << mode;
    // The group size changes while items are already live. Data that runs on without gap or repeat
    // shows that items made for the new size did not keep a neighbour's data.
    list->SetMultiNum(2);
    list->SetScrollIndex(4);
    host.app.Step(2);
    std::vector<int> expected;
    for (int i = 0; i < static_cast<int>(list->ItemRenders().size()); ++i) expected.push_back(Shown(list).front() + i);
    EXPECT_EQ(Shown(list), expected) << mode;
    DestroyImmediate(list->GetGameObject());
  }
}

}  // namespace
}  // namespace Engine
