/*
 * Puts the story's resource interface on top of runners that a subclass makes. Public calls read
 * and change the maps of kept results and of running work, while the virtual functions declared
 * here create runners and dispose of resources. Progress is a stored number recomputed from the
 * running work, and IsLoading is read from it.
 */
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "framework/fablet/resource_runners.h"
#include "framework/fablet/resources.h"

namespace GamePlay {

// What every resource provider of the story keeps: the loaded resources, the loads and looks in flight (one per path,
// and per path and type), the load progress and its messages. A subclass says which types it serves and makes the
// runners that do the work.
class CustomResourceProvider : public Fablet::ResourceProvider {
 public:
  using Resource = Fablet::Resource;
  using Folder = Fablet::Folder;
  using Type = Runtime::Type;

  // Lookups count as well as loads, so this can be true with no resource loading.
  bool IsLoading() const override { return m_LoadProgress < 1; }
  float LoadProgress() const override { return m_LoadProgress; }
  std::vector<Resource> LoadedResources() const override;
  std::optional<Resource> GetLoadedResourceOrNull(const std::string& path, const Type& type) const override;
  Runtime::Task<std::optional<Resource>> LoadResource(std::string path, const Type& type) override;
  Runtime::Task<std::vector<Resource>> LoadResources(std::string folder, const Type& type) override;
  void UnloadResourceBlocking(const std::string& path) override;
  void UnloadResourcesBlocking() override;
  // Goes by presence alone: neither the type nor the validity of the kept resource is looked at.
  bool ResourceLoaded(const std::string& path) const override { return m_LoadedResources.contains(path); }
  bool ResourceLoading(const std::string& path) const override { return m_LoadRunners.contains(path); }
  bool ResourceLocating(const std::string& path) const;
  Runtime::Task<bool> ResourceExists(std::string path, const Type& type) override;
  Runtime::Task<std::vector<std::string>> LocateResources(std::string folder, const Type& type) override;
  Runtime::Task<std::vector<Folder>> LocateFolders(std::string folder) override;
  // Loaded with exactly that type.
  bool ResourceLoaded(const std::string& path, const Type& type) const;
  void CancelResourceLoading(const std::string& path);
  void CancelResourceLocating(const std::string& path, const Type& type);
  void LogMessage(const std::string& message) const { OnMessage.RaiseGuarded(message); }

 protected:
  using LoadRunner = std::shared_ptr<Fablet::LoadResourceRunner>;
  using ResourcesRunner = std::shared_ptr<Fablet::LocateResourcesRunner>;
  using FoldersRunner = std::shared_ptr<Fablet::LocateFoldersRunner>;

  // The result of each factory is used without a null test. The provider records the runner and
  // then calls Run itself, so it should be handed over unstarted.
  virtual LoadRunner CreateLoadResourceRunner(const std::string& path, const Type& type) = 0;
  virtual ResourcesRunner CreateLocateResourcesRunner(const std::string& folder, const Type& type) = 0;
  virtual FoldersRunner CreateLocateFoldersRunner(const std::string& folder) = 0;
  // Called once the resource has left the map, and only if no other kept path holds the same
  // object or script.
  virtual void DisposeResource(const Resource& resource) = 0;

  // The paths of the locations, in the file's order, once they are known.
  std::vector<std::string> LocationsCache;

 private:
  using LocateRunner = std::variant<ResourcesRunner, FoldersRunner>;
  using LocateKey = std::pair<std::string, const Type*>;

  // Static and given a handle, because a member coroutine would keep a bare `this` across its
  // waits, with no way to tell that the provider has gone.
  static Runtime::Task<std::optional<Resource>> Load(Runtime::Handle<CustomResourceProvider> self, std::string path,
                                                     const Type* type);
  static Runtime::Task<std::vector<std::string>> Locate(Runtime::Handle<CustomResourceProvider> self,
                                                        std::string folder, const Type* type);
  static Runtime::Task<std::vector<Folder>> LocateFoldersIn(Runtime::Handle<CustomResourceProvider> self,
                                                            std::string folder);
  Resource HandleResourceLoaded(const Resource& resource, const LoadRunner& runner);
  void RemoveLocateRunner(const LocateKey& key);
  void UpdateLoadProgress();

  // Starts at 1, the idle value, so IsLoading is false before the first request.
  float m_LoadProgress = 1;
  // Keyed by the path that the resource itself carries.
  std::map<std::string, Resource, std::less<>> m_LoadedResources;
  // Written by LocateFoldersIn when a lookup ends.
  std::map<std::string, std::vector<Folder>, std::less<>> m_LocatedFolders;
  // An entry lives from just before Run until the load ends or is cancelled.
  std::map<std::string, LoadRunner, std::less<>> m_LoadRunners;
  // Folder lookups are entered under the type of Folder, which lets them share this map with a
  // resource lookup of the same path.
  std::map<LocateKey, LocateRunner> m_LocateRunners;
};

}  // namespace GamePlay
