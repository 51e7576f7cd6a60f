#pragma once

#include <string>

#include "runtime/core/maths/color.h"
#include "tests/support/temp_folder.h"

namespace Testing {

// An X server of the test's own, which DISPLAY names. Like the window, it lasts until the process ends.
// Its coordinates start at the top left. Without a window manager, a window lies in the middle of it.
class VirtualDisplay {
 public:
  static constexpr int kWidth = 800;
  static constexpr int kHeight = 600;

  VirtualDisplay();

  // Real clicks and keys, as arguments of xdotool: "mousemove 400 300 click 1".
  void Do(const std::string& actions) const;
  // Keys as a keyboard of that layout has them ("de"), so that typed letters beyond ASCII are on keys of their own
  // rather than on a key that xdotool maps for a moment, and which a client that reads its events late finds unmapped.
  void UseKeyboardLayout(const std::string& layout) const;
  Runtime::Color32 Pixel(int x, int y) const;

 private:
  TempFolder m_Folder;
};

}  // namespace Testing
