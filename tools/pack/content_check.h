#pragma once

#include "runtime/os/files.h"

namespace Pack {

// Loads every asset of a content folder as the client would, and compiles every script: an Error naming the file and
// the place of the first fault.
void CheckContent(const Runtime::Path& content);

}  // namespace Pack
