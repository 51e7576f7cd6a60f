#pragma once

#include <span>

#include "runtime/core/maths/shapes.h"
#include "runtime/input/input_event.h"

namespace Runtime {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = -1;  // the lowest number that was free when it began
  TouchPhase phase = TouchPhase::Began;
  Vector2 position;
  Vector2 delta;  // since the last frame

  bool IsOver() const { return phase == TouchPhase::Ended || phase == TouchPhase::Canceled; }
};

// One step of typing: a key going down or repeating, or else text.
struct Keystroke {
  Key key = Key::None;
  KeyModifiers modifiers;
  std::string text;
};

// The state of the fingers, the mouse and the keyboard, which holds for one whole frame. No step is lost: when a press,
// a move and a release come at once, they are seen in frames of their own.
//
// While the device is mobile, the left mouse button is a finger and no button, and the pointer follows the first
// finger.
class Input {
 public:
  // The oldest first. One that is over is listed for that one frame.
  static std::span<const Touch> Touches();
  static int TouchCount() { return static_cast<int>(Touches().size()); }
  // Throws when there is none at that index.
  static Touch GetTouch(int index);

  static Vector2 PointerPosition();
  static bool IsButtonHeld(MouseButton button);
  static bool WasButtonPressed(MouseButton button);
  static bool WasButtonReleased(MouseButton button);
  // In notches.
  static Vector2 WheelDelta();
  // The one axis is "Mouse ScrollWheel", a tenth for each notch. Any other name throws.
  static float GetAxis(std::string_view name);

  static bool IsKeyHeld(Key key);
  static bool WasKeyPressed(Key key);
  static KeyModifiers Modifiers();
  // In the order they were typed.
  static std::span<const Keystroke> Keystrokes();

  // Text and compositions arrive only between these two. `field` is where on the screen the text is edited, for the
  // input method to stay clear of; start again when it moves.
  static void StartTextEntry(Rect field);
  static void StopTextEntry();
  static bool IsTextEntryActive();
  static const std::string& Composition();

  // Where all input enters, the window's and that of tests. It is seen from the next frame on.
  static void Post(InputEvent event);
  static bool HasPendingEvents();
  // For the frame loop.
  static void BeginFrame();
};

}  // namespace Runtime
