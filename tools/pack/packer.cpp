#include "tools/pack/packer.h"

#include <nlohmann/json.hpp>

#include <set>

#include "runtime/assets/archive.h"
#include "runtime/core/compression.h"
#include "runtime/core/error.h"
#include "runtime/render/shader.h"
#include "tools/pack/bundle_plan.h"
#include "tools/pack/stream_cipher_encryption_helper.h"
#include "tools/pack/zip_writer.h"

using namespace Runtime;

namespace Pack {
namespace {

constexpr std::string_view kAssetFolder = "Assets/";
constexpr std::string_view kScriptEnding = ".lua.txt";
constexpr std::string_view kMaterialEnding = ".mat";
constexpr std::string_view kBuiltinShaders = "Builtin/Shaders/";

struct PackedBundle {
  BundleInfo info;
  Bytes stored;
  Bytes compressed;
};

Bytes Require(const Archive& content, std::string_view name) {
  auto bytes = content.Read(name);
  if (!bytes) throw Error("The content folder has no {}.", name);
  return std::move(*bytes);
}

// Hidden files belong to editors and version control.
Files ReadVisible(const Archive& content, std::string_view folder) {
  Files files;
  for (const std::string& name : content.List(folder)) {
    if (!Contains(name, "/.")) files[name] = Require(content, name);
  }
  return files;
}

void CollectReferences(const Json& node, std::set<std::string>& paths) {
  if (!node.is_structured()) return;
  for (const char* key : {"asset", "template"}) {
    const auto reference = node.find(key);
    if (reference == node.end() || !reference->is_string()) continue;
    const auto& path = reference->get_ref<const std::string&>();
    if (path.starts_with(kAssetFolder)) paths.insert(path.substr(0, path.find('#')));
  }
  for (const Json& child : node) CollectReferences(child, paths);
}

// Every kind of asset that refers to others is JSON, and does so with an "asset" or a "template" member.
std::set<std::string> ReferencesOf(const std::string& asset, std::string_view content) {
  std::set<std::string> paths;
  if (Contains(content, kAssetFolder) && Json::accept(content)) CollectReferences(ParseJson(content, asset), paths);
  return paths;
}

std::vector<std::string> DependenciesOf(const std::string& bundle, const Files& files, const BundlePlan& plan,
                                        const Archive& content) {
  std::set<std::string> bundles;
  for (const auto& [asset, bytes] : files) {
    for (const std::string& path : ReferencesOf(asset, bytes)) {
      if (!content.Contains(path)) throw Error("'{}' refers to '{}', which does not exist.", asset, path);
      bundles.insert(plan.RuleFor(path).name);
    }
  }
  bundles.erase(bundle);
  return {bundles.begin(), bundles.end()};
}

// In a bundle `require` finds a script by its file name alone, so a second of that name could never be loaded.
void CheckScriptNames(const Files& files) {
  std::map<Path, std::string> scripts;
  for (const auto& [asset, bytes] : files) {
    if (!asset.ends_with(kScriptEnding)) continue;
    const auto [first, isNew] = scripts.emplace(Path(asset).filename(), asset);
    if (!isNew) throw Error("The scripts '{}' and '{}' have the same file name.", first->second, asset);
  }
}

// A material may name its shader, as Shader.Find does, rather than refer to its asset. The name must then be one that
// the application carries: a shader compiled in, or Builtin/Shaders/NAME.shader of the package, which no bundle holds.
void CheckShaderNames(const Files& files, const Archive& content) {
  for (const auto& [asset, bytes] : files) {
    if (!asset.ends_with(kMaterialEnding) || !Json::accept(bytes)) continue;
    const Json material = ParseJson(bytes, asset);
    if (!material.is_object() || !material.contains("shader") || !material["shader"].is_string()) continue;
    const auto& name = material["shader"].get_ref<const std::string&>();
    if (Shader::IsCompiledIn(name) || content.Contains(fmt::format("{}{}.shader", kBuiltinShaders, name))) continue;
    throw Error("'{}' names the shader '{}', which is neither compiled in nor in {}.", asset, name, kBuiltinShaders);
  }
}

Bytes Encrypt(const BundlePlan& plan, const BundleInfo& info, Bytes plain) {
  if (plan.streamCipher && IsEncrypted(info.loadType)) {
    const Bytes key = KeyToBytes(info.plain.hashCode);
    return StreamCipherEncryptionHelper::Encrypt(std::move(plain), key, IsQuick(info.loadType));
  }
  info.ApplyCipher(ApplyRepeatedKey, plain);
  return plain;
}

PackedBundle PackBundle(const BundlePlan::Rule& rule, const Files& files, const BundlePlan& plan,
                        const Archive& content) {
  CheckScriptNames(files);
  CheckShaderNames(files, content);
  BundleInfo info{.name = rule.name, .loadType = rule.loadType};
  for (const auto& [asset, bytes] : files) info.assets.push_back(asset);
  info.dependencies = DependenciesOf(rule.name, files, plan, content);

  // Stored bundles are compressed as a whole on their way and read at no cost afterwards. Encrypted bytes do not
  // compress, so those are deflated before the cipher.
  const bool opaque = IsEncrypted(rule.loadType) && !IsQuick(rule.loadType);
  Bytes plain =
      IsBinary(rule.loadType) ? files.begin()->second : WriteZip(files, opaque ? ZipMethod::Deflate : ZipMethod::Store);
  if (plain.size() > Archive::kLargestFile) throw Error("Bundle '{}' is too large.", rule.name);
  info.plain = Fingerprint::Of(plain);

  Bytes stored = Encrypt(plan, info, std::move(plain));
  Bytes compressed = Gzip(stored);
  info.compressed = Fingerprint::Of(compressed);
  return {std::move(info), std::move(stored), std::move(compressed)};
}

std::vector<PackedBundle> PackBundles(const Archive& content) {
  const BundlePlan plan = BundlePlan::Read(JsonNode::Parse(Require(content, "bundles.json"), "bundles.json"));
  std::map<std::string, Files> filesByBundle;
  for (auto& [asset, bytes] : ReadVisible(content, kAssetFolder))
    filesByBundle[plan.RuleFor(asset).name][asset] = std::move(bytes);

  std::vector<PackedBundle> bundles;
  for (const BundlePlan::Rule& rule : plan.rules) {
    if (const auto files = filesByBundle.extract(rule.name))
      bundles.push_back(PackBundle(rule, files.mapped(), plan, content));
  }
  return bundles;
}

VersionList ListOf(const std::vector<PackedBundle>& bundles, std::optional<int> version) {
  std::vector<BundleInfo> infos;
  for (const PackedBundle& bundle : bundles) infos.push_back(bundle.info);
  if (!version) version = static_cast<int>(Crc32(VersionList(0, infos).Write()) >> 1);
  return {*version, std::move(infos)};
}

Bytes MakePackage(const Options& options, const Archive& content, const std::vector<PackedBundle>& bundles,
                  const Bytes& list) {
  constexpr std::string_view kBuiltin = "Builtin/";
  const std::string bundleFolder = fmt::format("assets/{}", VersionList::kShippedFolder);

  Files files{{"app.json", Require(content, "app.json")}};
  JsonNode::Parse(files["app.json"], "app.json");
  for (auto& [name, bytes] : ReadVisible(content, kBuiltin)) {
    const std::string shipped = "assets/" + name.substr(kBuiltin.size());
    if (shipped.starts_with(bundleFolder)) throw Error("'{}' lies where the package keeps its bundles.", name);
    files[shipped] = std::move(bytes);
  }
  if (options.shipBundles) {
    files[bundleFolder + std::string(VersionList::kFileName)] = list;
    for (const PackedBundle& bundle : bundles) files[bundleFolder + bundle.info.FileName()] = bundle.stored;
  }
  return WriteZip(files, ZipMethod::Deflate);
}

void WriteIfChanged(const Path& path, std::string_view content) {
  if (ReadFileIfPresent(path) != content) ReplaceFile(path, content);
}

// The story engine's paths of the story's files (docs/formats/story-path-map.md), into the content folder, where
// editor mode reads it as well.
constexpr std::string_view kStoryFolder = "Assets/Main/Fablet/";
constexpr std::string_view kStoryPathMap = "Assets/Main/Fablet/CollectResources/CollectFabletPath.json";

void WriteStoryPathMap(const Path& folder) {
  const auto content = Archive::OpenFolder(folder);
  const std::vector<std::string> names = content->List(kStoryFolder);
  if (names.empty()) return;
  Json map = Json::object();
  for (const std::string& name : std::set(names.begin(), names.end())) {
    const std::string_view inside = std::string_view(name).substr(kStoryFolder.size());
    const bool skipped = Contains(name, "/.") || name.ends_with(".meta") || inside == "Settings.json" ||
                         inside.starts_with("CollectResources/") || inside.starts_with("TimeLine/");
    if (skipped) continue;
    const size_t dot = inside.rfind('.');
    const size_t slash = inside.rfind('/');
    const bool hasEnding = dot != inside.npos && (slash == inside.npos || dot > slash);
    map[std::string(hasEnding ? inside.substr(0, dot) : inside)] = name;
  }
  std::filesystem::create_directories((folder / kStoryPathMap).parent_path());
  WriteIfChanged(folder / kStoryPathMap, WriteJson(map, 2) + '\n');
}

}  // namespace

std::string Result::VersionInfo() const {
  // The version check speaks of signed 32-bit numbers.
  return WriteJson({{"versionCode", list.Version()},
                    {"versionListLength", plainList.length},
                    {"versionListHashCode", static_cast<int32_t>(plainList.hashCode)},
                    {"versionListCompressedLength", compressedList.length},
                    {"versionListCompressedHashCode", static_cast<int32_t>(compressedList.hashCode)}},
                   2) +
         '\n';
}

Result PackContent(const Options& options) {
  WriteStoryPathMap(options.content);
  const auto content = Archive::OpenFolder(options.content);
  const std::vector<PackedBundle> bundles = PackBundles(*content);
  Result result{ListOf(bundles, options.version)};
  const Bytes list = result.list.Write();
  const Bytes compressedList = Gzip(list);
  result.plainList = Fingerprint::Of(list);
  result.compressedList = Fingerprint::Of(compressedList);

  if (!options.package.empty()) WriteIfChanged(options.package, MakePackage(options, *content, bundles, list));
  if (!options.server.empty()) {
    // Older files stay, for clients that are in the middle of an update; the version is announced last.
    for (const PackedBundle& bundle : bundles)
      WriteIfChanged(options.server / bundle.info.FileName(), bundle.compressed);
    WriteIfChanged(options.server / VersionList::FileNameOnServer(result.plainList.hashCode), compressedList);
    WriteIfChanged(options.server / "version.json", result.VersionInfo());
  }
  return result;
}

}  // namespace Pack
