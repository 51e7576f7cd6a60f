#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include "runtime/core/maths/vector.h"

// What the window reports, and what tests post in its place. Positions are in pixels of the screen.
namespace Runtime {

enum class MouseButton { Left, Right, Middle };

// The keys that edit text or work a screen. What is typed arrives as text.
enum class Key {
  None,
  Backspace,
  Delete,
  Tab,
  Return,
  Escape,
  Space,
  Left,
  Right,
  Up,
  Down,
  Home,
  End,
  PageUp,
  PageDown,
  A,
  C,
  V,
  X,
};

struct KeyModifiers {
  bool shift = false;
  bool control = false;
  bool alt = false;
};

struct FingerEvent {
  enum class Kind { Down, Move, Up, Cancel };

  Kind kind;
  int64_t finger;  // any number that tells it from the others that are down
  Vector2 position;
};

struct MouseMoveEvent {
  Vector2 position;
};

struct MouseButtonEvent {
  MouseButton button;
  bool down;
  Vector2 position;
};

// In notches; away from the user is positive.
struct WheelEvent {
  Vector2 delta;
};

// A held key repeats its down event.
struct KeyEvent {
  Key key;
  bool down = true;
  KeyModifiers modifiers;
};

// Finished text, typed or composed.
struct TextEvent {
  std::string text;
};

// What the input method has so far. It replaces the last; empty ends the composition.
struct CompositionEvent {
  std::string text;
};

// Cancels the touches, and lets go of buttons and keys.
struct FocusLostEvent {};

using InputEvent = std::variant<FingerEvent, MouseMoveEvent, MouseButtonEvent, WheelEvent, KeyEvent, TextEvent,
                                CompositionEvent, FocusLostEvent>;

}  // namespace Runtime
