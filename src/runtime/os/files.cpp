#include "runtime/os/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <system_error>

#include "runtime/core/error.h"
#include "runtime/core/scoped.h"

namespace Runtime {
namespace {

[[noreturn]] void Fail(std::string_view verb, const Path& path, int reason = errno) {
  throw Error("Cannot {} '{}': {}", verb, path.string(), std::generic_category().message(reason));
}

bool WriteAll(int file, std::string_view content) {
  while (!content.empty()) {
    const ssize_t written = write(file, content.data(), content.size());
    if (written < 0 && errno != EINTR) return false;
    if (written > 0) content.remove_prefix(written);
  }
  return true;
}

}  // namespace

Bytes ReadFile(const Path& path) {
  auto content = ReadFileIfPresent(path);
  if (!content) Fail("read", path, ENOENT);
  return std::move(*content);
}

std::optional<Bytes> ReadFileIfPresent(const Path& path) {
  const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (file < 0 && (errno == ENOENT || errno == ENOTDIR)) return std::nullopt;
  if (file < 0) Fail("read", path);
  const ScopeExit closing([file] { close(file); });

  // The stated size is only a hint: the system's own files state none.
  struct stat status{};
  Bytes content(fstat(file, &status) == 0 ? status.st_size + 1 : 1, '\0');
  for (size_t filled = 0;;) {
    if (filled == content.size()) content.resize(std::max<size_t>(filled * 2, 4096));
    const ssize_t count = read(file, content.data() + filled, content.size() - filled);
    if (count < 0 && errno != EINTR) Fail("read", path);
    if (count > 0) filled += count;
    if (count == 0) {
      content.resize(filled);
      return content;
    }
  }
}

void ReplaceFile(const Path& path, std::string_view content) {
  static std::atomic<unsigned> s_Serial = 0;
  std::error_code ignored;  // a folder that cannot be made shows when the file is opened
  std::filesystem::create_directories(path.parent_path(), ignored);

  const std::string draft = fmt::format("{}.{}-{}.tmp", path.string(), getpid(), ++s_Serial);
  const int file = open(draft.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (file < 0) Fail("write", path);
  const ScopeExit closing([file] { close(file); });

  if (!WriteAll(file, content) || fdatasync(file) != 0 || rename(draft.c_str(), path.c_str()) != 0) {
    const int reason = errno;
    unlink(draft.c_str());
    Fail("write", path, reason);
  }
}

Path SetAside(const Path& path) {
  Path aside = path.string() + ".damaged";
  for (int copy = 2; std::filesystem::exists(aside); ++copy) aside = fmt::format("{}.{}.damaged", path.string(), copy);
  if (rename(path.c_str(), aside.c_str()) != 0) Fail("set aside", path);
  return aside;
}

bool StaysInsideFolder(std::string_view name) {
  if (name.find_first_of(std::string_view("\\\0", 2)) != name.npos) return false;
  // A drive, as some systems read "C:" at the start.
  const auto isLetter = [](char c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; };
  if (name.size() >= 2 && name[1] == ':' && isLetter(name[0])) return false;
  return std::ranges::none_of(Split(name, '/'),
                              [](const std::string& step) { return step.empty() || step == "." || step == ".."; });
}

}  // namespace Runtime
