#pragma once

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>

#include "framework/resources/load_callbacks.h"
#include "runtime/render/sprite.h"

namespace Engine {

// Atlas name to what loading "Assets/Main/SpriteAtlas/" + name + ".png" answered.
using LoadedAtlasAssets = std::unordered_map<std::string, Runtime::Value>;

// Where the atlas component finds the sprites of an atlas by name.
class IAtlasSpriteProvider {
 public:
  virtual ~IAtlasSpriteProvider() = default;

  virtual Runtime::Handle<Runtime::Sprite> GetSprite(const std::string& atlasName, const std::string& spriteName) = 0;
  // Whether the atlas is ready, and an asset to hand on, which may be nothing.
  virtual bool GetAtlas(const std::string& atlasName, Runtime::Value& asset) = 0;
  // Learns an atlas from a preloaded asset.
  virtual void ResolveAtlas(const std::string& atlasName, const Runtime::Value& asset) = 0;
  // The sprite for a finished atlas load, and whether it is to be applied at all.
  virtual std::tuple<Runtime::Handle<Runtime::Sprite>, bool> ResolveSprite(const std::string& atlasKey,
                                                                           const std::string& assetName,
                                                                           const Runtime::Value& asset,
                                                                           const std::string& spriteName) = 0;
  virtual void Load(const std::string& atlasAssetPath, const Framework::LoadAssetCallbacks& callbacks,
                    Runtime::Value userData) = 0;
  virtual void ClearCaches() = 0;
  // The asset of its own cache, if it has one.
  virtual Runtime::Value RemoveAtlasCache(const std::string& atlasName) = 0;
};

// Atlases that are pictures with their sprites: each is loaded whole, and a map from sprite name to sprite is made
// once from its parts. Names compare exactly.
class CustomAtlasSpriteProvider final : public IAtlasSpriteProvider {
 public:
  using SpriteMap = std::unordered_map<std::string, Runtime::Handle<Runtime::Sprite>>;

  explicit CustomAtlasSpriteProvider(std::shared_ptr<LoadedAtlasAssets> loadedAssets)
      : m_LoadedAssets(std::move(loadedAssets)) {}

  Runtime::Handle<Runtime::Sprite> GetSprite(const std::string& atlasName, const std::string& spriteName) override;
  bool GetAtlas(const std::string& atlasName, Runtime::Value& asset) override;
  void ResolveAtlas(const std::string& atlasName, const Runtime::Value& asset) override;
  std::tuple<Runtime::Handle<Runtime::Sprite>, bool> ResolveSprite(const std::string& atlasKey,
                                                                   const std::string& assetName,
                                                                   const Runtime::Value& asset,
                                                                   const std::string& spriteName) override;
  void Load(const std::string& atlasAssetPath, const Framework::LoadAssetCallbacks& callbacks,
            Runtime::Value userData) override;
  // A ".png" whole, with its sprites; anything else as its one asset.
  void Load(const std::string& atlasName, const std::string& atlasPath, const Framework::LoadAssetCallbacks& callbacks,
            Runtime::Value userData);
  bool IsAtlasReady(const std::string& atlasName, bool hasLoadedAssetEntry) const;
  void ClearCaches() override { m_CustomAtlasSprites.clear(); }
  Runtime::Value RemoveAtlasCache(const std::string& atlasName) override;

  // The sprites of an array of objects, the first of a name winning. Empty when there are none.
  static SpriteMap BuildSpriteMap(const Runtime::Value& asset);

 private:
  const SpriteMap* FindOrBuild(const std::string& atlasName, const Runtime::Value& asset);

  std::shared_ptr<LoadedAtlasAssets> m_LoadedAssets;
  std::unordered_map<std::string, SpriteMap> m_CustomAtlasSprites;
};

// Atlases that are ".atlas" assets. The atlas component does not use it.
class BuiltInAtlasSpriteProvider final : public IAtlasSpriteProvider {
 public:
  Runtime::Handle<Runtime::Sprite> GetSprite(const std::string& atlasName, const std::string& spriteName) override;
  bool GetAtlas(const std::string& atlasName, Runtime::Value& asset) override;
  void ResolveAtlas(const std::string& atlasName, const Runtime::Value& asset) override;
  std::tuple<Runtime::Handle<Runtime::Sprite>, bool> ResolveSprite(const std::string& atlasKey,
                                                                   const std::string& assetName,
                                                                   const Runtime::Value& asset,
                                                                   const std::string& spriteName) override;
  void Load(const std::string& atlasAssetPath, const Framework::LoadAssetCallbacks& callbacks,
            Runtime::Value userData) override;
  void ClearCaches() override { m_PreloadedAtlas.clear(); }
  Runtime::Value RemoveAtlasCache(const std::string& atlasName) override;

 private:
  std::unordered_map<std::string, Runtime::Handle<Runtime::SpriteAtlas>> m_PreloadedAtlas;
};

}  // namespace Engine
