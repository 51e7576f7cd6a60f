/*
 * Makes a folder with mkdtemp, hands out paths in it and removes it in the destructor.
 */
#pragma once

#include <cstdlib>
#include <string>

#include "runtime/core/error.h"
#include "runtime/os/files.h"

namespace Testing {

// A new, empty folder that is removed with all in it.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = std::filesystem::temp_directory_path() / "zuvi-XXXXXX";
    // mkdtemp writes the name it chose over the six X's, so the path is taken after the call.
    if (!mkdtemp(pattern.data())) throw Runtime::Error("Cannot make a temporary folder.");
    m_Path = pattern;
  }
  TempFolder(const TempFolder&) = delete;
  ~TempFolder() {
    // Keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(m_Path, ignored);
  }

  const Runtime::Path& Path() const { return m_Path; }
  Runtime::Path operator/(const Runtime::Path& name) const { return m_Path / name; }
  void Write(const Runtime::Path& name, std::string_view content) const {
    Runtime::ReplaceFile(m_Path / name, content);
  }

 private:
  Runtime::Path m_Path;
};

}  // namespace Testing
