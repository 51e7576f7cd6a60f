/*
 * Replays scripted finger movements and compares the gestures heard with an expected story. The
 * fixture hooks its watchers to the gestures of the manager's screen touchable, Play performs each
 * step after its delay, and Story hands over the text and empties it for the next script. The last
 * test skips the manager and calls the routing methods of a separate ScreenTouchable with two
 * points.
 */
#include "client/services/touch/screen_touchable.h"
#include "tests/client/services/touch_fixture.h"

namespace Engine {
namespace {

using namespace Testing;
using Runtime::Vector2;

// Long press ends and taps are written with their x, so the stories also show which position was
// reported.
class ScreenGestureTest : public TouchTest {
 protected:
  ScreenGestureTest() {
    DragTappable& gestures = *manager->GetScreenTouchable()->DraggingAndTap();
    Watch(gestures.DraggingBegan, "DraggingBegan");
    Watch(gestures.Dragging, "Dragging");
    Watch(gestures.DraggingEnded, "DraggingEnded");
    Watch(gestures.LongPressingBegan, "LongPressingBegan");
    Watch(gestures.LongPressing, "LongPressing");
    Watch(gestures.LongPressingEnded, "LongPressingEnded", true);
    Watch(gestures.Tapped, "Tapped", true);
    Watch(gestures.Flicked, "Flicked");
  }
};

// A finger that never moves gives a tap even after two seconds; in the long press scripts a small
// move after 0.35 seconds begins the press. Let go at about 0.6 seconds it still counts as a tap,
// at about 0.8 it ends where the finger lifted (503), and if the timer ends it first, the last
// moved position (502) is reported.
TEST_F(ScreenGestureTest, OneFingerMakesTapsDragsLongPressesAndFlicks) {
  using enum Step::Kind;
  // The third value of a step is the wait before it, in seconds. The first move of a drag gives
  // DraggingBegan and each later one Dragging, so four moves give one and three. Both long drags
  // cover 400 pixels, but only the one released after 0.3 seconds flicks. Going out and back ends
  // where it began and is still no tap.
  const Script scripts[] = {
      {"still for two seconds", {{Press, kAt}, {Release, kAt, 2}}, "Tapped@500"},
      {"long press let go early",
       {{Press, kAt}, {Move, {502, 500}, 0.35}, {Release, kAt, 0.25}},
       "LongPressingBegan Tapped@500"},
      {"long press let go after 0.8 s",
       {{Press, kAt}, {Move, {502, 500}, 0.35}, {Release, {503, 500}, 0.44}},
       "LongPressingBegan LongPressingEnded@503"},
      {"long press ended by its timer",
       {{Press, kAt}, {Move, {502, 500}, 0.35}, {Release, {503, 500}, 0.6}},
       "LongPressingBegan LongPressingEnded@502"},
      {"fast long drag",
       {{Press, kAt},
        {Move, {600, 500}},
        {Move, {700, 500}},
        {Move, {800, 500}},
        {Move, {900, 500}},
        {Release, {900, 500}, 0.3}},
       "DraggingBegan Dragging Dragging Dragging DraggingEnded Flicked"},
      {"slow long drag",
       {{Press, kAt}, {Move, {700, 500}}, {Move, {900, 500}}, {Release, {900, 500}, 0.6}},
       "DraggingBegan Dragging DraggingEnded"},
      {"out and back",
       {{Press, kAt}, {Move, {530, 500}}, {Move, kAt}, {Release, kAt}},
       "DraggingBegan Dragging DraggingEnded"},
      {"drag after the long press ended",
       {{Press, kAt}, {Move, {502, 500}, 0.35}, {Move, {522, 500}, 0.6}, {Move, {530, 500}}, {Release, {530, 500}}},
       "LongPressingBegan LongPressingEnded@502 DraggingBegan Dragging DraggingEnded"},
      {"a long press swallows the move that follows",
       {{Press, kAt}, {Move, {502, 500}, 0.4}, {Move, {600, 500}, 0.1}, {Release, {600, 500}}},
       "LongPressingBegan LongPressing Tapped@600"},
  };
  for (const Script& script : scripts) {
    // Play runs one more second after the last step, so a timer still pending reports into this
    // script's story and not the next one's.
    Play(script.steps);
    EXPECT_EQ(Story(), script.story) << script.name;
  }
}

TEST_F(ScreenGestureTest, WhatATouchLeftUnendedDoesNotReachTheNext) {
  using enum Step::Kind;
  // Neither canceled gesture gets an Ended event. A long press timer that survived the cancel
  // would show up during the second touch or the second after it, and a drag that survived would
  // make the next move Dragging instead of DraggingBegan.
  const Script scripts[] = {
      {"a long press canceled",
       {{Press, kAt}, {Move, {502, 500}, 0.35}, {Cancel}, {Press, kAt}, {Release, kAt, 0.1}},
       "LongPressingBegan Tapped@500"},
      {"a drag canceled",
       {{Press, kAt}, {Move, {600, 500}}, {Cancel}, {Press, kAt}, {Move, {600, 500}}, {Release, {600, 500}}},
       "DraggingBegan DraggingBegan DraggingEnded"},
  };
  for (const Script& script : scripts) {
    Play(script.steps);
    EXPECT_EQ(Story(), script.story) << script.name;
  }
}

TEST_F(ScreenGestureTest, PinchGesturesAnswerTheTwoPointRoutingThatNothingCalls) {
  ScreenTouchable screen;
  Watch(screen.Pinch()->PinchBegan, "PinchBegan");
  Watch(screen.Pinch()->Pinching, "Pinching");
  Watch(screen.Pinch()->PinchEnded, "PinchEnded");
  Watch(screen.DraggingAndTap()->DraggingEnded, "DraggingEnded");
  const TouchPoint one(Runtime::TouchPhase::Moved, Vector2(1, 1));
  const TouchPoint two(Runtime::TouchPhase::Moved, Vector2(9, 9));
  // No touch has begun on this object yet, so the move is declined and leaves no trace in the
  // story.
  EXPECT_FALSE(screen.OnTouchMoved(one));
  EXPECT_TRUE(screen.OnTouchBegan(one, two));
  EXPECT_TRUE(screen.OnSecondTouchMoved(one, two));
  EXPECT_FALSE(screen.OnSecondTouchEnded(one, two));
  // Back to the one-finger gestures.
  EXPECT_TRUE(screen.OnTouchEnded(one, two));
  // The pinch is over, so this two-point move is accepted without another Pinching in the story.
  EXPECT_TRUE(screen.OnSecondTouchMoved(one, two));
  EXPECT_EQ(Story(), "PinchBegan Pinching PinchEnded DraggingEnded");
}

}  // namespace
}  // namespace Engine
