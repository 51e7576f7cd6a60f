/*
 * Reads and writes the system's clipboard through SDL while a window is open, and a process-wide
 * string otherwise. Text is not carried from one to the other when a window opens or closes.
 */
#include "runtime/os/clipboard.h"

#include <SDL.h>
#include <fmt/format.h>

#include "runtime/core/console.h"
#include "runtime/core/scoped.h"
#include "runtime/os/window.h"

namespace Runtime::Clipboard {
namespace {

std::string& OwnText() { return Immortal<std::string, struct OwnClipboard>(); }

}  // namespace

std::string Text() {
  if (!Window::IsOpen()) return OwnText();
  // SDL hands over memory that must be released with SDL_free.
  const std::unique_ptr<char, decltype(&SDL_free)> text(SDL_GetClipboardText(), SDL_free);
  return text ? text.get() : "";
}

void SetText(const std::string& text) {
  if (!Window::IsOpen()) {
    OwnText() = text;
  } else if (SDL_SetClipboardText(text.c_str()) != 0) {
    Console::Warning(fmt::format("Cannot write to the clipboard: {}", SDL_GetError()));
  }
}

}  // namespace Runtime::Clipboard
