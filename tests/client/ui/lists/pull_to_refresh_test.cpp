/*
 * Checks that pulling a list past one of its ends loads more, and that strips nested in cells
 * share drags with their list. The pull tests splice an indicator into the table's JSON, count
 * calls of a Lua callback and raise the begin and end events by hand around a direct move of the
 * content. The hand-off tests go through pointer presses and moves instead, because which scroll
 * view takes the drag is what they check. Both fixtures reload and step the app before a test
 * acts, so that cells exist by then.
 */
#include "client/ui/lists/ui_horizontal_scroll_view.h"
#include "client/ui/lists/ui_pull_to_refresh.h"
#include "runtime/scene/game_object.h"
#include "runtime/toolkit/events/event_trigger.h"
#include "runtime/toolkit/events/pointer_event_data.h"
#include "tests/client/ui/lists/list_fixture.h"
#include "tests/support/gestures.h"

namespace Engine {
namespace {

using namespace Runtime;

// The table's template with a pull indicator of that type and its spinner.
std::string WithPull(std::string json, std::string_view type, bool plainSpinner) {
  // The first match has to be the table's own component list. The inserted entry ends in a comma,
  // so another component must follow it. If the text were absent, find would give npos and replace
  // would throw.
  const std::string components = R"("components": [)";
  json.replace(json.find(components), components.size(),
               fmt::format(R"("components": [{{"type": "UIPullToRefresh", "m_PullToRefreshType": "{}",
                              "m_LoadingIndicator": {{"ref": "Spinner"}}}}, )",
                           type));
  const std::string children = R"("children": [)";
  json.replace(json.find(children), children.size(),
               plainSpinner ? R"("children": [{"name": "Spinner"}, )"
                            : R"("children": [{"name": "Spinner", "rect": {"m_SizeDelta": [40, 40]}}, )");
  return json;
}

// A table of sixty items whose pull indicator watches the given end.
class PullTest : public Testing::ListTest {
 protected:
  Handle<UITableView> Make(std::string_view type, bool horizontal = false, bool reverse = false,
                           bool plainSpinner = false) {
    const Shape shape{.settings = R"(, "m_PullToRefresh": {"ref": ""})", .horizontal = horizontal, .reverse = reverse};
    const auto table =
        host.app.Spawn(WithPull(ListJson("UITableView", shape), type, plainSpinner), canvas->GetTransform())
            ->GetComponent<UITableView>();
    Fill(table);
    Ready(table);
    table->Reload(60);
    host.app.Step();
    // Set only after the first reload and step, so a load they might trigger is not counted. Each
    // Make puts the count back to zero, which lets a test that makes several tables expect 1 for
    // every one of them.
    Lua().DoString("loads = 0 list.OnTriggerLoadMore = function() loads = loads + 1 end");
    pull = table->GetComponent<UIPullToRefresh>();
    spinner = table->GetTransform()->Find("Spinner")->GetGameObject();
    return table;
  }
  // Pulls the content to `position`, as the elastic scroll rect lets a finger do, and lets go.
  void PullAndRelease(const Handle<UITableView>& table, Vector2 position) {
    // A table of type None has no EventTrigger, so this helper works only for the other types.
    const auto trigger = table->GetComponent<EventTrigger>();
    const auto event = PointerEventData::Create();
    trigger->Raise(PointerEventKind::BeginDrag, *event);
    // No step runs between the two events, so the scroll rect gets no frame in which to draw the
    // content back before the release is judged.
    table->GetScrollRect()->Content()->SetAnchoredPosition(position);
    trigger->Raise(PointerEventKind::EndDrag, *event);
  }
  int Loads() const { return Lua().Globals().Get<int>("loads"); }
  float Turn() const {
    // Brings the angle into the range above -360 up to 0, so that a clockwise turn reads as
    // negative. A turn of -270 that comes back as 90 gives 90 - 360 = -270, while a whole turn
    // reads 0, the same as none.
    const float z = spinner->GetTransform()->LocalEulerAngles().z;
    return z > 0 ? z - 360 : z;
  }
  size_t Entries(const Handle<UITableView>& table) const {
    const auto trigger = table->GetComponent<EventTrigger>();
    return trigger ? trigger->Triggers.size() : 0;
  }

  // Both belong to the table made last; a further Make replaces them.
  Handle<UIPullToRefresh> pull;
  Handle<GameObject> spinner;
};

TEST_F(PullTest, APullPastTheTopTriggersOnceItIsLongEnough) {
  const auto table = Make("Top");
  // 90 is far enough and the 70 below is not, so the trigger point lies between them. The spinner
  // turns in proportion, with 120 for a whole turn: 90 / 120 * 360 = 270 degrees.
  PullAndRelease(table, {0, -90});
  EXPECT_EQ(Loads(), 1);
  EXPECT_TRUE(spinner->IsActiveSelf());
  EXPECT_NEAR(Turn(), -270, 0.01);

  // Too short: nothing, and the spinner follows the content home.
  PullAndRelease(table, {0, -70});
  EXPECT_EQ(Loads(), 1);
  EXPECT_EQ(pull->PullDistance(), 0);
  host.app.StepUntil([&] { return !spinner->IsActiveSelf(); });
  EXPECT_GT(table->GetScrollRect()->Content()->AnchoredPosition().y, -10);

  // A long pull is one full turn.
  PullAndRelease(table, {0, -200});
  // The distance is capped at 120, although the content was moved by 200.
  EXPECT_EQ(pull->PullDistance(), 120);
  EXPECT_EQ(Loads(), 2);
}

// Here the spinner's JSON has no rect entry at all, and the same pull must still give the same
// angle.
TEST_F(PullTest, ASpinnerMadeWithoutARectStillTurns) {
  const auto table = Make("Top", false, false, true);
  PullAndRelease(table, {0, -90});
  EXPECT_TRUE(spinner->IsActiveSelf());
  EXPECT_NEAR(Turn(), -270, 0.01);
}

TEST_F(PullTest, AReleaseInTheMiddleOrAtTheOtherEndShowsAndTriggersNothing) {
  const auto table = Make("Top");
  PullAndRelease(table, {0, 600});
  // The content can scroll by its height less the 400 of the view. Going 90 beyond that is an
  // over-pull at the bottom, which an indicator for the top has to ignore.
  const float bottom = table->GetScrollRect()->Content()->Size().y - 400;
  PullAndRelease(table, {0, bottom + 90});
  EXPECT_EQ(Loads(), 0);
  EXPECT_FALSE(spinner->IsActiveSelf());
}

TEST_F(PullTest, AtTheFarEndOfAnyListOnlyAnOverPullTriggers) {
  struct Case {
    std::string type;
    bool horizontal, reverse;
    // The sign follows the way the content leaves the view: up past a bottom end, left past a
    // right end, and the opposite way for a reverse list.
    Vector2 beyond;  // from where the content's edge meets the view's
  };
  // Bottom and Right name the end of the list, which for a reverse list lies at the top or the left.
  for (const Case& c : {Case{"Bottom", false, false, {0, 90}}, Case{"Right", true, false, {-90, 0}},
                        Case{"Bottom", false, true, {0, -90}}, Case{"Right", true, true, {90, 0}}}) {
    const auto table = Make(c.type, c.horizontal, c.reverse);
    table->ScrollToCell(59);
    host.app.Step();
    const Vector2 end = table->GetScrollRect()->Content()->AnchoredPosition();
    // Released exactly at the end the over-pull is zero, so neither a load nor the spinner may
    // follow.
    PullAndRelease(table, end);
    EXPECT_EQ(Loads(), 0) << c.type << c.reverse;
    EXPECT_FALSE(spinner->IsActiveSelf()) << c.type << c.reverse;
    PullAndRelease(table, end + c.beyond);
    EXPECT_EQ(Loads(), 1) << c.type << c.reverse;
    Destroy(table->GetGameObject());
    host.app.Step();
  }
}

TEST_F(PullTest, ArmingTwiceKeepsOnePairOfEntriesAndNoneKeepsNone) {
  const auto table = Make("Top");
  EXPECT_EQ(Entries(table), 2u);
  // A second pair of entries would run the handlers twice for a single drag, so arming again must
  // leave the number as it is.
  pull->Initialize(ScrollDirection::Vertical, false);
  EXPECT_EQ(Entries(table), 2u);
  pull->SetEnabled(false);
  EXPECT_EQ(Entries(table), 0u);

  const auto quiet = Make("None");
  EXPECT_FALSE(quiet->GetComponent<EventTrigger>());
}

// The object has no ScrollRect beside the component, so Initialize logs a message and leaves it
// uninitialized.
TEST_F(PullTest, WithoutAScrollRectItWarnsAndStaysIdle) {
  const auto lone = GameObject::MakeRect("lone", canvas->GetTransform())->AddComponent<UIPullToRefresh>();
  lone->Initialize(ScrollDirection::Vertical, false);
  EXPECT_FALSE(lone->IsInitialized());
  EXPECT_TRUE(host.app.Logged("PullToRefresh.Initialize: "));
}

// A vertical table whose cells each hold a horizontal strip of its own.
class HandOffTest : public Testing::ListTest {
 protected:
  HandOffTest() {
    // The first move of each drag is about 8.5 long, sqrt(3 * 3 + 8 * 8), and so passes this
    // threshold at once and settles the direction.
    events->SetDragThreshold(5);
    std::string json = ListJson("UITableView", {.view = {300, 400}, .cell = {300, 100}});
    const std::string label = R"({"name": "Label")";
    // The strip is stretched over the whole cell, so a press at the cell's centre falls within it.
    // Its row is 1200 wide in a cell of 300, which leaves 900 to scroll sideways.
    json.replace(json.find(label), label.size(),
                 R"({"name": "Strip", "rect": {"m_AnchorMin": [0, 0], "m_AnchorMax": [1, 1], "m_SizeDelta": [0, 0]},
        "components": [{"type": "Image", "m_Color": "#FFFFFF10"},
                       {"type": "UIHorizontalScrollView", "m_Content": {"ref": "Row"}, "m_Vertical": false}],
        "children": [{"name": "Row", "rect": {"m_AnchorMin": [0, 0], "m_AnchorMax": [0, 1], "m_Pivot": [0, 1],
                                              "m_SizeDelta": [1200, 0]}}]},
      {"name": "Label")");
    table = host.app.Spawn(json, canvas->GetTransform())->GetComponent<UITableView>();
    Fill(table);
    Ready(table);
    table->Reload(50);
    host.app.Step();
  }
  Handle<UIHorizontalScrollView> Strip(int index) const {
    return table->GetCell(index)
        ->GetTransform()
        ->Find("Strip")
        ->GetGameObject()
        ->GetComponent<UIHorizontalScrollView>();
  }
  // `first` decides who gets the drag; `rest` then follows in four equal moves. The divisor is a
  // float because i / 4 in integers would be 0 until the last move.
  void DragFrom(Vector2 start, Vector2 first, Vector2 rest) {
    Testing::Press(host.app, start);
    Testing::MoveTo(host.app, start + first);
    for (int i = 1; i <= 4; ++i) Testing::MoveTo(host.app, start + first + rest * (i / 4.f));
    Testing::Release(host.app, start + first + rest);
    host.app.Step();
  }

  Handle<UITableView> table;
};

TEST_F(HandOffTest, AStripKeepsASidewaysDragAndPassesOnAnyOther) {
  const Vector2 onRow1 = WorldRect(*table->GetCell(1)->Rect()).Center();
  EXPECT_EQ(Strip(1)->ParentScrollRect(), table->GetScrollRect());
  // Dragging down from the start of the list pulls its content past the top, hence the negative
  // position. The strip must not have moved at all.
  DragFrom(onRow1, {3, -8}, {0, -120});
  EXPECT_LT(table->GetScrollRect()->Content()->AnchoredPosition().y, -20);
  EXPECT_EQ(Strip(1)->Content()->AnchoredPosition().x, 0);
  // Gives the list time to spring back, so that row 1 lies under the same point again and the
  // position read next is a resting one.
  host.app.StepSeconds(1);

  const float rest = table->GetScrollRect()->Content()->AnchoredPosition().y;
  DragFrom(onRow1, {8, -3}, {-120, 0});
  EXPECT_LT(Strip(1)->Content()->AnchoredPosition().x, -60);
  EXPECT_NEAR(table->GetScrollRect()->Content()->AnchoredPosition().y, rest, 0.5);
}

}  // namespace
}  // namespace Engine
