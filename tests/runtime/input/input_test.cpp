/*
 * Feeds made-up input events through the static Input queue and checks what each frame then shows.
 * Events are posted first, and BeginFrame takes in as many as one frame can show without losing a
 * phase, leaving the others for later frames. Touches still down carry over from one batch to the
 * next within a test, so the order of the calls matters.
 */
#include "runtime/input/input.h"

#include <gmock/gmock.h>

#include "runtime/core/error.h"
#include "runtime/core/text.h"
#include "runtime/os/device.h"
#include "runtime/reflect/type.h"

namespace Runtime {
namespace {

using testing::ElementsAre;
using enum FingerEvent::Kind;

// The touches of each frame that the events take to be seen, and of the one after.
std::vector<std::string> Frames(const std::vector<InputEvent>& events) {
  for (const InputEvent& event : events) Input::Post(event);
  std::vector<std::string> frames;
  // The queue is asked before BeginFrame drains it, so one more frame runs after the last event is
  // taken and shows what settles then.
  for (bool more = true; more;) {
    more = Input::HasPendingEvents();
    Input::BeginFrame();
    std::vector<std::string> touches;
    for (const Touch& touch : Input::Touches()) {
      touches.push_back(
          fmt::format("{} {} {}{:+}", touch.fingerId, EnumName(touch.phase), touch.position.x, touch.delta.x));
    }
    frames.push_back(Join(touches, ", "));
  }
  return frames;
}

TEST(InputTest, AFastMouseDragIsAFingerWhoseEveryPhaseHasAFrame) {
  // The move to 5 comes before the press and makes no touch. The moves to 20 and 30 share a frame,
  // so the delta is 30 - 10 = 20.
  EXPECT_THAT(
      Frames({MouseMoveEvent{{5, 0}}, MouseButtonEvent{MouseButton::Left, true, {10, 0}}, MouseMoveEvent{{20, 0}},
              MouseMoveEvent{{30, 0}}, MouseButtonEvent{MouseButton::Left, false, {30, 0}}}),
      ElementsAre("0 Began 10+0", "0 Moved 30+20", "0 Ended 30+0", ""));
  EXPECT_EQ(Input::PointerPosition().x, 30);
}

TEST(InputTest, FingersTakeTheLowestFreeIdAndThePointerFollowsTheFirst) {
  // Raw ids 70 and 80 become 0 and 1, and lifting the unknown 99 changes nothing.
  EXPECT_THAT(Frames({FingerEvent{Down, 70, {1, 0}}, FingerEvent{Down, 80, {2, 0}}, FingerEvent{Up, 99, {}}}),
              ElementsAre("0 Began 1+0, 1 Began 2+0", "0 Stationary 1+0, 1 Stationary 2+0"));
  EXPECT_EQ(Input::PointerPosition().x, 1);
  // Finger 70 lands again one frame after its end is shown. It gets the free id 0 but is listed
  // after finger 1, which has been down longer.
  EXPECT_THAT(Frames({FingerEvent{Up, 70, {1, 0}}, FingerEvent{Down, 70, {3, 0}}, FocusLostEvent{}}),
              ElementsAre("0 Ended 1+0, 1 Stationary 2+0", "1 Stationary 2+0, 0 Began 3+0",
                          "1 Canceled 2+0, 0 Canceled 3+0", ""));
  EXPECT_EQ(Input::PointerPosition().x, 2);
  EXPECT_THROW(Input::GetTouch(0), Error);
}

TEST(InputTest, OffAPhoneTheMouseIsAMouse) {
  Device::Machine().mobile = false;
  Input::Post(WheelEvent{{0, 1}});
  Input::Post(WheelEvent{{0, 2}});
  Input::Post(MouseButtonEvent{MouseButton::Left, true, {4, 5}});
  Input::Post(MouseButtonEvent{MouseButton::Left, false, {4, 5}});
  Input::BeginFrame();
  EXPECT_EQ(Input::TouchCount(), 0);
  // Press and release arrive together, yet the release waits for the next frame, so the button is
  // seen held once.
  EXPECT_TRUE(Input::WasButtonPressed(MouseButton::Left) && Input::IsButtonHeld(MouseButton::Left));
  // Both wheel events add up to 3, and the axis reports a tenth of that.
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.3f);
  Input::BeginFrame();
  EXPECT_TRUE(Input::WasButtonReleased(MouseButton::Left) && !Input::IsButtonHeld(MouseButton::Left));
  EXPECT_EQ(Input::WheelDelta().y, 0);
}

TEST(InputTest, TypingKeepsItsOrderAndLeavesKeysToAComposition) {
  const auto typed = [](const std::vector<InputEvent>& events) {
    for (const InputEvent& event : events) Input::Post(event);
    Input::BeginFrame();
    std::string shown;
    for (const Keystroke& stroke : Input::Keystrokes()) shown += stroke.key == Key::Backspace ? "<" : stroke.text;
    return shown + "|" + Input::Composition();
  };
  // Nothing typed before text entry starts is kept, composition included.
  EXPECT_EQ(typed({TextEvent{"a"}, CompositionEvent{"b"}}), "|");
  Input::StartTextEntry({});
  EXPECT_EQ(typed({TextEvent{"a"}, KeyEvent{Key::Backspace}, KeyEvent{Key::Backspace}, TextEvent{"b"}}), "a<<b|");
  // The backspace edits the composition, so no keystroke comes out, and the later composition text
  // replaces the earlier.
  EXPECT_EQ(typed({CompositionEvent{"にほ"}, KeyEvent{Key::Backspace}, CompositionEvent{"に"}}), "|に");
  EXPECT_EQ(typed({TextEvent{"二"}}), "二|");
  EXPECT_EQ(typed({FingerEvent{Down, 0, {}}, TextEvent{"c"}}), "|") << "the touch may select another field";
  EXPECT_EQ(typed({}), "c|");
}

}  // namespace
}  // namespace Runtime
