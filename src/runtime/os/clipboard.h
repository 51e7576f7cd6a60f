#pragma once

#include <string>

// The system's clipboard. Without a window it is the process's own.
namespace Runtime::Clipboard {

std::string Text();
void SetText(const std::string& text);

}  // namespace Runtime::Clipboard
