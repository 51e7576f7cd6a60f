/*
 * Sends taps, drags, mouse moves and wheel turns through the event system and checks which objects
 * hear them, and in what order. Listeners on three nested boxes append what they receive to one
 * string, which a check reads and empties, so it sees just what came since the last one. Further
 * tests cover handlers that throw or destroy, hits across several canvases and cameras, and the
 * same calls made from Lua.
 */
#include <gmock/gmock.h>

#include "runtime/core/error.h"
#include "runtime/os/device.h"
#include "runtime/render/camera.h"
#include "runtime/toolkit/controls/button.h"
#include "runtime/toolkit/events/event_trigger.h"
#include "runtime/toolkit/events/raycaster.h"
#include "tests/support/gestures.h"
#include "tests/support/ui_fixture.h"

namespace Runtime {
namespace {

using namespace Testing;
using Kind = PointerEventKind;

// Nests the icon in the item and the item in the list. A pointer at (10, 10) is over all three, at
// (70, 10) over the item and the list, and at (150, 10) over the list alone, so the position picks
// where bubbling starts.
class EventSystemTest : public UiFixture {
 protected:
  // Notes "name:kind" for each of those events on the object, with the pointer's id unless that is 0.
  void Listen(Handle<Component> on, std::string name, std::initializer_list<Kind> kinds) {
    // Indexed by the numeric value of the kind, so the names must keep the order of
    // PointerEventKind.
    static constexpr std::array kNames = {"enter", "exit", "down", "up", "click", "begin", "drag", "end", "scroll"};
    const auto trigger = With<EventTrigger>(on);
    for (const Kind kind : kinds) {
      trigger->Add(kind, {trigger, [this, name, kind](PointerEventData& event) {
                            m_Heard += fmt::format("{}{}:{}", m_Heard.empty() ? "" : " ", name,
                                                   kNames[static_cast<int>(kind)]);
                            if (event.pointerId != 0) m_Heard += std::to_string(event.pointerId);
                          }});
    }
  }
  std::string Heard() { return std::exchange(m_Heard, {}); }

  static constexpr auto kPresses = {Kind::PointerDown, Kind::PointerUp, Kind::PointerClick};
  static constexpr auto kDrags = {Kind::BeginDrag, Kind::Drag, Kind::EndDrag};

  Handle<Image> list = Box({0, 0, 200, 100});
  Handle<Image> item = Box({0, 0, 100, 100}, Color::Red(), list);
  Handle<Image> icon = Box({0, 0, 50, 50}, Color::Blue(), item);

 private:
  std::string m_Heard;
};

TEST_F(EventSystemTest, ATapBubblesToTheNearestHandlersAndEntersAllAbove) {
  Listen(list, "list", {Kind::PointerEnter, Kind::PointerExit, Kind::PointerClick});
  Listen(item, "item", kPresses);
  Listen(item, "twin", {Kind::PointerClick});
  Listen(icon, "off", kPresses);
  // The icon is hit first, but with its trigger off the press goes up to the item.
  icon->GetComponent<EventTrigger>()->SetEnabled(false);
  Tap(app, {10, 10});
  EXPECT_EQ(Heard(), "list:enter item:down item:up item:click twin:click list:exit");
  Drag(app, {10, 10}, {150, 10});
  EXPECT_EQ(Heard(), "list:enter item:down item:up list:exit");
}

TEST_F(EventSystemTest, ADragPastTheThresholdTakesThePressFromTheItem) {
  Listen(list, "list", kDrags);
  Listen(item, "item", kPresses);
  // Nine units of travel still make a click, the thirty below a drag. When the list takes that
  // drag over, the item gets its up early and no click.
  Drag(app, {10, 10}, {19, 10});
  EXPECT_EQ(Heard(), "item:down item:up item:click");
  Drag(app, {10, 10}, {40, 10}, 2);
  EXPECT_EQ(Heard(), "item:down list:begin item:up list:drag list:drag list:end");
  // One that takes both keeps its press.
  Listen(item, "item", kDrags);
  Drag(app, {10, 10}, {40, 10}, 1);
  EXPECT_EQ(Heard(), "item:down item:begin item:drag item:up item:click item:end");
}

TEST_F(EventSystemTest, FingersAreApartAndACancelledOneDoesNotClick) {
  Listen(item, "item", kPresses);
  Listen(list, "list", kPresses);
  Press(app, {10, 10}, 7);
  Press(app, {150, 10}, 8);
  Release(app, {150, 10}, 8);
  // Fingers 7 and 8 became pointers 0 and 1. Losing the focus lifts the finger that is still down,
  // with an up but no click.
  Perform(app, {FocusLostEvent{}});
  EXPECT_EQ(Heard(), "item:down list:down1 list:up1 list:click1 item:up");

  Press(app, {10, 10});
  events->SetEnabled(false);
  Release(app, {10, 10});
  EXPECT_EQ(Heard(), "item:down item:up");
}

TEST_F(EventSystemTest, TheMouseHoversAndHasNegativeIds) {
  Device::Machine().mobile = false;
  Listen(item, "item", {Kind::PointerEnter, Kind::PointerExit, Kind::PointerClick, Kind::Scroll});
  const auto button = With<Button>(item);
  int clicks = 0;
  button->OnClick.Add([&] { ++clicks; });
  // The left button reports as pointer -1 and the right one as -2. The trigger hears both clicks,
  // while the Button counts only the left.
  Click(app, {10, 10});
  Click(app, {70, 10}, MouseButton::Right);
  EXPECT_TRUE(events->IsPointerOverObject());
  Perform(app, {WheelEvent{{0, 1}}});
  Perform(app, {MouseMoveEvent{{10, 150}}});
  EXPECT_EQ(Heard(), "item:enter-1 item:click-1 item:click-2 item:scroll-1 item:exit-1");
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(events->IsPointerOverObject());
}

TEST_F(EventSystemTest, HandlersMayThrowOrDestroyWhatIsPressed) {
  // The order of adding matters: Listen comes after the handler that throws, to show that later
  // ones still run, and before the one that destroys, so that the up is noted first.
  With<EventTrigger>(item)->Add(Kind::PointerDown, [](PointerEventData&) { throw Error("bad handler"); });
  Listen(item, "item", kPresses);
  With<EventTrigger>(item)->Add(Kind::PointerUp, [this](PointerEventData&) {
    DestroyImmediate(item->GetGameObject());
    DestroyImmediate(events);
  });
  Tap(app, {10, 10});
  EXPECT_EQ(Heard(), "item:down item:up");
  EXPECT_THAT(app.TakeErrors(), testing::ElementsAre(testing::HasSubstr("bad handler")));
}

TEST_F(EventSystemTest, RaycastAllListsTheOverlayThenCamerasInReverseDrawingOrder) {
  const auto base = GameObject::Make("base")->AddComponent<Camera>();
  const auto stacked = GameObject::Make("stacked")->AddComponent<Camera>();
  stacked->SetRole(CameraRole::Stacked);
  stacked->SetDepth(-5);
  base->Stack().push_back(stacked);
  std::vector expected{icon->GetGameObject(), list->GetGameObject()};
  // The base camera's canvas gets the higher sorting order, 4 against 3, yet is expected last: the
  // stacked camera is drawn over its base, and that outweighs the sorting order.
  for (const auto& camera : {stacked, base}) {
    const auto object = expected.emplace_back(GameObject::MakeRect("screen"));
    object->AddComponent<GraphicRaycaster>();
    object->AddComponent<Image>();
    object->GetComponent<Canvas>()->SetMode(CanvasMode::Camera);
    object->GetComponent<Canvas>()->SetWorldCamera(camera);
    object->GetComponent<Canvas>()->SetSortingOrder(static_cast<int>(expected.size()));
  }
  item->SetRaycastTarget(false);

  const auto event = PointerEventData::Create();
  event->position = {10, 10};
  std::vector<RaycastResult> hits;
  events->RaycastAll(*event, hits);
  std::vector<Handle<GameObject>> found;
  for (const RaycastResult& hit : hits) found.push_back(hit.object);
  EXPECT_TRUE(found == expected);
}

TEST_F(EventSystemTest, ScriptsListenExecuteAndRaycast) {
  item->SetName("item");
  With<Button>(item);
  Listen(list, "list", {Kind::PointerDown});
  // clicks and kept are Lua globals, so the second script can read what these listeners left. The
  // local point is measured from the item's centre at (50, 50), which turns (70, 10) into (20,
  // -40). The icon does not reach that far, which leaves two hits.
  app.Lua().DoString(R"(
    local R = Host.Runtime
    local item = R.GameObject.Find("item")
    item:GetComponent(R.Button).OnClick:Add(function() clicks = (clicks or 0) + 1 end)
    item:AddComponent(R.EventTrigger):Add(R.PointerEventKind.PointerUp, function(event) kept = event end)

    local event = R.PointerEventData()
    event.Position = R.Vector2(70, 10)
    assert(R.EventSystem.Execute(item, R.PointerEventKind.PointerClick, event) and clicks == 1)
    assert(not R.EventSystem.Execute(nil, R.PointerEventKind.PointerClick, event))
    local hits = R.EventSystem.Current:RaycastAll(event)
    assert(hits.Count == 2 and hits[0].GameObject == item)
    local inside, point = R.RectUtility.ScreenPointToLocalPoint(item.Transform, event.Position)
    assert(inside and point.x == 20 and point.y == -40)
  )");
  Tap(app, {10, 20});
  app.Lua().DoString(R"(
    assert(clicks == 2 and kept.Position.y == 20 and kept.PointerId == 0)
    assert(Host.Runtime.EventSystem.Current.SelectedObject.Name == "item")
  )");
  // Here only the list is hit, which has no Button to select, so the tap clears the selection.
  Tap(app, {150, 20});
  EXPECT_FALSE(events->SelectedObject());
}

}  // namespace
}  // namespace Runtime
