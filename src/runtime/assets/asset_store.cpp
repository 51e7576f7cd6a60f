/*
 * Loads assets along with what they depend on, and keeps a count for each. Decode can run ahead on
 * another thread, as it touches no store; Acquire then takes its result to Load, which finishes
 * the asset. Finishing calls back into Resolver, which calls Load for each dependency, so loading
 * is recursive. An entry is stored only once its asset is finished, and UnloadUnused later removes
 * those whose count is zero.
 */
#include "runtime/assets/asset_store.h"

#include <algorithm>

#include "runtime/assets/builtin_resources.h"
#include "runtime/core/error.h"
#include "runtime/core/scoped.h"
#include "runtime/reflect/type.h"

namespace Runtime {
namespace {

// Bounds the recursion of Load: with 32 assets in the midst of loading, one more below them is
// refused.
constexpr size_t kLongestChain = 32;

std::string FileOf(std::string_view path) { return std::string(path.substr(0, path.find('#'))); }

DecodedAsset DecodeFile(const Archive& files, const std::string& path) {
  auto bytes = files.Read(path);
  if (!bytes) throw Error("The asset '{}' does not exist.", path);
  AssetFile file{path, std::move(*bytes)};
  if (const auto sidecar = files.Read(path + ".meta")) file.sidecar = JsonNode::Parse(*sidecar, path + ".meta");
  return AssetKind::Decode(std::move(file));
}

}  // namespace

// Loads the dependencies of one asset, and gives their counts back unless they are taken from it.
class AssetStore::Resolver final : public AssetResolver {
 public:
  Resolver(AssetStore& store, Decoded& decoded) : m_Store(store), m_Decoded(decoded) {}
  ~Resolver() override {
    // Still holds paths only if finishing threw midway, as TakeHeld empties the list on success.
    for (const std::string& path : m_Held) m_Store.Release(path);
  }

  Handle<Object> Resolve(std::string_view path, const Type& wanted) override {
    const std::string file = FileOf(path);
    Handle<Object> found;
    // The store's own files come before built-in ones of the same path. A file found in neither
    // goes to Load, which reports it missing.
    if (!m_Store.IsLoaded(file) && !m_Store.m_Files->Contains(file) && BuiltinResources::Contains(file)) {
      found = BuiltinResources::Load(path, wanted);
    } else {
      const Objects& objects = m_Store.Load(file, m_Decoded);
      // Noted after Load, since a Load that throws has taken no count, and before Pick, so that a
      // wrong type still gives the count back. A file resolved twice is held twice.
      m_Held.push_back(file);
      // For "a.json#Icon" this passes "Icon". For plain "a.json" the min keeps the start at 6, the
      // end of the path, and the empty name matches any.
      found = Pick(objects, wanted, path.substr(std::min(path.size(), file.size() + 1)));
    }
    if (!found) throw Error("The asset '{}' is no {}.", path, wanted.ShortName());
    return found;
  }

  std::vector<std::string> TakeHeld() { return std::exchange(m_Held, {}); }

 private:
  AssetStore& m_Store;
  Decoded& m_Decoded;
  std::vector<std::string> m_Held;
};

AssetStore::~AssetStore() {
  for (const auto& [path, entry] : m_Entries) std::ranges::for_each(entry.objects, Destroy);
}

std::set<std::string> AssetStore::LoadedPaths() const {
  std::set<std::string> paths;
  // Both containers sort alike, so the end is the right hint for each insertion.
  for (const auto& [path, entry] : m_Entries) paths.insert(paths.end(), path);
  return paths;
}

AssetStore::Decoded AssetStore::Decode(const Archive& files, const std::string& path,
                                       const std::set<std::string>& loaded) {
  Decoded decoded;
  // A missing file is left for Acquire to report, which knows where it was asked for.
  for (std::vector<std::string> wanted{path}; !wanted.empty();) {
    const std::string file = FileOf(wanted.back());
    wanted.pop_back();
    // Skipping what is already decoded also ends the walk when files refer to each other in a
    // circle; Load is what reports the circle.
    if (loaded.contains(file) || decoded.contains(file) || !files.Contains(file)) continue;
    const auto& dependencies = decoded.emplace(file, DecodeFile(files, file)).first->second.dependencies;
    wanted.insert(wanted.end(), dependencies.begin(), dependencies.end());
  }
  return decoded;
}

AssetStore::Objects AssetStore::Acquire(const std::string& path, Decoded decoded) { return Load(path, decoded); }

const AssetStore::Objects& AssetStore::Load(const std::string& path, Decoded& decoded) {
  if (!IsLoaded(path)) {
    if (m_Loading.size() >= kLongestChain) throw Error("The asset '{}' lies behind too many others.", path);
    if (!m_Loading.insert(path).second) throw Error("The asset '{}' depends on itself.", path);
    // Set up only after the insert succeeded, so a circular request does not erase the mark of the
    // load it interrupts. It runs on a throw too, which lets the asset be tried again.
    const ScopeExit done([&] { m_Loading.erase(path); });

    // Taken out of the map before finishing, while the rest stays there for the nested loads of
    // dependencies.
    auto ready = decoded.extract(path);
    const DecodedAsset asset = ready ? std::move(ready.mapped()) : DecodeFile(*m_Files, path);
    Resolver resolver(*this, decoded);
    const Objects objects = asset.finish(resolver);
    for (const auto& object : objects) {
      object->SetSurvivesSceneLoad(true);
      // "ui/icon.png" gives "icon".
      if (object->Name().empty()) object->SetName(Path(path).stem().string());
    }
    // The new entry starts at a count of zero and gets the caller's count below, just as one that
    // was already loaded does. The counts on dependencies pass from the resolver to the entry.
    m_Entries[path] = {objects, resolver.TakeHeld()};
  }
  Entry& entry = m_Entries.at(path);
  ++entry.count;
  return entry.objects;
}

void AssetStore::Release(std::string_view path) {
  const auto entry = m_Entries.find(path);
  if (entry != m_Entries.end() && entry->second.count > 0) --entry->second.count;
}

std::string AssetStore::PathOf(Handle<Object> object) const {
  for (const auto& [path, entry] : m_Entries) {
    if (std::ranges::find(entry.objects, object) != entry.objects.end()) return path;
  }
  return {};
}

void AssetStore::UnloadUnused() {
  // Unloading one may leave its dependencies unused.
  const auto unload = [this](const auto& item) {
    const Entry& entry = item.second;
    if (entry.count > 0) return false;
    // This changes only counts, not the map, so it is allowed during erase_if. If "b.json" uses
    // "a.png", the first pass keeps "a.png" and drops "b.json", the second drops "a.png", and the
    // third finds nothing and ends the loop.
    for (const std::string& dependency : entry.dependencies) Release(dependency);
    std::ranges::for_each(entry.objects, Destroy);
    return true;
  };
  while (std::erase_if(m_Entries, unload) > 0) continue;
}

Handle<Object> AssetStore::Pick(const Objects& objects, const Type& wanted, std::string_view name) {
  for (const auto& object : objects) {
    const auto part = PartOf(object, wanted);
    if (part && (name.empty() || part->Name() == name)) return part;
  }
  return nullptr;
}

}  // namespace Runtime
