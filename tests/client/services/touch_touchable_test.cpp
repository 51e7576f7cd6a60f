/*
 * Plays scripted touches against a draggable that can also be long-pressed and compares the events
 * it raises, in order, with a written story. The fixture's constructor hooks up the watched
 * events, the touch helpers drive the app, and Story() hands over what was recorded and starts
 * afresh, so a check covers just what happened since the one before. Progress values go to a list
 * of their own.
 */
#include "tests/client/services/touch_fixture.h"

namespace Engine {
namespace {

using namespace Testing;

class LongPressDraggableTest : public TouchTest {
 protected:
  LongPressDraggableTest() {
    Watch(draggable->TouchStarted, "TouchStarted");
    Watch(draggable->TouchMoved, "TouchMoved");
    Watch(draggable->TouchEnded, "TouchEnded");
    Watch(draggable->Clicked, "Clicked");
    Watch(draggable->DragStarted, "DragStarted");
    Watch(draggable->DragMoved, "DragMoved");
    Watch(draggable->DragEnded, "DragEnded");
    Watch(draggable->LongPressStarted, "LongPressStarted");
    // The flag adds the x coordinate to the entry, as in "LongPressEnded@503", which tells the
    // release position from an earlier one.
    Watch(draggable->LongPressEnded, "LongPressEnded", true);
    // The callback holds its own shared pointer to the list, so the list lives as long as the
    // draggable keeps the callback.
    draggable->OnLongPressProgress = [progress = progress](float share) { progress->push_back(share); };
  }

  Handle<LongPressDraggable> draggable = AddTouchable<LongPressDraggable>(kAt);
  std::shared_ptr<std::vector<float>> progress = std::make_shared<std::vector<float>>();
};

TEST_F(LongPressDraggableTest, AHoldLongPressesAndAMoveOutOfRangeDrags) {
  using enum Step::Kind;
  // The number in a step is the wait before it. A release at 503 after 0.9 seconds ends the long
  // press itself and reports 503; after 1.2 seconds the timer has already ended it at the last
  // position, 502.
  const Script scripts[] = {
      {"let go before the long press completes",
       {{Press, kAt}, {Move, {502, 500}, 0.4}, {Release, {502, 500}, 0.5}},
       "TouchStarted LongPressStarted Clicked TouchEnded"},
      {"let go once it lasted long enough",
       {{Press, kAt}, {Move, {502, 500}, 0.4}, {Release, {503, 500}, 0.9}},
       "TouchStarted LongPressStarted LongPressEnded@503 TouchEnded"},
      {"held until its timer",
       {{Press, kAt}, {Move, {502, 500}, 0.4}, {Release, {503, 500}, 1.2}},
       "TouchStarted LongPressStarted LongPressEnded@502 TouchEnded"},
      {"a quick move out of range",
       {{Press, kAt}, {Move, {517, 500}, 0.1}, {Move, {530, 500}}, {Release, {530, 500}}},
       "TouchStarted DragStarted DragMoved DragEnded TouchEnded"},
      {"a long press turned drag",
       {{Press, kAt}, {Move, {502, 500}, 0.4}, {Move, {530, 500}}, {Release, kAt, 1.2}},
       "TouchStarted LongPressStarted DragStarted LongPressEnded@502 DragEnded TouchEnded"},
      {"a timer of a touch that was canceled",
       {{Press, kAt}, {Move, {502, 500}, 0.4}, {Cancel}, {Press, kAt}, {Release, kAt, 0.1}},
       "TouchStarted LongPressStarted TouchStarted Clicked TouchEnded"},
  };
  for (const Script& script : scripts) {
    Play(script.steps);
    EXPECT_EQ(Story(), script.story) << script.name;
  }
}

TEST_F(LongPressDraggableTest, ProgressRunsFromTheLongPressStartUntilItCompletesOrDrags) {
  Press(app, kAt);
  MoveTo(app, {502, 500});
  app.StepSeconds(0.4);
  // Holding alone reports no progress yet; the values come after the small move that follows these
  // 0.4 seconds.
  EXPECT_TRUE(progress->empty());
  MoveTo(app, {503, 500});
  app.StepSeconds(1.5);
  ASSERT_GT(progress->size(), 20u);
  EXPECT_TRUE(std::ranges::is_sorted(*progress));
  EXPECT_GE(progress->front(), 0);
  EXPECT_LE(progress->back(), 1);
  const size_t complete = progress->size();
  MoveTo(app, {600, 500});
  app.StepSeconds(0.5);
  EXPECT_EQ(progress->size(), complete);
  Release(app, {600, 500});
}

TEST_F(LongPressDraggableTest, OneDestroyedDuringItsLongPressLeavesNothingBehind) {
  Press(app, kAt);
  app.StepSeconds(0.4);
  MoveTo(app, {502, 500});
  Runtime::Destroy(draggable->GetGameObject());
  app.StepSeconds(1.5);
  Release(app, {502, 500});
  // Neither the timer nor the release may raise an end event once the object is gone.
  EXPECT_EQ(Story(), "TouchStarted LongPressStarted");
  EXPECT_EQ(app.TakeErrors(), std::vector<std::string>());
}

TEST_F(LongPressDraggableTest, WithTouchOffItDeclinesTheBeginButStillFollowsTheTouch) {
  draggable->SetTouchEnabled(false);
  Drag(app, kAt, {530, 500}, 1);
  EXPECT_EQ(Story(), "DragStarted DragEnded TouchEnded");

  draggable->SetTouchEnabled(true);
  // Reset drops the progress callback, but the watchers from the constructor still hear the next
  // tap.
  draggable->Reset();
  EXPECT_FALSE(draggable->OnLongPressProgress);
  Tap(app, kAt);
  EXPECT_EQ(Story(), "TouchStarted Clicked TouchEnded");
}

}  // namespace
}  // namespace Engine
