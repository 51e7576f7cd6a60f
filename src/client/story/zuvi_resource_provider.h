#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "client/story/custom_resource_provider.h"
#include "runtime/reflect/value.h"

namespace GamePlay {

// Serves the story engine from the game's bundles. The path map (docs/formats/story-path-map.md), loaded on the
// first request, gives the asset name of each engine path; a path it lacks is tried as an asset name itself.
class ZuviResourceProvider final : public CustomResourceProvider {
 public:
  static constexpr char kPathMapAsset[] = "Assets/Main/Fablet/CollectResources/CollectFabletPath.json";
  // The managed texts that the engine keeps for its whole life.
  static const std::vector<std::string>& EngineHeldManagedTextDocs();

  bool SupportsType(const Type&) const override { return true; }
  Runtime::Task<std::optional<Resource>> LoadResource(std::string path, const Type& type) override;
  Runtime::Task<std::vector<std::string>> LocateResources(std::string folder, const Type& type) override;
  Runtime::Task<std::vector<Folder>> LocateFolders(std::string folder) override;
  Runtime::Task<bool> ResourceExists(std::string path, const Type& type) override;

  using Locations = std::map<std::string, std::string, std::less<>>;
  // The path map's text: its members, and their names in the order of the file. Throws an Error when it is not an
  // object of texts.
  static std::pair<Locations, std::vector<std::string>> ParseLocations(std::string_view text);
  // The path map's key for an engine path: the path itself when it is one, or else the longest key that ends with
  // the path's file name and starts with its folder. The path unchanged when there is none.
  std::string ResolveResourcePath(const std::string& path) const;
  static std::string ResolveResourcePath(const std::string& path, const Locations& locations,
                                         const std::vector<std::string>& order);
  // At the end of a story: everything but what the engine's UIs go on using.
  void UnloadStoryRuntimeResources();
  bool ShouldRetainForLiveFabletUI(const std::string& path) const;
  const Locations& GetLocations() const { return m_Locations; }
  Runtime::Task<> LoadAllLocations();

 protected:
  LoadRunner CreateLoadResourceRunner(const std::string& path, const Type& type) override;
  ResourcesRunner CreateLocateResourcesRunner(const std::string& folder, const Type& type) override;
  FoldersRunner CreateLocateFoldersRunner(const std::string& folder) override;
  void DisposeResource(const Resource& resource) override;

 private:
  REFLECTED(ZuviResourceProvider);

  static Runtime::Task<> LoadLocations(Runtime::Handle<ZuviResourceProvider> self);
  static Runtime::Task<std::optional<Resource>> LoadMapped(Runtime::Handle<ZuviResourceProvider> self, std::string path,
                                                           const Type* type);
  void ReadLocations(std::string_view text);
  bool IsEngineHeldManagedTextPath(const std::string& path) const;

  Locations m_Locations;
  std::optional<Runtime::Task<>::Source> m_CompletionSource;
};

// Loads one asset of the path map through the resource component.
class ZuviResourceLoader final : public Fablet::LoadResourceRunner {
 public:
  ZuviResourceLoader(std::string path, const Runtime::Type& type, std::string key, std::string assetName,
                     Runtime::Handle<ZuviResourceProvider> provider);
  void Run() override;

 private:
  void OnLoaded(const Runtime::Value& asset);
  void OnFailed(const std::string& message);
  void Finish(Fablet::Resource resource);

  std::string m_Key;
  std::string m_AssetName;
  Runtime::Handle<ZuviResourceProvider> m_Provider;
};

// The path map's keys that lie directly in a folder.
class ZuviResourceLocator final : public Fablet::LocateResourcesRunner {
 public:
  ZuviResourceLocator(std::string folder, const Runtime::Type& type, std::vector<std::string> keys)
      : ResourceRunner(std::move(folder), type), m_Keys(std::move(keys)) {}
  void Run() override;

 private:
  std::vector<std::string> m_Keys;
};

// The folders that lie directly in a folder, by the path map's keys.
class ZuviFolderLocator final : public Fablet::LocateFoldersRunner {
 public:
  ZuviFolderLocator(std::string folder, std::vector<std::string> keys);
  void Run() override;

 private:
  std::vector<std::string> m_Keys;
};

}  // namespace GamePlay
