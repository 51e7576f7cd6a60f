/*
 * Sends real mouse input to the application's window on a virtual display and waits for the
 * matching gestures. Frames are run by hand until the story has the wanted text, since the input
 * arrives from outside the program.
 */
#include <gtest/gtest.h>

#include "client/services/touch/touch_component.h"
#include "client/services/touch/touch_manager.h"
#include "framework/base/base_component.h"
#include "runtime/scene/application.h"
#include "tests/support/virtual_display.h"

namespace Engine {
namespace {

using namespace Runtime;

TEST(TouchMouseTest, ARealMouseDragsAndTapsThroughTheSameInput) {
  // Declared before the application so that it is destroyed after it.
  const Testing::VirtualDisplay display;
  Application application({});
  GameObject::Make("Framework")->AddComponent<Framework::BaseComponent>();
  const auto manager = GameObject::Make("Touch")->AddComponent<TouchComponent>()->Manager();
  std::string story;
  DragTappable& gestures = *manager->GetScreenTouchable()->DraggingAndTap();
  for (auto [event, name] : {std::pair{&gestures.DraggingBegan, "began"},
                             {&gestures.DraggingEnded, "ended"},
                             {&gestures.Tapped, "tapped"}}) {
    // The name is copied because the loop variable is gone by the time the event fires.
    event->Add([&story, name](const Value&, TouchEventArgs&) { story += std::string(name) + " "; });
  }
  const auto runUntil = [&](const std::string& wanted) {
    // The limit is real time, while each frame advances the game by 0.01 seconds. On a timeout the
    // story so far is returned, so the failure shows what was heard.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (story != wanted && std::chrono::steady_clock::now() < deadline) application.RunFrame(0.01);
    return story;
  };

  display.Do(
      "search --name Zuvi windowfocus --sync mousemove --window %1 50 300 mousedown 1 "
      "mousemove --window %1 150 300 mouseup 1");
  EXPECT_EQ(runUntil("began ended "), "began ended ");
  display.Do("search --name Zuvi mousemove --window %1 100 200 click 1");
  // The story is never cleared, so the drag's words are expected again in front of the tap.
  EXPECT_EQ(runUntil("began ended tapped "), "began ended tapped ");
}

}  // namespace
}  // namespace Engine
