/*
 * Serves the shipped assets from a store of its own, separate from those that refer to it. Load
 * turns a path into candidate files, acquires them in turn and returns the first fitting object.
 * It gives no count back, so whatever was acquired stays until the store is replaced.
 */
#include "runtime/assets/builtin_resources.h"

#include <optional>

#include "runtime/assets/asset_store.h"
#include "runtime/core/scoped.h"
#include "runtime/reflect/reflect.h"
#include "runtime/scene/application.h"

namespace Runtime::BuiltinResources {
namespace {

// Of the package that is open: an application that follows another in the process reads its own.
AssetStore& Store() {
  struct Shipped {
    std::optional<AssetStore> store;
  };
  auto& store = Immortal<Shipped>().store;
  // Replacing the store destroys the old one, and with it the assets it had loaded.
  if (auto files = Application::ShippedFiles(); !store || store->Files() != files) store.emplace(std::move(files));
  return *store;
}

std::vector<std::string> FilesNamed(const std::string& path) {
  if (Contains(path)) return {path};
  auto files = Store().Files()->List(path + ".");
  // For "ui/icon" this keeps "ui/icon.png" but drops "ui/icon.png.meta" and "ui/icon.d/a.png".
  std::erase_if(files, [&](const std::string& file) { return file.find_first_of("./", path.size() + 1) != file.npos; });
  return files;
}

}  // namespace

bool Contains(std::string_view path) { return Store().Files()->Contains(path); }

Handle<Object> Load(std::string_view path, const Type& wanted) {
  const size_t mark = path.find('#');
  const std::string_view name = mark == path.npos ? "" : path.substr(mark + 1);
  for (const std::string& file : FilesNamed(std::string(path.substr(0, mark)))) {
    if (const auto found = AssetStore::Pick(Store().Acquire(file), wanted, name)) return found;
  }
  return nullptr;
}

REFLECT_STATICS("Runtime.BuiltinResources", type) {
  type.Static(
      "Load", [](std::string_view path, const Type& wanted) { return Load(path, wanted); }, Defaults("Runtime.Object"));
}

}  // namespace Runtime::BuiltinResources
