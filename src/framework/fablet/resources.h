#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/fablet/engine.h"
#include "runtime/core/event.h"
#include "runtime/core/object.h"
#include "runtime/reflect/type.h"

namespace Fablet {

class Script;

// A loaded resource: an object of the application, or a script built from text. Valid when it holds either.
struct Resource {
  std::string path;
  Runtime::Handle<Runtime::Object> object;
  std::shared_ptr<Script> script;

  bool IsValid() const { return object || script; }
  // Null for an invalid record.
  const Runtime::Type* ObjectType() const;
  template <class T>
  Runtime::Handle<T> As() const {
    return object.As<T>();
  }
  bool operator==(const Resource& other) const {
    return path == other.path && object == other.object && script == other.script;
  }
};

struct Folder {
  std::string path;
};

// Where the engine gets its resources, by engine path ("Scripts/Prologue", "Text/CharacterNames"). Every awaited
// result completes on the main thread. A provider is made by its reflected type name, so its class needs a descriptor.
class ResourceProvider : public Runtime::Object {
 public:
  Runtime::Event<float> OnLoadProgress;
  Runtime::Event<const std::string&> OnMessage;

  virtual bool IsLoading() const = 0;
  virtual float LoadProgress() const = 0;
  virtual std::vector<Resource> LoadedResources() const = 0;
  virtual bool SupportsType(const Runtime::Type& type) const = 0;
  // None when the type is not served.
  virtual Runtime::Task<std::optional<Resource>> LoadResource(std::string path, const Runtime::Type& type) = 0;
  virtual Runtime::Task<std::vector<Resource>> LoadResources(std::string folder, const Runtime::Type& type) = 0;
  virtual Runtime::Task<std::vector<std::string>> LocateResources(std::string folder, const Runtime::Type& type) = 0;
  virtual Runtime::Task<std::vector<Folder>> LocateFolders(std::string folder) = 0;
  virtual Runtime::Task<bool> ResourceExists(std::string path, const Runtime::Type& type) = 0;
  virtual void UnloadResourceBlocking(const std::string& path) = 0;
  virtual void UnloadResourcesBlocking() = 0;
  virtual bool ResourceLoaded(const std::string& path) const = 0;
  virtual bool ResourceLoading(const std::string& path) const = 0;
  virtual std::optional<Resource> GetLoadedResourceOrNull(const std::string& path, const Runtime::Type& type) const = 0;
};

// The providers that the configuration lists, asked in its order. Loads through here hold their resources until the
// holder lets go, or the story is reset.
class ResourceProviderManager final : public Service {
 public:
  Runtime::Task<> InitializeServiceAsync() override;
  void DestroyService() override;

  bool IsProviderInitialized(std::string_view typeName) const;
  // Null when none of that name was made.
  Runtime::Handle<ResourceProvider> GetProvider(std::string_view typeName) const;
  const std::vector<Runtime::Handle<ResourceProvider>>& Providers() const { return m_Providers; }
  // Adds one that the host made itself, after those of the configuration.
  void AddProvider(Runtime::Handle<ResourceProvider> provider, std::string typeName);

  // From the first provider that has it. Throws an Error when none does.
  Runtime::Task<Resource> LoadAsync(std::string path, const Runtime::Type& type);
  template <class T>
  Runtime::Task<Resource> LoadAsync(std::string path) {
    return LoadAsync(std::move(path), Runtime::TypeOf<T>());
  }
  Runtime::Task<bool> ExistsAsync(std::string path, const Runtime::Type& type);

 private:
  static Runtime::Task<Resource> Load(std::vector<Runtime::Handle<ResourceProvider>> providers, std::string path,
                                      const Runtime::Type* type);

  std::vector<Runtime::Handle<ResourceProvider>> m_Providers;
  std::vector<std::string> m_Names;
};

// Which of a list of resource paths lie directly in a folder ("" is the top), and which folders do.
namespace ResourcePaths {
std::vector<std::string> InFolder(const std::vector<std::string>& paths, std::string_view folder);
std::vector<std::string> FoldersIn(const std::vector<std::string>& paths, std::string_view folder);
}  // namespace ResourcePaths

}  // namespace Fablet
