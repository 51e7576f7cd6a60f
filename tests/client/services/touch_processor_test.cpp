/*
 * Checks how touches are routed between the interface, touchable objects in the world and the
 * screen gestures, and how two fingers zoom. A touch that begins over the interface stops there;
 * otherwise the touchable under it hears it first, and the screen gestures get what is not
 * consumed. The fixture writes events from all these places into one story, so a wrong receiver or
 * a wrong order shows up as a different text. The remaining tests cover picking a touchable and
 * the timers that the touch module runs.
 */
#include "client/foundation/scheduler.h"
#include "client/services/touch/screen_touchable.h"
#include "client/services/touch/touch_delegate.h"
#include "runtime/scene/time.h"
#include "tests/client/services/touch_fixture.h"

namespace Engine {
namespace {

using namespace Testing;
using Runtime::FingerEvent;
using Runtime::Vector2;
using enum FingerEvent::Kind;

class TouchProcessorTest : public TouchTest {
 protected:
  TouchProcessorTest() {
    // The handlers copy the shared pointer to the story, so the text lives as long as they do.
    manager->TouchedUI.Add([story = story](Vector2 at) { Note(*story, fmt::format("UI@{}", at.x)); });
    manager->TouchedOutUI.Add([story = story] { Note(*story, "OutUI"); });
    DragTappable& gestures = *manager->GetScreenTouchable()->DraggingAndTap();
    Watch(gestures.DraggingBegan, "DraggingBegan");
    Watch(gestures.DraggingEnded, "DraggingEnded");
    Watch(gestures.Tapped, "Tapped");
  }

  // The prefix tells touchables apart when a test watches more than one.
  void WatchAll(Touchable& touchable, const std::string& name = "") {
    Watch(touchable.TouchStarted, name + "TouchStarted");
    Watch(touchable.TouchMoved, name + "TouchMoved");
    Watch(touchable.TouchEnded, name + "TouchEnded");
    Watch(touchable.Clicked, name + "Clicked");
  }
  // Called only by the pinch tests. A change is written as the new zoom, then the rate that led to
  // it.
  void Zooms() {
    manager->OnZoomStarted.Add([story = story](float zoom) { Note(*story, fmt::format("Started@{}", zoom)); });
    manager->OnZoomChanged.Add(
        [story = story](float zoom, float rate) { Note(*story, fmt::format("Changed@{}x{}", zoom, rate)); });
    manager->OnZoomEnded.Add([story = story](float zoom) { Note(*story, fmt::format("Ended@{}", zoom)); });
  }
};

TEST_F(TouchProcessorTest, ATouchOverTheInterfaceOnlySaysWhere) {
  AddPanel({0, 0, 300, 1000});
  AddPanel({300, 0, 100, 1000}, true);
  Drag(app, {100, 500}, {600, 500});
  // The drag leaves the panel, but it began there, so the rest of it reaches neither the world nor
  // the screen gestures.
  EXPECT_EQ(Story(), "UI@100");
  EXPECT_FALSE(manager->IsTouchingScreen());

  manager->DisableTouchUI = true;
  Tap(app, {100, 500});
  manager->DisableTouchUI = false;
  EXPECT_EQ(Story(), "");

  // The second panel covers x 300 to 400 and carries the ignore tag, so a touch on it counts as
  // outside the interface.
  Drag(app, {350, 500}, {600, 500});
  EXPECT_EQ(Story(), "OutUI DraggingBegan DraggingEnded");
  Tap(app, {700, 500});
  EXPECT_EQ(Story(), "OutUI Tapped");
}

TEST_F(TouchProcessorTest, ATouchableKeepsWhatItConsumes) {
  const auto touchable = AddTouchable({500, 500});
  WatchAll(*touchable);
  Tap(app, {500, 500});
  // The click comes before the end of the touch, and no Tapped follows because the touchable
  // consumed it.
  EXPECT_EQ(Story(), "OutUI TouchStarted Clicked TouchEnded");
  Drag(app, {500, 500}, {530, 500}, 2);
  EXPECT_EQ(Story(), "OutUI TouchStarted TouchMoved TouchMoved TouchEnded");

  // Within 16 pixels of its start a touch clicks, however long it took; a click that is routed reaches the screen.
  Press(app, {500, 500});
  app.StepSeconds(3);
  Release(app, {515, 500});
  EXPECT_EQ(Story(), "OutUI TouchStarted Clicked TouchEnded");
  // Seventeen pixels is just over the click range and 15 was within it. With no moves in between,
  // TouchMoved is missing too.
  Drag(app, {500, 500}, {517, 500}, 0);
  EXPECT_EQ(Story(), "OutUI TouchStarted TouchEnded");
  touchable->Clicked.Add([](const Runtime::Value&, TouchEventArgs& arguments) { arguments.ShouldRoute = true; });
  Tap(app, {500, 500});
  EXPECT_EQ(Story(), "OutUI TouchStarted Clicked TouchEnded Tapped");
}

TEST_F(TouchProcessorTest, AncestorsHearOnlyTheBeginThatTheirChildDeclined) {
  // The parent's collider has no size, so it can hear touches only through its child.
  const auto parent = AddTouchable({0, 0}, 0);
  const auto child = AddTouchable({500, 500}, 100, parent->GetTransform());
  WatchAll(*parent, "parent.");
  WatchAll(*child);
  child->TouchStarted.Add([](const Runtime::Value&, TouchEventArgs& arguments) { arguments.ShouldRoute = true; });
  Drag(app, {500, 500}, {530, 500}, 1);
  // Once the begin has been passed up, moves and the end still go to the child alone.
  EXPECT_EQ(Story(), "OutUI TouchStarted parent.TouchStarted TouchMoved TouchEnded");
}

TEST_F(TouchProcessorTest, PickTakesTheHighestPriorityThenTheNearest) {
  const auto low = AddTouchable({500, 500});
  const auto high = AddTouchable({500, 500});
  const auto pick = [] { return TouchDetector::GetHitTouchable({500, 500, 0}, true); };
  high->Priority = 1;
  EXPECT_EQ(pick(), Runtime::Handle<ITouchable>(high.Get()));
  high->Priority = 0;
  // With equal priorities the distance decides: this one is now a unit farther from the camera
  // than the other.
  high->GetTransform()->SetPosition({0, 0, 1});
  EXPECT_EQ(pick(), Runtime::Handle<ITouchable>(low.Get()));
  low->Priority = high->Priority = -2;
  EXPECT_FALSE(pick());

  // A long press draggable below the collider that refuses touches hands the pick to the touchable above it.
  const auto holder = AddTouchable({0, 0}, 0);
  const auto hit = AddCollider({800, 800}, 100, holder->GetTransform());
  Runtime::GameObject::Make("draggable", hit->GetTransform())
      ->AddComponent<LongPressDraggable>()
      ->SetTouchEnabled(false);
  EXPECT_EQ(TouchDetector::GetHitTouchable({800, 800, 0}, true), Runtime::Handle<ITouchable>(holder.Get()));
  // With the holder disabled as well, no touchable above the collider is left to take the pick.
  holder->SetEnabled(false);
  EXPECT_FALSE(TouchDetector::GetHitTouchable({800, 800, 0}, true));
}

TEST_F(TouchProcessorTest, ABeginOverTheInterfaceForgetsATouchWhoseEndWasNeverSeen) {
  AddPanel({0, 0, 300, 1000});
  WatchAll(*AddTouchable({700, 500}));
  Press(app, {700, 500});
  Cancel();
  Drag(app, {100, 500}, {250, 500});
  // If the canceled touch were still held, the drag over the panel would add TouchMoved or
  // TouchEnded to the story.
  EXPECT_EQ(Story(), "OutUI TouchStarted UI@100");

  // Two fingers that lift in one frame end no single touch.
  Press(app, {500, 200});
  Press(app, {600, 200}, 1);
  // Both lifts go into one Perform call so that they arrive in the same frame.
  Perform(app, {FingerEvent{Up, 0, {500, 200}}, FingerEvent{Up, 1, {600, 200}}});
  Drag(app, {100, 500}, {250, 500});
  EXPECT_EQ(Story(), "OutUI UI@100");
}

TEST_F(TouchProcessorTest, FingersBeyondTheFirstTwoOrWithMultiTouchOffChangeNothing) {
  Zooms();
  Press(app, {400, 500});
  Press(app, {600, 500}, 1);
  Press(app, {800, 800}, 2);
  // With two fingers this would stretch the distance from 200 to 500 and change the zoom; the
  // third finger keeps that from happening.
  MoveTo(app, {900, 500}, 1);
  EXPECT_EQ(Story(), "OutUI Started@1");
  Perform(app, {FingerEvent{Up, 0, {400, 500}}, FingerEvent{Up, 1, {900, 500}}, FingerEvent{Up, 2, {800, 800}}});

  touch->SetMultiTouchEnabled(false);
  Press(app, {400, 500});
  Press(app, {600, 500}, 1);
  MoveTo(app, {900, 500}, 1);
  Release(app, {400, 500});
  // The second finger counted for nothing, so the first one, which never moved, ends as a plain
  // tap.
  EXPECT_EQ(Story(), "OutUI Tapped");
}

TEST_F(TouchProcessorTest, PinchZoomsWhereTheSecondFingerIsOutsideTheInterface) {
  Zooms();
  AddPanel({0, 0, 200, 1000});
  Press(app, {300, 500});
  Press(app, {500, 500}, 1);
  MoveTo(app, {600, 500}, 1);
  Release(app, {600, 500}, 1);
  // The fingers go from 200 to 300 pixels apart, a rate of 1.5, and the zoom starts at 1.
  EXPECT_EQ(Story(), "OutUI Started@1 Changed@1.5x1.5 Ended@1.5");

  // A second finger over the interface leaves the first alone, and its pinch is ended by the next one.
  Press(app, {500, 500}, 1);
  MoveTo(app, {100, 500}, 1);
  EXPECT_TRUE(app.Logged("Touching On UI Return"));
  Release(app, {100, 500}, 1);
  Press(app, {700, 500}, 1);
  MoveTo(app, {900, 500}, 1);
  Release(app, {900, 500}, 1);
  Release(app, {300, 500});
  // The pinch that went over the panel changes nothing and is closed at 1.5 when the next finger
  // lands. That one goes from 400 to 600 pixels apart, again a rate of 1.5, so the zoom becomes
  // 1.5 x 1.5 = 2.25. The first finger never moved and ends as a tap.
  EXPECT_EQ(Story(), "Started@1.5 Ended@1.5 Started@1.5 Changed@2.25x1.5 Ended@2.25 Tapped");
}

TEST_F(TouchProcessorTest, TheModuleRunsTheTimersInGameTimeAndReportsTheirErrors) {
  Scheduler::ScheduleOnce(0.1f, [] { throw Runtime::Error("timer failed"); });
  Scheduler::ScheduleOnce(0.3f, [story = story] { Note(*story, "later"); });
  Runtime::Time::SetScale(0.5f);
  // At half speed this is 0.2 seconds of game time: the failing timer is due, the one at 0.3 is
  // not. The next 0.4 seconds bring game time to 0.4, and the second timer runs despite the
  // earlier error.
  app.StepSeconds(0.4);
  EXPECT_EQ(Story(), "");
  app.StepSeconds(0.4);
  EXPECT_EQ(Story(), "later");
  EXPECT_EQ(app.TakeErrors().size(), 1u);
}

}  // namespace
}  // namespace Engine
