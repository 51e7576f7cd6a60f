#pragma once

#include <string_view>

#include "runtime/core/event.h"
#include "runtime/text/styled_text.h"
#include "runtime/toolkit/text/text.h"

namespace Runtime {

struct GuiStyle {
  int fontSize = 24;
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wordWrap = false;
  Color textColor = Color::White();
  Color background = Color::Clear();
};

// Labels and buttons for developers' overlays, which need no scene objects: what is not drawn again in the next pass
// is gone. They lie above every canvas. Rectangles are in screen pixels from the TOP left, with y down.
namespace Gui {

// Raised once a frame, after the updates. The functions below throw when they are called at any other time.
Event<>& OnPass();

void Label(Rect area, std::string_view text, const GuiStyle& style = {});
// Answers true in the pass of the frame in which a press that began on it is released on it.
bool Button(Rect area, std::string_view text, const GuiStyle& style);
// In the default look, below the previous such button, starting in the top left corner.
bool Button(std::string_view text);

}  // namespace Gui
}  // namespace Runtime
