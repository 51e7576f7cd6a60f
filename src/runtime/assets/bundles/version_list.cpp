/*
 * Turns the JSON version list into a checked index of bundles and assets, and back. Parse reads
 * the bundles and hands them to the constructor, which has Enter check and index each one before
 * it looks at dependencies. A list that breaks a rule throws, so one that exists has unique names
 * and no dependency that is missing from it. Both lookups go through Find, which turns a stored
 * place into a pointer.
 */
#include "runtime/assets/bundles/version_list.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <limits>

#include "runtime/assets/archive.h"
#include "runtime/core/error.h"
#include "runtime/core/json.h"

namespace Runtime {
namespace {

constexpr int kFormat = 1;

// A bundle's name becomes part of a path and of a URL as it stands.
bool IsBundleName(std::string_view name) {
  // Neither a dot nor a backslash is allowed, nor anything that a URL would need escaped.
  constexpr std::string_view kAllowed = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_-/";
  return name.find_first_not_of(kAllowed) == name.npos && StaysInsideFolder(name);
}

uint32_t ReadUpTo(const JsonNode& node, int64_t most) {
  // Read as 64 bits so that a negative or too large number is refused here and not wrapped by the
  // cast below.
  const int64_t number = node.Int64();
  if (number < 0 || number > most) node.Fail(fmt::format("expected a number from 0 to {}", most));
  return static_cast<uint32_t>(number);
}

Fingerprint ReadFingerprint(const JsonNode& length, const JsonNode& hashCode) {
  return {ReadUpTo(length, Archive::kLargestFile), ReadUpTo(hashCode, std::numeric_limits<uint32_t>::max())};
}

std::vector<std::string> ReadNames(const JsonNode& node) {
  std::vector<std::string> names;
  for (const JsonNode& element : node.Elements()) names.push_back(element.Text());
  return names;
}

BundleInfo ReadBundle(const JsonNode& node) {
  return {.name = node["name"].Text(),
          .loadType = ReadLoadType(node["loadType"]),
          .plain = ReadFingerprint(node["length"], node["hashCode"]),
          .compressed = ReadFingerprint(node["compressedLength"], node["compressedHashCode"]),
          .assets = ReadNames(node["assets"]),
          .dependencies = ReadNames(node["dependencies"])};
}

// The keys must stay the same as those in ReadBundle, or Parse could not read what Write made.
Json WriteBundle(const BundleInfo& bundle) {
  return {{"name", bundle.name},
          {"loadType", NameOf(bundle.loadType)},
          {"length", bundle.plain.length},
          {"hashCode", bundle.plain.hashCode},
          {"compressedLength", bundle.compressed.length},
          {"compressedHashCode", bundle.compressed.hashCode},
          {"assets", bundle.assets},
          {"dependencies", bundle.dependencies}};
}

}  // namespace

// The hash is padded to eight digits: 0x1A2B gives VersionList.00001a2b.gz.
std::string VersionList::FileNameOnServer(uint32_t hashCode) { return fmt::format("VersionList.{:08x}.gz", hashCode); }

VersionList::VersionList(int version, std::vector<BundleInfo> bundles)
    : m_Version(version), m_Bundles(std::move(bundles)) {
  // All names are entered before any dependency is looked up, since a bundle may need one that
  // comes later in the list.
  for (size_t place = 0; place < m_Bundles.size(); ++place) Enter(place);
  for (const BundleInfo& bundle : m_Bundles) {
    for (const std::string& dependency : bundle.dependencies) {
      if (!FindBundle(dependency)) throw Error("Bundle '{}' needs '{}', which is not listed.", bundle.name, dependency);
    }
  }
}

void VersionList::Enter(size_t place) {
  const BundleInfo& bundle = m_Bundles[place];
  if (!IsBundleName(bundle.name)) throw Error("'{}' cannot be the name of a bundle.", bundle.name);
  // emplace changes nothing when the key is there already, and its false is how a duplicate shows.
  if (!m_ByName.emplace(bundle.name, place).second) throw Error("Bundle '{}' is listed twice.", bundle.name);
  // BundleSet hands out a binary bundle's bytes as its one asset, with no names inside to choose
  // by.
  if (IsBinary(bundle.loadType) && bundle.assets.size() != 1)
    throw Error("Bundle '{}' is binary, and so must hold one file, not {}.", bundle.name, bundle.assets.size());
  for (const std::string& asset : bundle.assets) {
    if (!StaysInsideFolder(asset) || !IsValidUtf8(asset)) throw Error("'{}' cannot be the name of an asset.", asset);
    // The index spans all bundles, so an asset may not lie in two of them either.
    if (!m_ByAsset.emplace(asset, place).second) throw Error("Asset '{}' is listed twice.", asset);
  }
}

VersionList VersionList::Parse(std::string_view text) {
  const JsonNode root = JsonNode::Parse(text, std::string(kFileName));
  // Checked before the bundles are read, so that another format is reported as such and not as
  // some odd field.
  if (root["format"].Int() != kFormat) root["format"].Fail(fmt::format("only format {} is known", kFormat));
  std::vector<BundleInfo> bundles;
  for (const JsonNode& bundle : root["bundles"].Elements()) bundles.push_back(ReadBundle(bundle));
  return {root["version"].Int(), std::move(bundles)};
}

std::string VersionList::Write() const {
  Json bundles = Json::array();
  for (const BundleInfo& bundle : m_Bundles) bundles.push_back(WriteBundle(bundle));
  return WriteJson({{"format", kFormat}, {"version", m_Version}, {"bundles", std::move(bundles)}});
}

std::vector<std::string> VersionList::AssetsStartingWith(std::string_view prefix) const {
  std::vector<std::string> assets;
  // In a sorted map the names that share a prefix lie side by side, so the walk starts at the
  // first and stops at the first that differs. An empty prefix gives every asset.
  for (auto at = m_ByAsset.lower_bound(prefix); at != m_ByAsset.end() && at->first.starts_with(prefix); ++at)
    assets.push_back(at->first);
  return assets;
}

const BundleInfo* VersionList::Find(const Index& index, std::string_view key) const {
  const auto found = index.find(key);
  // The indexes hold places and not pointers, so they stay right when the list is copied or moved.
  return found == index.end() ? nullptr : &m_Bundles[found->second];
}

}  // namespace Runtime
