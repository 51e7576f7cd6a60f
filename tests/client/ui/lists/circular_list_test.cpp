/*
 * Drives a circular list through its Lua adapter and checks which content id each box shows, where
 * the boxes lie and what is reported as centred. The adapter, UICircularList, passes the item
 * count and the callbacks on; the inner control behind ScrollList() owns the boxes and the
 * position. A position counts boxes from content 0 and has no bounds, and ids are that number
 * wrapped into the item count. A count that is set takes effect at the next Initialize, so the
 * scripts call SetItemCount first.
 */
#include "client/ui/lists/ui_circular_list.h"
#include "runtime/scene/game_object.h"
#include "tests/client/ui/lists/list_fixture.h"
#include "tests/support/gestures.h"

namespace Engine {
namespace {

using namespace Runtime;
using testing::ElementsAre;
using testing::UnorderedElementsAre;

// A horizontal circular list in the middle of the screen, its boxes 100 apart, driven by the script's `list`.
class CircularListTest : public Testing::ListTest {
 protected:
  Handle<UICircularList> MakeList(int boxes, bool initializeOnStart = false,
                                  std::string_view bank = "UICircularListBank") {
    const auto list = host.app.Spawn(fmt::format(R"(
      {{"name": "wheel", "rect": {{"m_SizeDelta": [500, 120]}},
        "components": [{{"type": "UICircularList", "m_Content": {{"ref": "Content"}},
                         "m_Template": {{"ref": "Content/Box"}}, "m_BoxCount": {}}}],
        "children": [
          {{"name": "Content", "rect": {{"m_SizeDelta": [500, 120]}},
            "components": [{{"type": "Image", "m_Color": "#00000001"}}, {{"type": "{}"}},
                          {{"type": "CircularList", "m_ContentBank": {{"ref": ""}}, "m_BoxSpacing": 100,
                           "m_Settings": {{"m_InitializeOnStart": {}}}}}],
            "children": [{{"name": "Box", "rect": {{"m_SizeDelta": [80, 80]}},
                          "components": [{{"type": "Image"}}, {{"type": "UICircularListItem"}}]}}]}}]}})",
                                                 boxes, bank, initializeOnStart),
                                     canvas->GetTransform());
    Lua().Globals().Set("list", list->GetComponent<UICircularList>());
    // Renaming a box after the id it was given lets tests find it as "box0" or "box9". Both
    // callbacks just append, so the lists keep the order of the calls.
    Lua().DoString(R"(
      shown, centred = {}, {}
      list.OnUpdateContent = function(id, box) shown[#shown + 1] = id; box.GameObject.Name = "box" .. id end
      list.OnCenteredContentChanged = function(id) centred[#centred + 1] = id end)");
    return list->GetComponent<UICircularList>();
  }
  // `table` is the name of a script global and is pasted into the chunk. The values are copied out
  // and the global keeps them, so later calls see the earlier ids too.
  std::vector<int> Ids(const char* table) const {
    std::vector<int> ids;
    const auto values =
        Lua().DoString(fmt::format("local t = {{}} for _, v in ipairs({}) do t[#t + 1] = v end "
                                   "return table.unpack(t)",
                                   table));
    for (const auto& value : values) ids.push_back(static_cast<int>(*value.AsNumber()));
    return ids;
  }
  // The ids come in the order of the boxes, not from left to right: with 5 boxes, the places are
  // 0, 1, 2, -2, -1.
  static std::vector<int> BoxIds(const Handle<UICircularList>& list) {
    std::vector<int> ids;
    for (const auto& box : list->ScrollList()->Boxes()) ids.push_back(box->ContentId());
    return ids;
  }
  Vector2 Middle(const Handle<UICircularList>& list) const { return list->ScrollList()->ScreenRect().Center(); }
};

TEST_F(CircularListTest, TheDefaultTwoBoxesAreMadeAndTheTemplateIsPutAway) {
  const auto list = MakeList(2);
  const auto content = list->ScrollList()->GetTransform();
  EXPECT_EQ(list->ScrollList()->Boxes().size(), 2u);
  EXPECT_FALSE(content->Find("Box")->GetGameObject()->IsActiveSelf());
  // The two boxes and the template, which is kept but inactive.
  EXPECT_EQ(content->ChildCount(), 3);
}

TEST_F(CircularListTest, ACountAndAnInitialiseFromLuaFillEveryBoxWithItsId) {
  const auto list = MakeList(10);
  host.app.Step();  // starts centred on content 0, with no contents yet
  EXPECT_THAT(Ids("shown"), ElementsAre());
  EXPECT_FALSE(list->ScrollList()->Boxes()[0]->GetGameObject()->IsActiveSelf());
  Lua().DoString("list:SetItemCount(10) list:SetCenteredContentId(0) list:Initialize()");
  EXPECT_THAT(Ids("shown"), UnorderedElementsAre(0, 1, 2, 3, 4, 5, 6, 7, 8, 9));
  EXPECT_THAT(Ids("centred"), ElementsAre(0, 0));  // subscribed when it started, and again now
  EXPECT_EQ(list->ScrollList()->GetTransform()->Find("box0")->LocalPosition().x, 0);
  EXPECT_EQ(list->ScrollList()->GetTransform()->Find("box1")->LocalPosition().x, 100);
  // Id 9 is one place before 0 on the wheel, so its box lies 100 to the left instead of 900 to the
  // right.
  EXPECT_EQ(list->ScrollList()->GetTransform()->Find("box9")->LocalPosition().x, -100);
}

TEST_F(CircularListTest, FewerContentsThanBoxesRepeatAndTheNearestIsLargestAndOnTop) {
  const auto list = MakeList(5);
  Lua().DoString("list:SetItemCount(2) list:Initialize()");
  EXPECT_THAT(BoxIds(list), ElementsAre(0, 1, 0, 0, 1));  // places 0, 1, 2, -2, -1
  const auto& boxes = list->ScrollList()->Boxes();
  EXPECT_EQ(boxes[0]->GetTransform()->LocalScale().x, 1);
  // Box 2 is two places from the middle and box 1 is one place away; the scale falls with that
  // distance.
  EXPECT_LT(boxes[2]->GetTransform()->LocalScale().x, boxes[1]->GetTransform()->LocalScale().x);
  // The last sibling is drawn on top.
  EXPECT_EQ(boxes[0]->GetTransform()->SiblingIndex(), list->ScrollList()->GetTransform()->ChildCount() - 1);
}

TEST_F(CircularListTest, ADragScrollsEndlesslyAndSettlesWithTheNearestBoxCentred) {
  const auto list = MakeList(5);
  Lua().DoString("list:SetItemCount(20) list:Initialize()");
  const Vector2 at = Middle(list);
  Testing::Drag(host.app, at, at + Vector2(-330, 0), 6);
  host.app.StepSeconds(3);
  const float position = list->ScrollList()->Position();
  // A whole number means that a box came to rest exactly in the middle. The drag of 330 covers 3.3
  // boxes, so at least 3 have passed.
  EXPECT_EQ(position, std::round(position));
  EXPECT_GE(position, 3);
  const int centred = list->ScrollList()->CenteredContentId();
  EXPECT_EQ(Ids("centred").back(), centred);
  // The box in the middle shows the centred content, and the others the next ids around it.
  EXPECT_THAT(BoxIds(list), UnorderedElementsAre((centred + 18) % 20, (centred + 19) % 20, centred, (centred + 1) % 20,
                                                 (centred + 2) % 20));

  Testing::Drag(host.app, at, at + Vector2(700, 0), 6);  // back past content 0, to the end of the list
  host.app.StepSeconds(3);
  const float back = list->ScrollList()->Position();
  EXPECT_LT(back, 0);
  // The remainder of a negative number is negative in C++, so 20 is added before the second one:
  // -4 gives -4, then 16.
  EXPECT_EQ(list->ScrollList()->CenteredContentId(), (static_cast<int>(back) % 20 + 20) % 20);
}

TEST_F(CircularListTest, SelectingAContentGlidesTheShortWayRound) {
  const auto list = MakeList(5);
  host.app.Step();
  Lua().DoString("list:SetItemCount(10) list:Initialize() centred = {} list:SelectContentID(8)");
  host.app.StepSeconds(2);
  // From 0 to 8 is 8 steps forward or 2 back round the ten contents. The list goes back, and its
  // position stays at -2 instead of becoming 8.
  EXPECT_EQ(list->ScrollList()->Position(), -2);
  EXPECT_THAT(Ids("centred"), ElementsAre(9, 9, 8, 8));  // twice each: it has subscribed twice
}

TEST_F(CircularListTest, AControlThatStartsItselfAsksAnUnlinkedBankForNothingAndTheLinkedOneForTheCount) {
  const auto list = MakeList(3, true);
  host.app.Step();
  EXPECT_TRUE(list->ScrollList()->Boxes()[0]->GetGameObject()->IsActiveSelf() == false);
  EXPECT_EQ(list->ScrollList()->ContentCount(), 0);
  // The adapter linked its bank when it woke: a count set then reaches the control at its next initialisation.
  Lua().DoString("list:SetItemCount(4)");
  // Called on the inner control and not on the adapter, so the count is picked up while no
  // callback for the centred content is subscribed.
  list->ScrollList()->Initialize();
  // Three boxes take the places 0, 1 and -1, and -1 wraps to 3 with four contents.
  EXPECT_THAT(BoxIds(list), ElementsAre(0, 1, 3));
  EXPECT_THAT(Ids("centred"), ElementsAre());  // nobody subscribed
}

}  // namespace
}  // namespace Engine
