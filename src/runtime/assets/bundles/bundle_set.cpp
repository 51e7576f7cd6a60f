/*
 * Serves assets out of bundles. Read asks the version list which bundle holds a name, then either
 * deciphers a binary bundle whole or goes through Open to a zip archive. Open finds the bundle's
 * slot, reuses an archive that is still alive, or has OpenAnew make one and KeepOpen hold it.
 * Slots hold only weak pointers, so an archive lives as long as the kept-open queue or a caller
 * holds it. Each slot has its own lock, and m_Mutex guards the queue alone.
 */
#include "runtime/assets/bundles/bundle_set.h"

#include "runtime/core/error.h"

namespace Runtime {
namespace {

constexpr size_t kMostKeptOpen = 32;

}  // namespace

// One slot for each bundle, made once and never resized, since a mutex cannot move. m_List is
// declared before m_Slots and so is already set when its size is read.
BundleSet::BundleSet(std::shared_ptr<const VersionList> list, std::shared_ptr<Archive> files, Path folder,
                     Cipher cipher)
    : m_List(std::move(list)),
      m_Files(std::move(files)),
      m_Folder(std::move(folder)),
      m_Cipher(cipher),
      m_Slots(m_List->Bundles().size()) {}

std::shared_ptr<BundleSet> BundleSet::Shipped(std::shared_ptr<Archive> shippedFiles, Cipher cipher) {
  auto files = Under(std::move(shippedFiles), std::string(VersionList::kShippedFolder));
  const auto text = files->Read(VersionList::kFileName);
  if (!text) throw Error("The application package holds no bundles.");
  auto list = std::make_shared<const VersionList>(VersionList::Parse(*text));
  return std::shared_ptr<BundleSet>(new BundleSet(std::move(list), std::move(files), {}, cipher));
}

std::shared_ptr<BundleSet> BundleSet::Downloaded(std::shared_ptr<const VersionList> list, Path folder, Cipher cipher) {
  auto files = OpenFolder(folder);
  return std::shared_ptr<BundleSet>(new BundleSet(std::move(list), std::move(files), std::move(folder), cipher));
}

// A bundle that is read from its file is never checked as a whole until a part of it fails.
template <class Reading>
auto BundleSet::CheckingOnFailure(const BundleInfo& bundle, Reading reading) const {
  try {
    return reading();
  } catch (const Error&) {
    // Called only for its throw: a damaged or missing file gets a clearer error, and a damaged
    // download is deleted. If the bundle proves whole, the first error goes on. Other load types
    // went through ReadPlain when they were opened.
    if (bundle.loadType == LoadType::LoadFromFile) ReadPlain(bundle);
    throw;
  }
}

std::optional<Bytes> BundleSet::Read(std::string_view name) const {
  const BundleInfo* bundle = m_List->FindBundleOf(name);
  if (!bundle) return std::nullopt;
  // A binary bundle lists exactly one asset, so its plain bytes are that asset.
  if (IsBinary(bundle->loadType)) return ReadPlain(*bundle);
  const auto archive = Open(*bundle);
  return CheckingOnFailure(*bundle, [&] {
    auto content = archive->Read(name);
    if (!content) throw Error("Bundle '{}' does not hold '{}'.", bundle->name, name);
    return content;
  });
}

std::shared_ptr<Archive> BundleSet::Open(const BundleInfo& bundle) const {
  // The place in the list is worked out from the address, so `bundle` must be the list's own
  // element and not a copy.
  Slot& slot = m_Slots.at(&bundle - m_List->Bundles().data());
  // Threads that want the same bundle wait for one opening; other bundles open meanwhile. If
  // opening throws, the slot stays empty and the next call tries again.
  const std::scoped_lock lock(slot.opening);
  std::shared_ptr<Archive> archive = slot.archive.lock();
  if (!archive) {
    slot.archive = archive = OpenAnew(bundle);
    KeepOpen(archive);
  }
  return archive;
}

void BundleSet::CloseAll() const {
  const std::scoped_lock lock(m_Mutex);
  m_KeptOpen.clear();
}

std::shared_ptr<Archive> BundleSet::OpenAnew(const BundleInfo& bundle) const {
  // Only a downloaded, unciphered zip can be opened by path and read in parts. The rest is read
  // into memory and checked whole.
  if (bundle.loadType != LoadType::LoadFromFile || m_Folder.empty())
    return OpenZipBytes(ReadPlain(bundle), bundle.name);
  return CheckingOnFailure(bundle, [&] { return OpenZip(m_Folder / bundle.FileName()); });
}

Bytes BundleSet::ReadPlain(const BundleInfo& bundle) const {
  auto stored = m_Files->Read(bundle.FileName());
  if (!stored) throw Error("The file of bundle '{}' is missing.", bundle.name);
  try {
    return bundle.Decipher(m_Cipher, std::move(*stored));
  } catch (const Error& error) {
    std::error_code ignored;
    // The error code keeps a failed removal from throwing in place of the error below.
    if (!m_Folder.empty()) std::filesystem::remove(m_Folder / bundle.FileName(), ignored);
    throw Error("Bundle '{}' is damaged. {}", bundle.name, error.what());
  }
}

void BundleSet::KeepOpen(std::shared_ptr<Archive> archive) const {
  const std::scoped_lock lock(m_Mutex);
  // The one opened longest ago goes first, however recently it was used.
  if (m_KeptOpen.size() == kMostKeptOpen) m_KeptOpen.pop_front();
  m_KeptOpen.push_back(std::move(archive));
}

}  // namespace Runtime
