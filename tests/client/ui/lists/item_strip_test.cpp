/*
 * Checks a strip of scaled items and a picker wheel by spawning each from JSON, driving it from
 * Lua and reading back its geometry. The strip is exposed as the global `strip` and the wheel as
 * `wheel`, and their callbacks append to Lua tables that the tests join into strings. The strip is
 * checked straight after `SetItemCount`, without a frame in between. The wheel needs frames: the
 * first reports a row, later ones lay out the rows and move the content, so its tests step the app
 * before they measure.
 */
#include "client/ui/framework/widgets/ui_text.h"
#include "client/ui/lists/ui_item_scroll_view.h"
#include "client/ui/lists/ui_item_selector.h"
#include "runtime/scene/game_object.h"
#include "runtime/scene/time.h"
#include "runtime/toolkit/controls/scroll_rect.h"
#include "runtime/toolkit/graphics/graphic.h"
#include "runtime/toolkit/layout/content_size_fitter.h"
#include "runtime/toolkit/layout/linear_layout_group.h"
#include "tests/client/ui/lists/list_fixture.h"
#include "tests/support/gestures.h"

namespace Engine {
namespace {

using namespace Runtime;
using testing::ElementsAre;

// A strip 500 wide of items 200 wide shown at 100, which scrolls from 5 items on with a spacing of 30 instead of 10.
// The script's `made` lists the indexes it was handed, and `tables` whether each came with its panel's table.
class ItemStripTest : public Testing::ListTest {
 protected:
  // `prefab` is pasted in as a whole JSON field with its trailing comma, so an empty string leaves
  // the field out and still gives valid JSON.
  Handle<UIItemScrollView> MakeStrip(std::string_view group = "HorizontalLayoutGroup",
                                     std::string_view prefab = R"("m_ItemPrefab": {"ref": "Templates/Item"},)") {
    // The text is a format string, so JSON braces are doubled. The three bare pairs take, in
    // order, the prefab field, the type of the layout group and the components of the label panel.
    const auto strip = host.app.Spawn(fmt::format(R"(
      {{"name": "strip", "rect": {{"m_SizeDelta": [500, 120]}},
        "components": [{{"type": "ScrollRect", "m_Content": {{"ref": "Content"}}, "m_Vertical": false}},
                       {{"type": "UIItemScrollView", {} "m_ItemSize": [100, 100], "m_ScrollCount": 5,
                         "m_ScrollSpacing": 30}}],
        "children": [
          {{"name": "Content", "rect": {{"m_SizeDelta": [0, 100]}}, "components": [{{"type": "{}",
             "m_ChildControlWidth": false, "m_ChildForceExpandWidth": false}}]}},
          {{"name": "Templates", "active": false, "children": [
            {{"name": "Item", "rect": {{"m_SizeDelta": [200, 200]}},
              "components": [{{"type": "Image"}}, {}], "children": [{{"name": "Label", "rect": {{"m_SizeDelta": [100, 40]}},
                                     "components": [{{"type": "TextMesh"}}, {{"type": "UIText"}}]}}]}}]}}]}})",
                                                  prefab, group, Testing::kPanelWithLabel),
                                      canvas->GetTransform());
    Lua().Globals().Set("strip", strip->GetComponent<UIItemScrollView>());
    // The callback is set after the spawn but before any `SetItemCount`, so `made` holds every
    // index handed out, counted from 0.
    Lua().DoString(R"(
      made, tables = {}, {}
      strip.OnItemCreated = function(item, panel, i) made[#made + 1] = i tables[#tables + 1] = panel ~= nil end)");
    return strip->GetComponent<UIItemScrollView>();
  }
  static Handle<ScrollRect> Scroll(const Handle<UIItemScrollView>& strip) {
    return strip->GetGameObject()->GetComponent<ScrollRect>();
  }
  // Looks for a horizontal group, so it does not serve a strip made with a vertical one.
  static float Spacing(const Handle<UIItemScrollView>& strip) {
    return Scroll(strip)->Content()->GetGameObject()->GetComponent<HorizontalLayoutGroup>()->Spacing();
  }
  // Counts each item's own active flag, which tells the items in use from those kept in `Items()`
  // for later.
  static int Active(const Handle<UIItemScrollView>& strip) {
    return static_cast<int>(
        std::ranges::count_if(strip->Items(), [](const auto& item) { return item->IsActiveSelf(); }));
  }
};

TEST_F(ItemStripTest, AShortStripIsFixedAndCentredAndALongOneScrollsWithItsOwnSpacing) {
  struct Case {
    int count;
    bool scrolls;
    float spacing, width, x;
  };
  // All three counts run on one strip, so each row also checks that the values of the row before
  // are replaced.
  const auto strip = MakeStrip();
  // T = 100 n + g (n - 1) / 2 against a view of 500.
  for (const auto& [count, scrolls, spacing, width, x] :
       {Case{3, false, 10, 0, 0}, Case{5, true, 30, 60, 280}, Case{8, true, 30, 405, 452.5f}}) {
    // For 5 items T = 500 + 30 * 4 / 2 = 560, so the content is 60 wider than the view and x is T
    // / 2 = 280. For 3 items T = 310 fits in 500, and width and x stay 0.
    Lua().DoString(fmt::format("strip:SetItemCount({})", count));
    EXPECT_EQ(Scroll(strip)->IsEnabled(), scrolls) << count;
    EXPECT_EQ(Spacing(strip), spacing) << count;
    EXPECT_EQ(Scroll(strip)->Content()->SizeDelta(), Vector2(width, 100)) << count;
    EXPECT_EQ(Scroll(strip)->Content()->AnchoredPosition().x, x) << count;
  }
  // An item size of 100 over a template 200 wide gives a scale of 0.5.
  EXPECT_EQ(strip->Items()[0]->GetTransform()->LocalScale(), Vector3(0.5f, 0.5f, 0.5f));
}

TEST_F(ItemStripTest, ItemsAreKeptForReuseAndHandedToTheScriptWithTheirPanels) {
  const auto strip = MakeStrip();
  Lua().DoString("strip:SetItemCount(3)");
  // A copy of the first three handles, to compare with the list after it has grown.
  const auto first = strip->Items();
  Lua().DoString("strip:SetItemCount(6)");
  EXPECT_EQ(strip->Items().size(), 6u);
  EXPECT_TRUE(std::equal(first.begin(), first.end(), strip->Items().begin()));
  Lua().DoString("strip:SetItemCount(2)");
  EXPECT_EQ(strip->Items().size(), 6u);
  EXPECT_EQ(Active(strip), 2);
  // The script is called for every item in use at each count, reused or new: 3 gives 0 1 2, 6
  // gives 0 to 5, and 2 gives 0 1.
  EXPECT_EQ(Lua().DoString("return table.concat(made, ' ')")[0].ToString(), "0 1 2 0 1 2 3 4 5 0 1");
  EXPECT_TRUE(Lua().DoString("for _, t in ipairs(tables) do if not t then return false end end return true")[0] ==
              Value(true));
}

TEST_F(ItemStripTest, AVerticalGroupSizesWithTheChosenSpacing) {
  const auto strip = MakeStrip("VerticalLayoutGroup");
  Lua().DoString("strip:SetItemCount(5)");
  EXPECT_EQ(Scroll(strip)->Content()->SizeDelta().x, 60);  // 500 + 30 * 4 / 2 - 500
}

TEST_F(ItemStripTest, AStripThatIsNotSetUpSaysWhyAndMakesNothing) {
  // Without the prefab field the error is already there after the spawn, before any count is set.
  const auto strip = MakeStrip("HorizontalLayoutGroup", "");
  EXPECT_THAT(host.app.TakeErrors(), ElementsAre(testing::HasSubstr("the item template is not assigned")));
  Lua().DoString("strip:SetItemCount(3)");
  // Taking the errors empties the list, so this one comes from `SetItemCount` alone. Both must be
  // taken, or the fixture's destructor fails the test.
  EXPECT_EQ(host.app.TakeErrors().size(), 1u);
  EXPECT_TRUE(strip->Items().empty());
}

// A wheel 250 high of rows 40 high, 10 apart; the script's `changes` lists what it reported.
class PickerWheelTest : public Testing::ListTest {
 protected:
  PickerWheelTest() {
    // Passed to `Spawn` as it stands, not through a format call, so its braces are single.
    const auto wheel = host.app.Spawn(R"(
      {"name": "wheel", "rect": {"m_SizeDelta": [300, 250]},
       "components": [{"type": "Image", "m_Color": "#00000001"},
                      {"type": "ScrollRect", "m_Content": {"ref": "Content"}, "m_Horizontal": false},
                      {"type": "UIItemSelector", "m_Template": {"ref": "Row"}}],
       "children": [
         {"name": "Content", "rect": {"m_SizeDelta": [300, 0]},
          "components": [{"type": "VerticalLayoutGroup", "m_Spacing": 10, "m_ChildControlHeight": false,
                          "m_ChildForceExpandHeight": false},
                         {"type": "ContentSizeFitter", "m_VerticalFit": "PreferredSize"}]},
         {"name": "Row", "rect": {"m_SizeDelta": [300, 40]},
          "components": [{"type": "Image", "m_Color": "#33333380"}, {"type": "Button"}],
          "children": [{"name": "Text", "rect": {"m_SizeDelta": [300, 40]},
                        "components": [{"type": "TextMesh"}, {"type": "UIText"}]}]}]})",
                                      canvas->GetTransform());
    selector = wheel->GetComponent<UIItemSelector>();
    content = wheel->GetComponent<ScrollRect>()->Content();
    Lua().Globals().Set("wheel", selector);
    // The callback is in place before `rows` builds anything, so the very first report is caught.
    // `rows(n)` makes the texts "row 0" to "row n-1", and an empty table for 0.
    Lua().DoString(R"(
      changes = {}
      wheel.OnValueChanged = function(i) changes[#changes + 1] = i end
      function rows(n) local t = {} for i = 1, n do t[i] = "row " .. (i - 1) end wheel:Create(t) end)");
  }
  std::string Changes() const { return Lua().DoString("return table.concat(changes, ' ')")[0].ToString(); }
  // The content's y at which a row rests in the middle: 50 is a row of 40 plus the gap of 10, and
  // 20 is half a row. With 10 rows the height is 490, so row 0 rests at -225 and row 9 at 225. The
  // height is read at the call, so call it only once the rows are laid out.
  float Resting(int row) const { return 50.f * row + 20 - content->SizeDelta().y / 2; }

  Handle<UIItemSelector> selector;
  Handle<RectTransform> content;
};

TEST_F(PickerWheelTest, TheFirstFrameReportsTheRowAndTheWheelSettlesOnIt) {
  Lua().DoString("rows(10)");
  host.app.Step();
  EXPECT_EQ(Changes(), "0");  // before the rows are laid out
  host.app.StepSeconds(1);
  EXPECT_EQ(content->SizeDelta().y, 490);
  // Any row will do here; what counts is that the content rests exactly on the row reported as
  // current.
  EXPECT_EQ(content->AnchoredPosition().y, Resting(selector->CurrentIndex()));
  EXPECT_FALSE(selector->IsGliding());
}

TEST_F(PickerWheelTest, JumpsAreClampedAndTheSelectionFollowsInTheNextFrame) {
  Lua().DoString("rows(10)");
  host.app.StepSeconds(0.5);
  // An unanimated jump moves the content at once, while `CurrentIndex` changes only when the next
  // frame reads the new position.
  Lua().DoString("wheel:JumpToIndex(-5, false)");
  EXPECT_EQ(content->AnchoredPosition().y, Resting(0));
  host.app.Step();
  EXPECT_EQ(selector->CurrentIndex(), 0);
  Lua().DoString("wheel:JumpToIndex(100, false)");
  EXPECT_EQ(content->AnchoredPosition().y, Resting(9));
  EXPECT_EQ(selector->CurrentIndex(), 0);
  host.app.Step();
  EXPECT_EQ(selector->CurrentIndex(), 9);
  EXPECT_THAT(Changes(), testing::EndsWith(" 0 9"));
  Lua().DoString("wheel:JumpToIndex(4, true)");
  host.app.StepSeconds(1);
  EXPECT_EQ(content->AnchoredPosition().y, Resting(4));
  EXPECT_EQ(selector->CurrentIndex(), 4);
}

TEST_F(PickerWheelTest, AGlideStepAtSixtyFramesASecondHalvesTheDistance) {
  Lua().DoString("rows(10)");
  host.app.StepSeconds(0.5);
  // At -55 the content is 20 past the rest of row 3 but still in its slot, so the glide goes back
  // to row 3 and one step leaves 10.
  content->SetAnchoredPosition({0, Resting(3) + 20});
  Lua().DoString("wheel:OnEndDrag(Host.Runtime.PointerEventData())");
  host.app.Step(1, 1.0 / 60);
  EXPECT_NEAR(content->AnchoredPosition().y, Resting(3) + 10, 1e-3);
}

TEST_F(PickerWheelTest, RowsShrinkWithTheirDistanceAndTheSelectedOneIsHighlighted) {
  Lua().DoString("rows(10)");
  host.app.StepSeconds(0.5);
  // The drag is begun first so that the wheel does not glide to a row while the content is placed
  // by hand.
  Lua().DoString("wheel:OnBeginDrag(Host.Runtime.PointerEventData())");
  content->SetAnchoredPosition({0, 25 + 50.f * 4 - content->SizeDelta().y / 2});  // row 4's slot centre
  host.app.Step();
  const auto& rows = selector->Rows();
  EXPECT_EQ(rows[4]->GetTransform()->LocalScale().x, 1);
  // Row 5 is 50 from the middle and row 0 is 200. The values agree with a loss of 0.3 over half
  // the wheel's height: 1 - 0.3 * 50 / 125 = 0.88, and no less than 0.7 beyond that.
  EXPECT_NEAR(rows[5]->GetTransform()->LocalScale().x, 0.88f, 1e-5);
  EXPECT_NEAR(rows[0]->GetTransform()->LocalScale().x, 0.7f, 1e-5);
  const auto colour = [&](int row) { return rows[row]->GetComponentInChildren<UIText>()->GetColor(); };
  EXPECT_EQ(colour(4), Color(1, 0.92156863f, 0.015686275f, 1));
  EXPECT_EQ(colour(5), Color(1, 1, 1, 1));
}

TEST_F(PickerWheelTest, ABorderBetweenTwoSlotsSelectsTheLowerAndADragDropsAPendingJump) {
  Lua().DoString("rows(10)");
  host.app.StepSeconds(0.5);
  Lua().DoString("wheel:OnBeginDrag(Host.Runtime.PointerEventData())");
  // With p = y + H / 2 = 150 the middle lies on the edge of slot 2 (100 to 150) and slot 3 (150 to
  // 200), and row 3 is taken.
  content->SetAnchoredPosition({0, 50.f * 3 - content->SizeDelta().y / 2});  // p = s * 3
  host.app.Step();
  EXPECT_EQ(selector->CurrentIndex(), 3);
  // Both calls are in one chunk, so no frame runs between the jump and the drag that cancels it.
  Lua().DoString("wheel:JumpToIndex(7, true) wheel:OnBeginDrag(Host.Runtime.PointerEventData())");
  host.app.StepSeconds(0.5);
  EXPECT_EQ(selector->CurrentIndex(), 3);
  EXPECT_FALSE(selector->IsGliding());
}

TEST_F(PickerWheelTest, ATappedRowGlidesToTheMiddle) {
  Lua().DoString("rows(10)");
  host.app.StepSeconds(0.5);
  // The tap point is read after the wheel has had time to settle, as rows move on screen with the
  // content.
  Testing::Tap(host.app, selector->Rows()[2]->GetComponent<Graphic>()->ScreenRect().Center());
  host.app.StepSeconds(1);
  EXPECT_EQ(selector->CurrentIndex(), 2);
  EXPECT_EQ(content->AnchoredPosition().y, Resting(2));
}

TEST_F(PickerWheelTest, AContentOfNegativeHeightIsBoundedWithoutFault) {
  // The fitter would set the height from the rows again and undo the negative one given below.
  DestroyImmediate(content->GetGameObject()->GetComponent<ContentSizeFitter>());
  Lua().DoString("rows(3) wheel:OnBeginDrag(Host.Runtime.PointerEventData())");
  content->SetSizeDelta({300, -20});
  content->SetAnchoredPosition({0, 50});
  host.app.Step();
  // With H = -20 the bounds cross: the lower is 10 and the upper -10. Tested in the other order,
  // 50 would end at 10.
  EXPECT_EQ(content->AnchoredPosition().y, -10);  // the upper bound, H / 2, is tested last
  EXPECT_EQ(Changes(), "0");
}

TEST_F(PickerWheelTest, AWheelWithoutRowsPlacesItsContentForRowMinusOne) {
  Lua().DoString("rows(0)");
  host.app.Step(3);
  EXPECT_EQ(Changes(), "");
  Lua().DoString("wheel:JumpToIndex(0, false)");
  // With no rows the last index is -1, and 50 * -1 + 20 = -30.
  EXPECT_EQ(content->AnchoredPosition().y, -30 - content->SizeDelta().y / 2);
}

}  // namespace
}  // namespace Engine
