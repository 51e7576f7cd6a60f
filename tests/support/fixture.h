#pragma once

#include <string>
#include <string_view>

#include "runtime/os/files.h"

namespace Testing {

// A file that a test reads, by its path under tests/: Fixture("client/net/fixtures/Entry.lua").
inline std::string Fixture(std::string_view path) {
  return Runtime::ReadFile(Runtime::Path(ZUVI_SOURCE_DIR) / "tests" / path);
}

}  // namespace Testing
