#include "runtime/os/window.h"

#include <SDL.h>

#include "runtime/core/error.h"
#include "runtime/os/screen.h"

namespace Runtime::Window {
namespace {

constexpr std::string_view kHeadlessDriver = "offscreen";
constexpr float kShareOfDisplay = 0.92f;  // leaves room for the title bar
constexpr int kLeastSide = 64;

// Both last as long as the process: textures are freed until its very end.
SDL_Window* s_Window = nullptr;
SDL_GLContext s_Context = nullptr;
bool s_Open = false;

bool StartVideo() {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // Which of the two stands for the other is decided by Input.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");
  // The GL functions are linked from the ES library, which goes with EGL.
  SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
  SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
  return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

bool HasDisplay() {
  const std::string_view driver = SDL_GetCurrentVideoDriver();
  return driver != kHeadlessDriver && driver != "dummy" && driver != "evdev";
}

void CreateWithContext(const std::string& title, Vector2Int size, Uint32 flags) {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  for (const auto channel : {SDL_GL_RED_SIZE, SDL_GL_GREEN_SIZE, SDL_GL_BLUE_SIZE}) SDL_GL_SetAttribute(channel, 8);
  if (!s_Window) {
    s_Window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y,
                                flags | SDL_WINDOW_OPENGL);
  }
  if (s_Window) s_Context = SDL_GL_CreateContext(s_Window);
  if (!s_Context) throw Error("Cannot start OpenGL ES 3: {}", SDL_GetError());
}

Vector2Int FittedToDisplay(Vector2 wanted) {
  SDL_Rect usable;
  float scale = 1;
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
    const Vector2 room = Vector2Int{usable.w, usable.h}.ToFloat() * kShareOfDisplay;
    scale = std::min({scale, room.x / wanted.x, room.y / wanted.y});
  }
  return {std::max(RoundToInt(wanted.x * scale), 1), std::max(RoundToInt(wanted.y * scale), 1)};
}

// Asked first, because the libraries that SDL probes with complain on their own when there is nothing to find.
bool IsDisplayNamed() {
  return SDL_getenv("DISPLAY") || SDL_getenv("WAYLAND_DISPLAY") || SDL_getenv("SDL_VIDEODRIVER");
}

// In the window's own coordinates, which may be larger than pixels.
Vector2 WindowSize() {
  Vector2Int size;
  SDL_GetWindowSize(s_Window, &size.x, &size.y);
  return size.ToFloat();
}

}  // namespace

void Open(const std::string& title) {
  if (s_Window) throw Error("The window must be opened once, before anything is drawn.");
  if (!IsDisplayNamed() || !StartVideo() || !HasDisplay()) {
    throw Error("There is no display to open a window on: set DISPLAY, or run with --headless.");
  }
  CreateWithContext(title, FittedToDisplay(Screen::DisplaySize().ToFloat()),
                    SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  s_Open = true;
  SDL_SetWindowMinimumSize(s_Window, kLeastSide, kLeastSide);
  // The frame loop paces itself to the target frame rate.
  SDL_GL_SetSwapInterval(0);
  SDL_StopTextInput();
  SyncScreenSize();
}

bool IsOpen() { return s_Open; }

void RequireContext() {
  if (s_Context) return;
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, kHeadlessDriver.data(), SDL_HINT_OVERRIDE);
  if (!StartVideo()) throw Error("Cannot draw without a display: {}", SDL_GetError());
  CreateWithContext({}, Vector2Int::One(), SDL_WINDOW_HIDDEN);
}

bool HasContext() { return s_Context != nullptr; }

void SyncScreenSize() {
  if (!s_Open) return;
  Vector2Int size;
  SDL_GL_GetDrawableSize(s_Window, &size.x, &size.y);
  if (size.x > 0 && size.y > 0) Screen::SetDisplaySize(size.x, size.y);
}

Vector2 ToScreenPoint(int x, int y) {
  if (!s_Open) return {};
  const Vector2 middleOfPixel = (Vector2Int{x, y}.ToFloat() + Vector2(0.5f, 0.5f)) / WindowSize();
  return Vector2(middleOfPixel.x, 1 - middleOfPixel.y) * Screen::Size();
}

void Present() {
  if (s_Open) SDL_GL_SwapWindow(s_Window);
}

void StartTextEntry(Rect field) {
  if (!s_Open) return;
  const Vector2 scale = WindowSize() / Screen::Size();
  const SDL_Rect area{RoundToInt(field.x * scale.x), RoundToInt((Screen::Size().y - field.YMax()) * scale.y),
                      RoundToInt(field.width * scale.x), RoundToInt(field.height * scale.y)};
  SDL_SetTextInputRect(&area);
  if (!SDL_IsTextInputActive()) SDL_StartTextInput();
}

void StopTextEntry() {
  if (s_Open) SDL_StopTextInput();
}

}  // namespace Runtime::Window
