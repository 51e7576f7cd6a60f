#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string_view>

#include "runtime/core/text.h"

// Whole-file operations, from any thread. A failure is an Error that names the path and the system's reason.
namespace Runtime {

using Path = std::filesystem::path;

Bytes ReadFile(const Path& path);
// Nothing when there is no such file; any other failure still throws.
std::optional<Bytes> ReadFileIfPresent(const Path& path);

// Writes beside the file and renames, so that a reader or a crash sees the old content or the new, never a part.
// Makes the folder when it is missing.
void ReplaceFile(const Path& path, std::string_view content);

// The same, for content that comes in pieces: it is written beside the file, and takes the file's place only when it
// is kept. Until then, and when it is dropped, the old content stays. For one thread at a time.
class DraftFile {
 public:
  explicit DraftFile(Path path);
  DraftFile(const DraftFile&) = delete;
  DraftFile& operator=(const DraftFile&) = delete;
  // Drops it, unless it was kept.
  ~DraftFile();

  // Where it lies until it is kept, to be read back.
  const Path& Draft() const { return m_Draft; }
  void Write(std::string_view piece);
  // Passes the first `length` bytes of what was written through `change`, piece by piece, in place.
  void Rewrite(uint64_t length, const std::function<void(std::span<char>)>& change);
  void Keep();

 private:
  [[noreturn]] void Fail();

  Path m_Path;
  Path m_Draft;
  int m_File = -1;
};

// Renames a damaged file to a free name ending in ".damaged", which it answers, so that nothing is written over it.
Path SetAside(const Path& path);

// Whether a name from outside, joined to a folder, stays inside it: relative, "/"-separated, no empty, "." or ".."
// step, no drive, no backslash and no NUL.
bool StaysInsideFolder(std::string_view name);

}  // namespace Runtime
