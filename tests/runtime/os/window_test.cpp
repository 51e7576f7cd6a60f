/*
 * Opens a real window on a virtual display and checks both directions: what the application draws
 * is read back from the display's pixels, and clicks, keys and resizing are sent to it by
 * commands. Frames advance only inside `runUntil`, so each effect of a command has to be awaited
 * through it.
 */
#include "runtime/os/window.h"

#include "runtime/input/input.h"
#include "runtime/os/clipboard.h"
#include "runtime/os/screen.h"
#include "runtime/render/camera.h"
#include "runtime/scene/application.h"
#include "tests/support/pixels.h"
#include "tests/support/virtual_display.h"

namespace Runtime {
namespace {

using namespace Testing;

TEST(WindowTest, WithoutADisplayOneLineSaysWhatToDo) {
  // With none of these set, the window system has no display to find, whatever the machine offers.
  for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR", "SDL_VIDEODRIVER"}) unsetenv(variable);
  EXPECT_THAT([] { Application({}); }, testing::ThrowsMessage<Error>(testing::HasSubstr("run with --headless")));
}

TEST(WindowTest, ItFitsTheDisplayShowsTheFrameAndHearsRealClicksAndKeys) {
  const VirtualDisplay display;
  Application application({});
  const auto runUntil = [&](auto done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // The condition is tested before each frame, so input that has already arrived is seen before
    // another frame replaces it.
    for (; std::chrono::steady_clock::now() < deadline; application.RunFrame(0.01)) {
      if (done()) return true;
    }
    return false;
  };
  // The window keeps the shape of 750 by 1496: 552 * 750 / 1496 is 276.7, rounded to 277.
  EXPECT_EQ(Screen::Size(), Vector2(277, 552));

  const auto upperHalf = GameObject::Make("camera")->AddComponent<Camera>();
  upperHalf->SetViewport({0, 0.5f, 1, 0.5f});
  upperHalf->SetBackgroundColor(Color::Red());
  // Exactly twice the window's size, so one window pixel is two screen units from here on.
  Screen::SetResolution(554, 1104);
  EXPECT_TRUE(runUntil([&] { return display.Pixel(400, 290) == Color32(Color::Red()); }));
  EXPECT_THAT(display.Pixel(400, 310), IsColor(Color::Black()));

  display.Do("search --name Zuvi windowfocus --sync mousemove --window %1 10 20 click 1");
  ASSERT_TRUE(runUntil([] { return Input::TouchCount() == 1; }));
  // The click hits the middle of pixel (10, 20). Doubled, 10.5 gives 21, and 20.5 gives 41 from
  // the top, which is 1104 - 41 = 1063 from the bottom.
  EXPECT_LT(Vector2::Distance(Input::GetTouch(0).position, {21, 1063}), 0.1f);

  Input::StartTextEntry({});
  // Button 4 is the wheel turned up. Sent last, it tells the loop below that the keys before it
  // have been delivered.
  display.Do("key H i BackSpace ctrl+v click 4");
  std::string typed;
  EXPECT_TRUE(runUntil([&] {
    // Keystrokes are gathered in every round, as they may be spread over several frames.
    for (const Keystroke& stroke : Input::Keystrokes()) {
      typed += stroke.key == Key::Backspace                       ? "<"
               : stroke.key == Key::V && stroke.modifiers.control ? "^"
                                                                  : stroke.text;
    }
    return Input::WheelDelta().y > 0;
  }));
  EXPECT_EQ(typed, "Hi<^");

  Clipboard::SetText("物語");
  EXPECT_EQ(Clipboard::Text(), "物語");
  display.Do("search --name Zuvi windowsize 200 100");
  // The scale of two outlives the resize: 200 by 100 becomes 400 by 200.
  EXPECT_TRUE(runUntil([] { return Screen::Size() == Vector2(400, 200); }));
}

}  // namespace
}  // namespace Runtime
