/*
 * Turns a queue of input events into a state that holds still for one frame. Post appends to the
 * queue; BeginFrame clears what belonged to the last frame, then offers the events in order to the
 * Take overloads until one answers false. That event and those behind it stay queued, so the order
 * holds across mouse, fingers and keys. The static functions share one InputState without a lock,
 * so Post and the rest must be called from the same thread.
 */
#include "runtime/input/input.h"

#include <bitset>
#include <deque>

#include "runtime/core/error.h"
#include "runtime/core/scoped.h"
#include "runtime/os/device.h"
#include "runtime/os/window.h"
#include "runtime/reflect/reflect.h"

namespace Runtime {
namespace {

// Stands for the left button in the list of fingers, so it must not be the number of a real one.
constexpr int64_t kMouseFinger = std::numeric_limits<int64_t>::min();

// Keys or buttons: which are down, and which went down or up in this frame.
template <class Name>
class Switches {
 public:
  bool IsHeld(Name name) const { return Has(m_Held, name); }
  bool WasPressed(Name name) const { return Has(m_Pressed, name); }
  bool WasReleased(Name name) const { return Has(m_Released, name); }

  void Set(Name name, bool down) {
    // A held key repeats its down event. The repeat stops here, so WasPressed is true only in the
    // first frame, and the flip below is sure to go the right way.
    if (IsHeld(name) == down) return;
    m_Held.flip(static_cast<size_t>(name));
    (down ? m_Pressed : m_Released).set(static_cast<size_t>(name));
  }
  void ReleaseAll() { m_Released |= std::exchange(m_Held, {}); }
  bool AnyChanged() const { return m_Pressed.any() || m_Released.any(); }
  void BeginFrame() { m_Pressed = m_Released = {}; }

 private:
  using Bits = std::bitset<32>;

  // A script may pass any number.
  static bool Has(const Bits& bits, Name name) {
    // A negative number becomes a huge size_t and fails the same test. The bitset's operator[] has
    // no check of its own.
    return static_cast<size_t>(name) < bits.size() && bits[static_cast<size_t>(name)];
  }

  Bits m_Held;
  Bits m_Pressed;
  Bits m_Released;
};

// Each Take answers false, having changed nothing, when the event would hide a step that this frame has to show.
struct InputState {
  std::deque<InputEvent> pending;
  // In step with `fingers`: whatever is added to or erased from one must be at the same index in
  // the other.
  std::vector<Touch> touches;
  std::vector<int64_t> fingers;  // of each touch
  Vector2 pointer;
  bool pointerMoved = false;
  Vector2 wheel;
  Switches<MouseButton> buttons;
  Switches<Key> keys;
  KeyModifiers modifiers;
  std::vector<Keystroke> keystrokes;
  bool textEntry = false;
  std::string composition;

  void ForgetLastFrame() {
    // From the back, so that erasing shifts only entries already dealt with.
    for (size_t i = touches.size(); i-- > 0;) {
      if (touches[i].IsOver()) {
        touches.erase(touches.begin() + i);
        fingers.erase(fingers.begin() + i);
      } else {
        // Also marks the touch as having shown no step in this frame, which Take tests.
        touches[i].phase = TouchPhase::Stationary;
        touches[i].delta = {};
      }
    }
    pointerMoved = false;
    wheel = {};
    buttons.BeginFrame();
    keys.BeginFrame();
    keystrokes.clear();
  }

  // The pointer holds only until `touches` grows or shrinks.
  Touch* TouchOf(int64_t finger) {
    const auto found = std::ranges::find(fingers, finger);
    return found == fingers.end() ? nullptr : &touches[found - fingers.begin()];
  }

  // With 0 and 2 in use, gives 1. A touch that is over keeps its id in use for its last frame.
  int FreeFingerId() const {
    int id = 0;
    while (std::ranges::find(touches, id, &Touch::fingerId) != touches.end()) ++id;
    return id;
  }

  bool Take(const FingerEvent& event) {
    using enum FingerEvent::Kind;
    Touch* touch = TouchOf(event.finger);
    if (!touch) {
      // A move or an end without a touch, as may follow a lost focus, is accepted and dropped.
      // Refused, it would block the queue for good.
      if (event.kind != Down) return true;
      touches.push_back({FreeFingerId(), TouchPhase::Began, event.position});
      fingers.push_back(event.finger);
      return true;
    }
    const bool ends = event.kind == Up || event.kind == Cancel;
    // Moves add up in one frame, but a beginning and an end each need a frame to themselves. Down,
    // move, move and up posted together show as Began, then Moved with both moves in its delta,
    // then Ended.
    if (touch->phase != TouchPhase::Stationary && (ends || touch->phase != TouchPhase::Moved)) return false;
    if (ends) {
      touch->phase = event.kind == Up ? TouchPhase::Ended : TouchPhase::Canceled;
    } else if (event.position != touch->position) {
      touch->phase = TouchPhase::Moved;
    }
    // Going from x 10 to 14 to 20 in one frame gives 4 + 6 = 10. An end may bring a new position
    // too, so this is done for it as well.
    touch->delta += event.position - std::exchange(touch->position, event.position);
    return true;
  }

  bool Take(const MouseMoveEvent& event) {
    // The pointer has to stay where the button changed for the rest of the frame.
    if (buttons.AnyChanged()) return false;
    // The finger is asked first, because a refusal must leave the pointer unchanged.
    if (TouchOf(kMouseFinger) && !Take(FingerEvent{FingerEvent::Kind::Move, kMouseFinger, event.position}))
      return false;
    pointerMoved = true;
    pointer = event.position;
    return true;
  }

  bool Take(const MouseButtonEvent& event) {
    // Leaves the pointer alone: BeginFrame takes it from the first touch.
    if (event.button == MouseButton::Left && Device::IsMobile()) {
      return Take(
          FingerEvent{event.down ? FingerEvent::Kind::Down : FingerEvent::Kind::Up, kMouseFinger, event.position});
    }
    // One button change a frame, and a release waits for the frame after a move, so that a drag is
    // seen at its end while still held. Move, down, move and up take three frames: move and down,
    // move, up.
    if (buttons.AnyChanged() || (!event.down && pointerMoved)) return false;
    buttons.Set(event.button, event.down);
    pointer = event.position;
    return true;
  }

  bool Take(const WheelEvent& event) {
    // Notches add up, so an event need never wait.
    wheel += event.delta;
    return true;
  }

  // What is typed after a click is for whatever the click selects.
  bool IsClickInProgress() const {
    return buttons.AnyChanged() || std::ranges::any_of(touches, [](const Touch& touch) {
             return touch.phase == TouchPhase::Began || touch.IsOver();
           });
  }

  bool Take(const KeyEvent& event) {
    if (IsClickInProgress()) return false;
    // Before the test for None, so that an event without a key still brings the modifiers up to
    // date.
    modifiers = event.modifiers;
    if (event.key == Key::None) return true;
    // Ignores a repeat, while the keystroke below is recorded for each one: a held Backspace is
    // one press but many keystrokes.
    keys.Set(event.key, event.down);
    // During a composition the keys work the input method.
    if (event.down && composition.empty()) keystrokes.push_back({event.key, event.modifiers});
    return true;
  }

  bool Take(const TextEvent& event) {
    if (IsClickInProgress()) return false;
    if (textEntry) keystrokes.push_back({.text = event.text});
    // Left in place, the composition would keep later key presses out of the keystrokes.
    composition.clear();
    return true;
  }

  bool Take(const CompositionEvent& event) {
    if (IsClickInProgress()) return false;
    if (textEntry) composition = event.text;
    return true;
  }

  bool Take(const FocusLostEvent&) {
    // A press and a lost focus posted together show the press in one frame and its release in the
    // next.
    if (IsClickInProgress()) return false;
    for (Touch& touch : touches) touch.phase = TouchPhase::Canceled;
    // An up event that still arrives later finds nothing held, and Set ignores it.
    buttons.ReleaseAll();
    keys.ReleaseAll();
    modifiers = {};
    composition.clear();
    return true;
  }
};

InputState& State() { return Immortal<InputState>(); }

}  // namespace

// Points into the shared state, so it must not be kept past the next BeginFrame.
std::span<const Touch> Input::Touches() { return State().touches; }

Touch Input::GetTouch(int index) {
  if (index < 0 || index >= TouchCount()) throw Error("There is no touch {}: there are {}.", index, TouchCount());
  return Touches()[index];
}

Vector2 Input::PointerPosition() { return State().pointer; }
bool Input::IsButtonHeld(MouseButton button) { return State().buttons.IsHeld(button); }
bool Input::WasButtonPressed(MouseButton button) { return State().buttons.WasPressed(button); }
bool Input::WasButtonReleased(MouseButton button) { return State().buttons.WasReleased(button); }
Vector2 Input::WheelDelta() { return State().wheel; }

float Input::GetAxis(std::string_view name) {
  if (name != "Mouse ScrollWheel") throw Error("There is no input axis '{}'.", name);
  return WheelDelta().y * 0.1f;
}

bool Input::IsKeyHeld(Key key) { return State().keys.IsHeld(key); }
bool Input::WasKeyPressed(Key key) { return State().keys.WasPressed(key); }
KeyModifiers Input::Modifiers() { return State().modifiers; }
std::span<const Keystroke> Input::Keystrokes() { return State().keystrokes; }

void Input::StartTextEntry(Rect field) {
  State().textEntry = true;
  Window::StartTextEntry(field);
}

void Input::StopTextEntry() {
  State().textEntry = false;
  State().composition.clear();
  Window::StopTextEntry();
}

bool Input::IsTextEntryActive() { return State().textEntry; }
const std::string& Input::Composition() { return State().composition; }

void Input::Post(InputEvent event) { State().pending.push_back(std::move(event)); }
// Also true when the last BeginFrame had to stop early and more frames are needed to show the
// rest.
bool Input::HasPendingEvents() { return !State().pending.empty(); }

void Input::BeginFrame() {
  InputState& state = State();
  // Must come before the events are offered: they are refused for what has changed in the current
  // frame, so the one that was refused last time can now be taken.
  state.ForgetLastFrame();
  const auto take = [&](const auto& event) { return state.Take(event); };
  while (!state.pending.empty() && std::visit(take, state.pending.front())) state.pending.pop_front();
  // After the events, so that it follows their final position. A touch that ended in this frame
  // still counts, and with none left the pointer stays where it was.
  if (!state.touches.empty() && Device::IsMobile()) state.pointer = state.touches.front().position;
}

REFLECT_ENUM(TouchPhase, Began, Moved, Stationary, Ended, Canceled)

REFLECT(Touch, type) {
  type.ReadOnly("FingerId", &Touch::fingerId);
  type.ReadOnly("Phase", &Touch::phase);
  type.ReadOnly("Position", &Touch::position);
  type.ReadOnly("Delta", &Touch::delta);
}

// The list of touches itself is not offered: a script asks GetTouch for each index below
// TouchCount.
REFLECT(Input, type) {
  type.StaticProperty("TouchCount", &Input::TouchCount);
  type.StaticProperty("PointerPosition", &Input::PointerPosition);
  type.Static("GetTouch", &Input::GetTouch);
  type.Static("GetAxis", &Input::GetAxis);
}

}  // namespace Runtime
