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
  DraftFile draft(path);
  draft.Write(content);
  draft.Keep();
}

DraftFile::DraftFile(Path path) : m_Path(std::move(path)) {
  static std::atomic<unsigned> s_Serial = 0;
  std::error_code ignored;  // a folder that cannot be made shows when the file is opened
  std::filesystem::create_directories(m_Path.parent_path(), ignored);
  m_Draft = fmt::format("{}.{}-{}.tmp", m_Path.string(), getpid(), ++s_Serial);
  m_File = open(m_Draft.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (m_File < 0) Runtime::Fail("write", m_Path);
}

DraftFile::~DraftFile() {
  if (m_File < 0) return;
  close(m_File);
  unlink(m_Draft.c_str());
}

void DraftFile::Write(std::string_view piece) {
  if (m_File < 0 || !WriteAll(m_File, piece)) Fail();
}

void DraftFile::Rewrite(uint64_t length, const std::function<void(std::span<char>)>& change) {
  constexpr size_t kPiece = 256 << 10;
  Bytes piece(kPiece, '\0');
  for (uint64_t at = 0; at < length && m_File >= 0;) {
    const ssize_t count = pread(m_File, piece.data(), std::min<uint64_t>(kPiece, length - at), static_cast<off_t>(at));
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) Fail();
    change(std::span(piece).first(count));
    if (pwrite(m_File, piece.data(), count, static_cast<off_t>(at)) != count) Fail();
    at += count;
  }
}

void DraftFile::Keep() {
  if (m_File < 0 || fdatasync(m_File) != 0 || rename(m_Draft.c_str(), m_Path.c_str()) != 0) Fail();
  close(std::exchange(m_File, -1));
}

void DraftFile::Fail() {
  const int reason = errno;
  if (m_File >= 0) {
    close(std::exchange(m_File, -1));
    unlink(m_Draft.c_str());
  }
  Runtime::Fail("write", m_Path, reason);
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
