#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "runtime/assets/archive.h"
#include "runtime/os/read_stream.h"

namespace Engine {

// An index of some of the entries of a zip, in which names are found whatever their case. Of two that differ only in
// case, the one that sorts first is served. A name that is not indexed answers false, 0 or nothing.
class ZipHelper {
 public:
  using NameMatcher = std::function<bool(std::string_view)>;

  static bool DefaultNameMatcher(std::string_view name) { return name.ends_with(".bytes"); }

  // Without a matcher the last one stays. A zip that cannot be opened is an Error.
  void Init(const Runtime::Path& zipFilename, NameMatcher nameMatcher = {});
  // Serves files that are open already, as if they lay in `folder` of a zip.
  void Init(std::shared_ptr<Runtime::Archive> files, std::string_view folder, NameMatcher nameMatcher);
  void Close();

  bool Exists(std::string_view filePath) const { return Find(filePath) != nullptr; }
  int64_t GetFileSize(std::string_view filePath) const;
  std::shared_ptr<Runtime::ReadStream> GetStream(std::string_view filePath) const;
  std::optional<Runtime::Bytes> GetStreamBytes(std::string_view filePath) const;

 private:
  struct Entry {
    std::string Name;  // in m_ZipFile, which finds its entries by name
    int64_t Size = 0;
  };

  const Entry* Find(std::string_view filePath) const;

  std::shared_ptr<Runtime::Archive> m_ZipFile;
  std::unordered_map<std::string, Entry> m_Entries;
  NameMatcher m_NameMatcher = DefaultNameMatcher;
};

}  // namespace Engine
