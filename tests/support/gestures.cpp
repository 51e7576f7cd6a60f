/*
 * Turns gestures into input events and steps the application until the queue is empty. All the
 * helpers end in Perform, so when one returns, its events have been taken from the queue and the
 * next can build on them.
 */
#include "tests/support/gestures.h"

#include "runtime/input/input.h"

namespace Testing {

using namespace Runtime;
using enum FingerEvent::Kind;

void Perform(TestApp& app, const std::vector<InputEvent>& events) {
  for (const InputEvent& event : events) Input::Post(event);
  while (Input::HasPendingEvents()) app.Step();
}

void Press(TestApp& app, Vector2 position, int finger) { Perform(app, {FingerEvent{Down, finger, position}}); }

void MoveTo(TestApp& app, Vector2 position, int finger) { Perform(app, {FingerEvent{Move, finger, position}}); }

void Release(TestApp& app, Vector2 position, int finger) { Perform(app, {FingerEvent{Up, finger, position}}); }

// With no frames the loop in Drag is skipped, and with it the division by their number.
void Tap(TestApp& app, Vector2 position) { Drag(app, position, position, 0); }

void Drag(TestApp& app, Vector2 from, Vector2 to, int frames) {
  Press(app, from);
  // The last move lands on `to` itself: from 20 to 90 in 4 frames gives 37.5, 55, 72.5 and 90.
  for (int frame = 1; frame <= frames; ++frame)
    MoveTo(app, Vector2::Lerp(from, to, static_cast<float>(frame) / frames));
  Release(app, to);
}

void Click(TestApp& app, Vector2 position, MouseButton button) {
  // The move comes first, so the pointer is already there when the button goes down.
  Perform(app, {MouseMoveEvent{position}, MouseButtonEvent{button, true, position},
                MouseButtonEvent{button, false, position}});
}

void TypeText(TestApp& app, std::string text) { Perform(app, {TextEvent{std::move(text)}}); }

void TypeKey(TestApp& app, Key key, KeyModifiers modifiers) {
  Perform(app, {KeyEvent{key, true, modifiers}, KeyEvent{key, false}});
}

}  // namespace Testing
