// Opens the window, and starts each frame by turning its events into those of Input and of the application.

#include <SDL.h>

#include "runtime/input/input.h"
#include "runtime/os/app_settings.h"
#include "runtime/os/screen.h"
#include "runtime/os/window.h"
#include "runtime/scene/application.h"
#include "runtime/scene/loop_hook.h"

namespace Runtime {
namespace {

// Two loop hooks drive this code: one at launch opens the window unless the run is headless, the
// other drains SDL's queue in the input phase and then calls Input::BeginFrame. HandleEvent picks
// a path by event type. The Post functions translate keys, buttons and fingers for Input, while
// quitting, low memory and changes of pause go to Application. The table below goes by keycode, so
// several codes may share a Key, as Return and the keypad's Enter do.
constexpr std::pair<SDL_Keycode, Key> kKeys[] = {{SDLK_BACKSPACE, Key::Backspace},
                                                 {SDLK_DELETE, Key::Delete},
                                                 {SDLK_TAB, Key::Tab},
                                                 {SDLK_RETURN, Key::Return},
                                                 {SDLK_KP_ENTER, Key::Return},
                                                 {SDLK_ESCAPE, Key::Escape},
                                                 {SDLK_AC_BACK, Key::Escape},
                                                 {SDLK_SPACE, Key::Space},
                                                 {SDLK_LEFT, Key::Left},
                                                 {SDLK_RIGHT, Key::Right},
                                                 {SDLK_UP, Key::Up},
                                                 {SDLK_DOWN, Key::Down},
                                                 {SDLK_HOME, Key::Home},
                                                 {SDLK_END, Key::End},
                                                 {SDLK_PAGEUP, Key::PageUp},
                                                 {SDLK_PAGEDOWN, Key::PageDown},
                                                 {SDLK_a, Key::A},
                                                 {SDLK_c, Key::C},
                                                 {SDLK_v, Key::V},
                                                 {SDLK_x, Key::X}};

// The event's repeat flag is not passed on, so a key held down posts further presses until its
// release.
void PostKey(const SDL_KeyboardEvent& event) {
  const auto* known = std::ranges::find(kKeys, event.keysym.sym, &std::pair<SDL_Keycode, Key>::first);
  // Each mask joins the left and the right key's bits, so either one is enough for a result that
  // is not zero.
  const auto held = [&](SDL_Keymod modifier) { return (event.keysym.mod & modifier) != 0; };
  // A key outside the table, such as SDLK_b, is still posted, as Key::None with its state and
  // modifiers.
  Input::Post(KeyEvent{known == std::end(kKeys) ? Key::None : known->second,
                       event.state == SDL_PRESSED,
                       {held(KMOD_SHIFT), held(KMOD_CTRL), held(KMOD_ALT)}});
}

void PostButton(const SDL_MouseButtonEvent& event) {
  constexpr MouseButton kButtons[] = {MouseButton::Left, MouseButton::Middle, MouseButton::Right};
  // SDL numbers left, middle and right 1 to 3, so right becomes index 3 - 1 = 2. Side buttons
  // start at 4 and would read past the array.
  if (event.button < SDL_BUTTON_LEFT || event.button > SDL_BUTTON_RIGHT) return;
  Input::Post(MouseButtonEvent{kButtons[event.button - SDL_BUTTON_LEFT], event.state == SDL_PRESSED,
                               Window::ToScreenPoint(event.x, event.y)});
}

void PostFinger(FingerEvent::Kind kind, const SDL_TouchFingerEvent& event) {
  // A touchpad reports fingers too, which are nowhere on the screen.
  if (SDL_GetTouchDeviceType(event.touchId) != SDL_TOUCH_DEVICE_DIRECT) return;
  // SDL gives a finger's place as fractions of the window with y growing downwards. Turning y over
  // makes it grow upwards: 0.25 on a screen 800 high becomes 0.75 * 800 = 600.
  Input::Post(FingerEvent{kind, event.fingerId, Vector2(event.x, 1 - event.y) * Screen::Size()});
}

void SetPaused(bool paused) {
  static bool s_Paused = false;
  // The exchange stores the new state and yields the old one, so handlers hear only of changes:
  // maximising a window that was not paused raises nothing.
  if (std::exchange(s_Paused, paused) != paused) Application::On().pause.RaiseGuarded(paused);
}

void HandleWindowEvent(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      return Window::SyncScreenSize();
    case SDL_WINDOWEVENT_MINIMIZED:
      return SetPaused(true);
    // A minimised window may come back by either event, so both end the pause.
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESTORED:
      return SetPaused(false);
    case SDL_WINDOWEVENT_FOCUS_LOST:
      return Input::Post(FocusLostEvent{});
  }
}

void HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      return Application::Quit();
    case SDL_APP_LOWMEMORY:
      return Application::On().lowMemory.RaiseGuarded();
    case SDL_WINDOWEVENT:
      return HandleWindowEvent(event.window);
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      return PostKey(event.key);
    case SDL_TEXTINPUT:
      return Input::Post(TextEvent{event.text.text});
    case SDL_TEXTEDITING:
      return Input::Post(CompositionEvent{event.edit.text});
    case SDL_TEXTEDITING_EXT:
      Input::Post(CompositionEvent{event.editExt.text});
      // SDL allocates this text for the receiver, unlike the array inside SDL_TEXTEDITING, so it
      // must be freed here, and only after Post has been given it.
      return SDL_free(event.editExt.text);
    case SDL_MOUSEMOTION:
      return Input::Post(MouseMoveEvent{Window::ToScreenPoint(event.motion.x, event.motion.y)});
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      return PostButton(event.button);
    case SDL_MOUSEWHEEL:
      // The precise values keep the fractions of a step that smooth wheels and touchpads report,
      // which the whole-number fields lose.
      return Input::Post(WheelEvent{{event.wheel.preciseX, event.wheel.preciseY}});
    case SDL_FINGERDOWN:
      return PostFinger(FingerEvent::Kind::Down, event.tfinger);
    case SDL_FINGERMOTION:
      return PostFinger(FingerEvent::Kind::Move, event.tfinger);
    case SDL_FINGERUP:
      return PostFinger(FingerEvent::Kind::Up, event.tfinger);
  }
}

void OpenWindow() {
  if (!Application::IsHeadless()) Window::Open(AppSettings::Text("title", "Zuvi"));
}

void ReadInput() {
  // The window is checked before each poll, so handling stops as soon as an event closes it.
  // BeginFrame runs even then, and after the loop, so that it finds this frame's events already
  // posted.
  for (SDL_Event event; Window::IsOpen() && SDL_PollEvent(&event);) HandleEvent(event);
  Input::BeginFrame();
}

// Before the other systems, which may ask for the screen's size or the driver's facts.
const LoopHook kOpenWindow(Phase::Launch, &OpenWindow, -1);
const LoopHook kReadInput(Phase::Input, &ReadInput);

}  // namespace
}  // namespace Runtime
