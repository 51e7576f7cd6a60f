#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "runtime/assets/archive.h"
#include "runtime/assets/asset_kind.h"

namespace Runtime {

// The loaded assets of one archive, each loaded once and counted. The store owns their objects, which survive scene
// loads, and an asset holds a count on each of its dependencies. A dependency that the archive lacks is looked for
// among the built-in resources. Main thread only, but for Decode.
class AssetStore {
 public:
  using Objects = std::vector<Handle<Object>>;
  using Decoded = std::map<std::string, DecodedAsset, std::less<>>;

  explicit AssetStore(std::shared_ptr<Archive> files) : m_Files(std::move(files)) {}
  AssetStore(const AssetStore&) = delete;
  // The assets go at the end of the frame.
  ~AssetStore();

  const std::shared_ptr<Archive>& Files() const { return m_Files; }
  bool IsLoaded(std::string_view path) const { return m_Entries.contains(path); }
  std::set<std::string> LoadedPaths() const;

  // From any thread: decodes a file and all that it depends on, except what is `loaded`. Throws on a damaged file.
  static Decoded Decode(const Archive& files, const std::string& path, const std::set<std::string>& loaded);

  // Takes a count on the file and answers its objects, the main one first. What is neither loaded nor among `decoded`
  // is read on the spot. Throws when it or a dependency is missing or damaged.
  Objects Acquire(const std::string& path, Decoded decoded = {});
  // Gives a count back. An asset without any stays until UnloadUnused.
  void Release(std::string_view path);
  // The file that an object came from; empty when it is not of this store.
  std::string PathOf(Handle<Object> object) const;
  void UnloadUnused();

  // The first of `objects` that is a `wanted` (or has one as a component) and, if one is given, has that name.
  static Handle<Object> Pick(const Objects& objects, const Type& wanted, std::string_view name = {});

 private:
  struct Entry {
    Objects objects;
    std::vector<std::string> dependencies;
    int count = 0;
  };
  class Resolver;

  const Objects& Load(const std::string& path, Decoded& decoded);

  std::shared_ptr<Archive> m_Files;
  std::map<std::string, Entry, std::less<>> m_Entries;
  std::set<std::string> m_Loading;
};

}  // namespace Runtime
