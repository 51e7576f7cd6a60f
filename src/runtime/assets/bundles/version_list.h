#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/assets/bundles/bundle_info.h"

namespace Runtime {

// The bundles of one version of the content, and which asset lies in which (docs/formats/version-list.md). It never
// changes once it is made, so any thread may read it.
class VersionList {
 public:
  // In the application package's shipped files: where the bundles lie. There and on the device: the list beside them.
  static constexpr std::string_view kShippedFolder = "Bundles/";
  static constexpr std::string_view kFileName = "VersionList.json";
  static std::string FileNameOnServer(uint32_t hashCode);

  // Both are an Error for a list that contradicts itself, or whose names could lead out of a folder or a URL's path.
  VersionList(int version, std::vector<BundleInfo> bundles);
  static VersionList Parse(std::string_view text);
  std::string Write() const;

  int Version() const { return m_Version; }
  const std::vector<BundleInfo>& Bundles() const { return m_Bundles; }

  // Null when there is none. They are good for as long as the list is.
  const BundleInfo* FindBundle(std::string_view name) const { return Find(m_ByName, name); }
  const BundleInfo* FindBundleOf(std::string_view asset) const { return Find(m_ByAsset, asset); }
  // Sorted.
  std::vector<std::string> AssetsStartingWith(std::string_view prefix) const;

 private:
  using Index = std::map<std::string, size_t, std::less<>>;

  void Enter(size_t place);
  const BundleInfo* Find(const Index& index, std::string_view key) const;

  int m_Version;
  std::vector<BundleInfo> m_Bundles;
  Index m_ByName;
  Index m_ByAsset;
};

}  // namespace Runtime
