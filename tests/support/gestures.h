#pragma once

#include "runtime/input/input_event.h"
#include "tests/support/test_app.h"

// What a player does, posted where the window's events enter. Each steps the application until all of it has been seen.
namespace Testing {

void Perform(TestApp& app, const std::vector<Runtime::InputEvent>& events);

void Press(TestApp& app, Runtime::Vector2 position, int finger = 0);
void MoveTo(TestApp& app, Runtime::Vector2 position, int finger = 0);
void Release(TestApp& app, Runtime::Vector2 position, int finger = 0);
void Tap(TestApp& app, Runtime::Vector2 position);
// Presses, moves in that many frames, and releases.
void Drag(TestApp& app, Runtime::Vector2 from, Runtime::Vector2 to, int frames = 4);

void Click(TestApp& app, Runtime::Vector2 position, Runtime::MouseButton button = Runtime::MouseButton::Left);
void TypeText(TestApp& app, std::string text);
void TypeKey(TestApp& app, Runtime::Key key, Runtime::KeyModifiers modifiers = {});

}  // namespace Testing
