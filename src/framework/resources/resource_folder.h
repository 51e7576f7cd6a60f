#pragma once

#include <memory>
#include <set>
#include <string>

#include "runtime/assets/bundles/version_list.h"
#include "runtime/os/files.h"

namespace Framework {

// Where the version list and the downloaded bundles lie on the device. A file gets its name only once it is checked
// and whole, so the folder is its own record of what has been fetched, and the process may die at any moment. A plain
// value, for any thread; a failure is an Error.
class ResourceFolder {
 public:
  struct Survey {
    std::shared_ptr<const Runtime::VersionList> list;
    std::set<std::string> missing;  // by name
    int removedCount = 0;
  };

  explicit ResourceFolder(Runtime::Path path) : m_Path(std::move(path)) {}

  const Runtime::Path& GetPath() const { return m_Path; }
  Runtime::Path ListPath() const { return m_Path / Runtime::VersionList::kFileName; }
  Runtime::Path PathOf(const Runtime::BundleInfo& bundle) const { return m_Path / bundle.FileName(); }

  Runtime::VersionList ReadList() const;
  // Compares the folder with its list, and deletes what the list does not name.
  Survey Tidy() const;

  // Each takes what the server sent, and leaves the folder as it was unless that is what was promised.
  void InstallList(std::string_view download, Runtime::Fingerprint plain, Runtime::Fingerprint compressed) const;
  void InstallBundle(const Runtime::BundleInfo& bundle, std::string_view download, Runtime::Cipher cipher) const;

 private:
  int RemoveAllBut(const std::set<Runtime::Path>& wanted) const;

  Runtime::Path m_Path;
};

}  // namespace Framework
