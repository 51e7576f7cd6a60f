#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/os/files.h"

namespace Runtime {

// Texts by key, kept in one JSON file. A damaged file is set aside with a warning, and the store starts empty.
class KeyValueFile {
 public:
  using Entries = std::map<std::string, std::string, std::less<>>;

  explicit KeyValueFile(Path path);

  const Entries& All() const { return m_Entries; }
  std::optional<std::string> Find(std::string_view key) const;
  void Set(std::string key, std::string value);
  bool Remove(std::string_view key);
  void Clear();

  // Writes the file if anything has changed. A failure is logged and answered as false.
  bool Save();

 private:
  Path m_Path;
  Entries m_Entries;
  bool m_Changed = false;
  bool m_Writable = true;
};

// The player's preferences, in the data folder. They are also saved when the application ends.
KeyValueFile& Preferences();

}  // namespace Runtime
