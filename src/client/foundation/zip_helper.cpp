/*
 * Builds an upper-cased index over an archive's entries and serves sizes and contents through it.
 * Init fills the index from the names the matcher accepts, and each lookup folds the asked name
 * with the same KeyOf before it searches. The archive itself is only read by the exact name kept
 * in the index.
 */
#include "client/foundation/zip_helper.h"

#include <unicode/uchar.h>

using namespace Runtime;

namespace Engine {
namespace {

// Folds whole code points, not bytes, so "é" matches "É" as well.
std::string KeyOf(std::string_view name) {
  std::string key;
  for (size_t offset = 0; offset < name.size();)
    AppendCodePoint(key, u_toupper(static_cast<UChar32>(NextCodePoint(name, offset))));
  return key;
}

}  // namespace

void ZipHelper::Init(const Path& zipFilename, NameMatcher nameMatcher) {
  // The zip is opened before any member changes, so a failure leaves the former index in place.
  Init(Archive::OpenZip(zipFilename), "", std::move(nameMatcher));
}

void ZipHelper::Init(std::shared_ptr<Archive> files, std::string_view folder, NameMatcher nameMatcher) {
  if (nameMatcher) m_NameMatcher = std::move(nameMatcher);
  m_ZipFile = std::move(files);
  m_Entries.clear();
  for (const std::string& name : m_ZipFile->List("")) {
    // The folder is joined as it stands and must bring its own slash: "data/" and "a.bytes" are
    // matched as "data/a.bytes" and found under "DATA/A.BYTES", but read as "a.bytes".
    const std::string filePath = std::string(folder) + name;
    if (m_NameMatcher(filePath))
      m_Entries.emplace(KeyOf(filePath), Entry{name, static_cast<int64_t>(m_ZipFile->SizeOf(name).value_or(0))});
  }
}

void ZipHelper::Close() {
  m_ZipFile.reset();
  m_Entries.clear();
}

int64_t ZipHelper::GetFileSize(std::string_view filePath) const {
  const Entry* entry = Find(filePath);
  return entry ? entry->Size : 0;
}

std::shared_ptr<ReadStream> ZipHelper::GetStream(std::string_view filePath) const {
  auto bytes = GetStreamBytes(filePath);
  return bytes ? ReadStream::Over(std::move(*bytes)) : nullptr;
}

std::optional<Bytes> ZipHelper::GetStreamBytes(std::string_view filePath) const {
  const Entry* entry = Find(filePath);
  // After Close the index is empty, so the lookup fails first and the missing archive is not
  // touched.
  return entry ? m_ZipFile->Read(entry->Name) : std::nullopt;
}

const ZipHelper::Entry* ZipHelper::Find(std::string_view filePath) const {
  const auto found = m_Entries.find(KeyOf(filePath));
  return found == m_Entries.end() ? nullptr : &found->second;
}

}  // namespace Engine
