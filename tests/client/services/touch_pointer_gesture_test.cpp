/*
 * Tests the components that turn the event system's pointer events into press, long press and drag
 * callbacks, and the helpers that send such events from code. The fixture writes each callback of
 * one pressable element into a story, with the x it was given, so that order and position are
 * checked together. Long press progress is collected apart as numbers. Tests that count presses
 * replace OnLongPress, so "long" is missing from their stories.
 */
#include <fmt/format.h>

#include "client/foundation/utils/objects.h"
#include "client/services/touch/draggable.h"
#include "client/services/touch/long_pressable.h"
#include "runtime/os/device.h"
#include "runtime/toolkit/controls/button.h"
#include "tests/support/gestures.h"
#include "tests/support/ui_fixture.h"

namespace Engine {
namespace {

using namespace Testing;
using Runtime::Vector2;
using Runtime::Vector3;

class PointerGestureTest : public UiFixture {
 protected:
  PointerGestureTest() {
    pressable->OnClickDown = [this](Vector3 at) { Note(fmt::format("down@{}", at.x)); };
    pressable->OnClickUp = [this](Vector3 at) { Note(fmt::format("up@{}", at.x)); };
    pressable->OnClick = [this](Vector3 at) { Note(fmt::format("click@{}", at.x)); };
    pressable->OnPressDone = [this] { Note("done"); };
    pressable->OnStartLongPress = [this] { Note("start"); };
    pressable->OnLongPress = [this](Vector3 at) { Note(fmt::format("long@{}", at.x)); };
    pressable->OnLongPressProgress = [this](float seconds) { progress.push_back(seconds); };
  }
  // While the callbacks can still write down what they hear.
  ~PointerGestureTest() override { app.Quit(); }

  void Note(const std::string& text) { story += (story.empty() ? "" : " ") + text; }
  std::string Story() { return std::exchange(story, ""); }

  // The points used by the tests rely on this box: (60, 60) lies inside it and (190, 190) outside.
  Handle<LongPressable> pressable = With<LongPressable>(Box({50, 50, 100, 100}));
  std::string story;
  std::vector<float> progress;
};

TEST_F(PointerGestureTest, AHoldLongPressesAndSwallowsTheClickThatFollows) {
  Press(app, {60, 60});
  app.StepSeconds(0.5);
  Release(app, {70, 60});
  app.Step(3);
  // The long press reports where the finger went down, 60, while the up event reports where it
  // lifted, 70. No click follows.
  EXPECT_EQ(Story(), "down@60 start long@60 done up@70");
  ASSERT_FALSE(progress.empty());
  EXPECT_TRUE(std::ranges::is_sorted(progress));
  EXPECT_GE(progress.front(), 0);
  EXPECT_LE(progress.back(), 0.2f);

  Press(app, {60, 60});
  app.StepSeconds(0.1);
  Release(app, {60, 60});
  // A hold of 0.1 seconds is too short to start a long press, so the same release now ends in a
  // click.
  EXPECT_EQ(Story(), "down@60 done up@60 click@60");
  // A second finger is no primary pointer.
  Press(app, {190, 190});
  Press(app, {60, 60}, 1);
  Release(app, {60, 60}, 1);
  Release(app, {190, 190});
  EXPECT_EQ(Story(), "");
}

TEST_F(PointerGestureTest, RepeatsComeEverySixFramesUntilAFrameAfterTheRelease) {
  pressable->LongPressTriggerOnce = false;
  int presses = 0;
  pressable->OnLongPress = [&](Vector3) { ++presses; };
  Press(app, {60, 60});
  while (presses == 0) app.Step();
  app.Step(17);
  // The first press and three repeats within the next 17 frames make four.
  EXPECT_EQ(presses, 4);
  Release(app, {60, 60});
  // At one repeat in six frames, 20 frames would bring at least three more if the release had not
  // stopped them.
  app.Step(20);
  EXPECT_EQ(presses, 4);

  // One hidden while it repeats stays quiet once shown again.
  Press(app, {60, 60});
  while (presses == 4) app.Step();
  pressable->GetGameObject()->SetActive(false);
  // Hiding the object ends the second press with "done" but without an "up".
  EXPECT_EQ(Story(), "down@60 start done up@60 down@60 start done");
  pressable->GetGameObject()->SetActive(true);
  app.Step(20);
  // One more than the four from before: the press made just before the object was hidden.
  EXPECT_EQ(presses, 5);
  Release(app, {60, 60});
}

TEST_F(PointerGestureTest, LeavingTheElementStopsTheProgressAndOnlyTheLeftButtonClicks) {
  Press(app, {60, 60});
  MoveTo(app, {190, 190});
  app.StepSeconds(0.5);
  Release(app, {190, 190});
  // The finger left before the long press started, so there is neither a start nor a click, and
  // the up event still arrives with the position outside.
  EXPECT_EQ(Story(), "down@60 done up@190");
  EXPECT_TRUE(progress.empty());

  // Away from a phone the mouse acts as the pointer, which is what lets the buttons differ.
  Runtime::Device::Machine().mobile = false;
  Click(app, {60, 60}, Runtime::MouseButton::Right);
  EXPECT_EQ(Story(), "down@60 done up@60");
  Click(app, {60, 60});
  EXPECT_EQ(Story(), "down@60 done up@60 click@60");
}

TEST_F(PointerGestureTest, DraggableReportsWhereTheDragGoes) {
  const auto draggable = With<Draggable>(Box({0, 0, 40, 40}));
  std::vector<Vector3> seen;
  draggable->OnDragBegan = [&](Vector3 at) { seen.push_back(at); };
  draggable->OnDragging = [&](Vector3 at) { seen.push_back(at); };
  // The end position is negated to tell it from the moves in the list.
  draggable->OnDragEnded = [&](Vector3 at) { seen.push_back(-at); };
  Drag(app, {10, 10}, {30, 30}, 2);
  // The drag begins at the first move, (20, 20), not at the press point (10, 10), and that same
  // move is also reported as dragging.
  EXPECT_EQ(seen, (std::vector<Vector3>{{20, 20, 0}, {20, 20, 0}, {30, 30, 0}, {-30, -30, 0}}));
  draggable->RemoveAllListeners();
  EXPECT_FALSE(draggable->OnDragging);
}

TEST_F(PointerGestureTest, SimulatedPointerEventsReachTheLastDrawnInteractiveObject) {
  const auto panel = Box({100, 100, 100, 100});
  const auto first = With<LongPressable>(Box({0, 0, 10, 10}, {}, panel));
  const auto dragged = Utils::AddDraggable(Box({0, 0, 10, 10}, {}, panel)->GetGameObject());
  const auto last = Utils::AddLongPressable(Box({0, 0, 10, 10}, {}, panel)->GetGameObject());
  // Last among the children but inactive, so the click must pass over it.
  With<Runtime::Button>(Box({0, 0, 10, 10}, {}, panel))->GetGameObject()->SetActive(false);
  std::string seen;
  first->OnClick = [&](Vector3) { seen += "first "; };
  last->OnClick = [&](Vector3 at) { seen += fmt::format("last@{} ", at.x); };
  last->OnClickDown = [&](Vector3) { seen += "down "; };
  dragged->OnDragging = [&](Vector3) { seen += "drag "; };
  // Asking for a draggable again returns the one already there instead of adding a second.
  EXPECT_EQ(Utils::AddDraggable(dragged->GetGameObject()), dragged);

  Utils::InvokeClick(panel, {5, 6});
  Utils::InvokeDown(last, {5, 6});
  Utils::InvokeDrag(panel, {5, 6});
  Utils::InvokeClick(nullptr, {5, 6});
  // The click reaches the last pressable without a down event of its own. The drag goes to the
  // draggable although a pressable is drawn after it, and the call without an object does nothing.
  EXPECT_EQ(seen, "last@5 down drag ");

  // With the event system disabled the same click goes nowhere.
  events->SetEnabled(false);
  Utils::InvokeClick(panel, {5, 6});
  EXPECT_EQ(seen, "last@5 down drag ");
}

}  // namespace
}  // namespace Engine
