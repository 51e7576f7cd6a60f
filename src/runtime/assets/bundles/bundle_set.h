#pragma once

#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "runtime/assets/archive.h"
#include "runtime/assets/bundles/version_list.h"

namespace Runtime {

// The assets of all the bundles of a version list, as one archive. A bundle is opened, checked and deciphered by the
// first thread that reads from it, and the latest few are kept open.
class BundleSet final : public Archive {
 public:
  // The bundles that came with the application, among its shipped files.
  static std::shared_ptr<BundleSet> Shipped(std::shared_ptr<Archive> shippedFiles, Cipher cipher);
  // The bundles that were downloaded into `folder`. One that turns out damaged is deleted, so that the next check
  // fetches it again.
  static std::shared_ptr<BundleSet> Downloaded(std::shared_ptr<const VersionList> list, Path folder, Cipher cipher);

  const VersionList& GetList() const { return *m_List; }

  std::optional<Bytes> Read(std::string_view name) const override;
  bool Contains(std::string_view name) const override { return m_List->FindBundleOf(name) != nullptr; }
  std::vector<std::string> List(std::string_view prefix) const override { return m_List->AssetsStartingWith(prefix); }

  // The files of one of the list's bundles, which must not be binary.
  std::shared_ptr<Archive> Open(const BundleInfo& bundle) const;
  // Lets go of the open bundles. Those that others hold stay open for them.
  void CloseAll() const;

 private:
  struct Slot {
    std::mutex opening;
    std::weak_ptr<Archive> archive;
  };

  BundleSet(std::shared_ptr<const VersionList> list, std::shared_ptr<Archive> files, Path folder, Cipher cipher);

  std::shared_ptr<Archive> OpenAnew(const BundleInfo& bundle) const;
  Bytes ReadPlain(const BundleInfo& bundle) const;
  void KeepOpen(std::shared_ptr<Archive> archive) const;
  template <class Reading>
  auto CheckingOnFailure(const BundleInfo& bundle, Reading reading) const;

  std::shared_ptr<const VersionList> m_List;
  std::shared_ptr<Archive> m_Files;
  Path m_Folder;  // empty for the shipped bundles
  Cipher m_Cipher;
  mutable std::vector<Slot> m_Slots;
  mutable std::mutex m_Mutex;
  mutable std::deque<std::shared_ptr<Archive>> m_KeptOpen;
};

}  // namespace Runtime
