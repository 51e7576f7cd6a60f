#include "framework/resources/resource_folder.h"

#include "runtime/assets/archive.h"
#include "runtime/core/compression.h"
#include "runtime/core/error.h"

using namespace Runtime;

namespace Framework {

namespace fs = std::filesystem;

VersionList ResourceFolder::ReadList() const { return VersionList::Parse(ReadFile(ListPath())); }

ResourceFolder::Survey ResourceFolder::Tidy(const Incoming* incoming) const {
  fs::create_directories(m_Path);  // for the bundles to be read from, before any is here
  List stored;
  try {
    stored = std::make_shared<const VersionList>(ReadList());
  } catch (const Error&) {
    // A list that is missing or damaged has nothing to keep, once another is on its way.
    if (!incoming) throw;
  }
  const List target = incoming ? incoming->list : stored;
  Survey survey{.inUse = stored ? stored : target, .target = target, .missing = MissingOf(*target)};
  survey.inUseMissing = survey.inUse == target ? survey.missing : MissingOf(*survey.inUse);

  const std::set<Path> wanted = FilesOf(target.get());
  std::set<Path> kept = FilesOf(stored.get());
  kept.insert(wanted.begin(), wanted.end());
  survey.removedCount = RemoveAllBut(kept);
  std::error_code absent;
  for (const Path& path : FilesOf(stored.get()))
    survey.removedCount += !wanted.contains(path) && fs::exists(path, absent);

  if (incoming && survey.missing.empty()) {
    MakeCurrent(*incoming);
    survey.inUse = target;
    survey.inUseMissing.clear();
  }
  return survey;
}

void ResourceFolder::MakeCurrent(const Incoming& incoming) const {
  ReplaceFile(ListPath(), incoming.text);
  RemoveAllBut(FilesOf(incoming.list.get()));
}

std::set<std::string> ResourceFolder::MissingOf(const VersionList& list) const {
  std::set<std::string> missing;
  for (const BundleInfo& bundle : list.Bundles()) {
    std::error_code absent;
    if (fs::file_size(PathOf(bundle), absent) != bundle.plain.length) missing.insert(bundle.name);
  }
  return missing;
}

// With the list's own file.
std::set<Path> ResourceFolder::FilesOf(const VersionList* list) const {
  std::set<Path> files{ListPath()};
  for (const BundleInfo& bundle : list ? list->Bundles() : std::vector<BundleInfo>()) files.insert(PathOf(bundle));
  return files;
}

// Answers how many were bundles, rather than the drafts of an interrupted write.
int ResourceFolder::RemoveAllBut(const std::set<Path>& wanted) const {
  std::error_code ignored;  // what stays only takes up room
  std::vector<Path> unwanted;
  for (const auto& entry : fs::recursive_directory_iterator(m_Path, ignored)) {
    if (!entry.is_directory(ignored) && !wanted.contains(entry.path())) unwanted.push_back(entry.path());
  }
  int bundles = 0;
  for (const Path& path : unwanted) {
    if (fs::remove(path, ignored) && path.string().ends_with(BundleInfo::kExtension)) ++bundles;
  }
  return bundles;
}

ResourceFolder::Incoming ResourceFolder::ReceiveList(std::string_view download, Fingerprint plain,
                                                     Fingerprint compressed) const {
  Bytes text = InflateDownload(download, compressed, plain.length);
  plain.Check(text);
  auto list = std::make_shared<const VersionList>(VersionList::Parse(text));
  return {std::move(list), std::move(text)};
}

// The download is inflated and deciphered into its draft piece by piece, whatever its list says of its length. The
// plain form is checked there, and a bundle of files is opened as the loader will, which refuses one whose names could
// lead out of a folder; then the cipher goes over it again, as it is stored.
void ResourceFolder::InstallBundle(const BundleInfo& bundle, std::string_view download, Cipher cipher) const {
  bundle.compressed.Check(download);
  const bool quick = IsQuick(bundle.loadType);
  const bool encrypted = IsEncrypted(bundle.loadType);
  DraftFile draft(PathOf(bundle));
  Fingerprint plain;
  CipherState deciphering(bundle.plain.hashCode);
  GunzipInPieces(download, bundle.plain.length, [&](std::span<char> piece) {
    if (encrypted) cipher(piece, deciphering, quick);
    plain.length += piece.size();
    plain.hashCode = Crc32({piece.data(), piece.size()}, plain.hashCode);
    draft.Write({piece.data(), piece.size()});
  });
  bundle.plain.Check(plain);
  if (!IsBinary(bundle.loadType)) Archive::OpenZip(draft.Draft(), bundle.name);
  if (encrypted) {
    CipherState enciphering(bundle.plain.hashCode);
    draft.Rewrite(quick ? std::min<uint64_t>(plain.length, kQuickCipherLength) : plain.length,
                  [&](std::span<char> piece) { cipher(piece, enciphering, quick); });
  }
  draft.Keep();
}

}  // namespace Framework
