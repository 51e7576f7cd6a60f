#pragma once

#include <string>

#include "runtime/core/maths/shapes.h"

// The process's one window and its OpenGL ES context. Until the window is opened the application is headless: it draws
// all the same, with a context that needs no display.
namespace Runtime::Window {

// As large as the screen's settings say, shrunk to fit the display. Throws an Error that says what to do when there
// is no display. It must come before anything is drawn.
void Open(const std::string& title);
bool IsOpen();
// Makes the context if there is none yet. Throws when that is impossible.
void RequireContext();
bool HasContext();

// The rest do nothing while it is not open.

// Gives the screen the size that the window has now.
void SyncScreenSize();
// From the window's coordinates to the screen's.
Vector2 ToScreenPoint(int x, int y);
// Shows what was drawn into the default framebuffer.
void Present();
// Turns on the input method, beside a rectangle of the screen.
void StartTextEntry(Rect field);
void StopTextEntry();

}  // namespace Runtime::Window
