#pragma once

#include <memory>
#include <set>
#include <string>

#include "runtime/assets/bundles/version_list.h"
#include "runtime/os/files.h"

namespace Framework {

// Where the version list and the downloaded bundles lie on the device. A file gets its name only once it is checked
// and whole, so the folder is its own record of what has been fetched, and the process may die at any moment. The
// stored list is the one that the client loads from: a new one is stored only once every bundle that it names is, and
// until then the old list keeps its bundles. A plain value, for any thread; a failure is an Error.
class ResourceFolder {
 public:
  using List = std::shared_ptr<const Runtime::VersionList>;

  // A list from the server, checked, that is not stored yet.
  struct Incoming {
    List list;
    Runtime::Bytes text;
  };

  struct Survey {
    // What the client loads from until `target` is whole, and what of it is missing. With nothing incoming, or once
    // the incoming list is whole, the two are one.
    List inUse;
    std::set<std::string> inUseMissing;  // by name
    List target;
    std::set<std::string> missing;
    int removedCount = 0;  // including those of the stored list that the incoming one drops
  };

  explicit ResourceFolder(Runtime::Path path) : m_Path(std::move(path)) {}

  const Runtime::Path& GetPath() const { return m_Path; }
  Runtime::Path ListPath() const { return m_Path / Runtime::VersionList::kFileName; }
  Runtime::Path PathOf(const Runtime::BundleInfo& bundle) const { return m_Path / bundle.FileName(); }

  Runtime::VersionList ReadList() const;
  // Compares the folder with the list that it is to hold, the incoming one if any, and deletes what neither that nor
  // the stored list names. An incoming list that is whole already is stored.
  Survey Tidy(const Incoming* incoming) const;
  // Stores the list, whose bundles must all be here, and then deletes those of the old one that it does not name.
  void MakeCurrent(const Incoming& incoming) const;

  // Each takes what the server sent, and leaves the folder as it was unless that is what was promised.
  Incoming ReceiveList(std::string_view download, Runtime::Fingerprint plain, Runtime::Fingerprint compressed) const;
  void InstallBundle(const Runtime::BundleInfo& bundle, std::string_view download, Runtime::Cipher cipher) const;

 private:
  std::set<std::string> MissingOf(const Runtime::VersionList& list) const;
  std::set<Runtime::Path> FilesOf(const Runtime::VersionList* list) const;
  int RemoveAllBut(const std::set<Runtime::Path>& wanted) const;

  Runtime::Path m_Path;
};

}  // namespace Framework
