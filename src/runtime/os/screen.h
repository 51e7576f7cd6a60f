#pragma once

#include "runtime/core/maths/shapes.h"
#include "runtime/core/maths/vector.h"

namespace Runtime {

// The picture that the application draws, in pixels from the bottom left. It starts as the "screen" settings say and
// then follows the window. Nothing announces a change: those who depend on the size compare it every frame.
class Screen {
 public:
  // What a notch, a system bar or rounded corners take from each side.
  struct Insets {
    float left = 0;
    float bottom = 0;
    float right = 0;
    float top = 0;
  };

  static int Width();
  static int Height();
  static Vector2 Size();
  static Rect SafeArea();
  static float Dpi();

  // Draws at this size, and the window shows the picture scaled. The scale stays when the window is resized.
  static void SetResolution(int width, int height);

  // For the window and for tests: the facts of the display, in its own pixels.
  static Vector2Int DisplaySize();
  static void SetDisplaySize(int width, int height);
  static void SetInsets(const Insets& insets);
  static void SetDpi(float dpi);
};

}  // namespace Runtime
