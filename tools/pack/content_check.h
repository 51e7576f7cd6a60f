#pragma once

#include "runtime/os/files.h"

namespace Pack {

// Loads every asset of a content folder as the client would, and compiles every script: an Error naming the file and
// the place of the first fault. Shaders and scenes named rather than referred to come from the application's package,
// which the caller opens.
void CheckContent(const Runtime::Path& content);

}  // namespace Pack
