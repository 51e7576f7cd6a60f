#pragma once

#include <map>
#include <string>

#include "runtime/assets/asset_store.h"
#include "runtime/reflect/type.h"

namespace Framework {

// One whole bundle, whose assets are loaded on the spot and go with it. It is made by ResourceComponent::LoadResource
// and lasts until it is destroyed or the scene ends.
class AssetBundle final : public Runtime::Object {
 public:
  explicit AssetBundle(std::shared_ptr<Runtime::Archive> files);

  // A name is an asset's full path or just its file name; of two such files, the first by path.
  bool Contains(std::string_view name) const { return m_Paths.contains(name); }
  // The full path of the asset of that name; empty when there is none.
  std::string PathOf(std::string_view name) const {
    const auto found = m_Paths.find(name);
    return found == m_Paths.end() ? std::string() : found->second;
  }
  // False when there is none of that name and type. Throws when the file is damaged.
  Runtime::Handle<Runtime::Object> LoadAsset(std::string_view name, const Runtime::Type& type);
  template <class T>
  Runtime::Handle<T> LoadAsset(std::string_view name) {
    return LoadAsset(name, Runtime::TypeOf<T>()).template As<T>();
  }

 private:
  Runtime::AssetStore m_Store;
  std::map<std::string, std::string, std::less<>> m_Paths;
};

}  // namespace Framework
