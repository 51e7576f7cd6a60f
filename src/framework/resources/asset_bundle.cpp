/*
 * Indexes the files of one archive under two keys, full path and bare file name, and loads assets
 * from its own store through that index.
 */
#include "framework/resources/asset_bundle.h"

#include "runtime/reflect/reflect.h"

namespace Framework {

using namespace Runtime;

AssetBundle::AssetBundle(std::shared_ptr<Archive> files) : m_Store(std::move(files)) {
  for (const std::string& path : m_Store.Files()->List("")) {
    m_Paths.emplace(path, path);
    // Emplace keeps an existing key: after "a/x.png", the file "b/x.png" adds its path but leaves
    // "x.png" as it was.
    m_Paths.emplace(Path(path).filename().string(), path);
  }
}

Handle<Object> AssetBundle::LoadAsset(std::string_view name, const Type& type) {
  const auto found = m_Paths.find(name);
  return found == m_Paths.end() ? nullptr : AssetStore::Pick(m_Store.Acquire(found->second), type);
}

REFLECT(AssetBundle, type) {
  type.Method("Contains", &AssetBundle::Contains);
  type.Method("LoadAsset", [](AssetBundle& self, std::string_view name) { return self.LoadAsset<Object>(name); });
}

}  // namespace Framework
