#include "framework/resources/resource_folder.h"

using namespace Runtime;

namespace Framework {

namespace fs = std::filesystem;

VersionList ResourceFolder::ReadList() const { return VersionList::Parse(ReadFile(ListPath())); }

ResourceFolder::Survey ResourceFolder::Tidy() const {
  Survey survey{.list = std::make_shared<const VersionList>(ReadList())};
  std::set<Path> wanted{ListPath()};
  for (const BundleInfo& bundle : survey.list->Bundles()) {
    std::error_code absent;
    wanted.insert(PathOf(bundle));
    if (fs::file_size(PathOf(bundle), absent) != bundle.plain.length) survey.missing.insert(bundle.name);
  }
  survey.removedCount = RemoveAllBut(wanted);
  return survey;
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

void ResourceFolder::InstallList(std::string_view download, Fingerprint plain, Fingerprint compressed) const {
  const Bytes text = InflateDownload(download, compressed, plain.length);
  plain.Check(text);
  VersionList::Parse(text);
  ReplaceFile(ListPath(), text);
}

void ResourceFolder::InstallBundle(const BundleInfo& bundle, std::string_view download, Cipher cipher) const {
  const Bytes stored = InflateDownload(download, bundle.compressed, bundle.plain.length);
  if (IsEncrypted(bundle.loadType)) {
    bundle.Decipher(cipher, stored);
  } else {
    bundle.plain.Check(stored);
  }
  ReplaceFile(PathOf(bundle), stored);
}

}  // namespace Framework
