#pragma once

#include <filesystem>
#include <optional>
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

// Renames a damaged file to a free name ending in ".damaged", which it answers, so that nothing is written over it.
Path SetAside(const Path& path);

// Whether a name from outside, joined to a folder, stays inside it: relative, "/"-separated, no empty, "." or ".."
// step, no drive, no backslash and no NUL.
bool StaysInsideFolder(std::string_view name);

}  // namespace Runtime
