/*
 * Answers sprite lookups by atlas name and sprite name from one of two caches: maps built from the
 * parts of a picture, or whole sprite atlas assets. Loading only passes the callbacks and user
 * data to the resource component and caches nothing. The loaded asset has to come back through
 * ResolveAtlas or ResolveSprite, which fill the cache, before GetSprite can find anything under
 * that name. Entries then stay until they are removed by name or all caches are cleared.
 */
#include "client/services/images/atlas_sprite_provider.h"

#include "client/shell/component_manager.h"
#include "framework/resources/resource_component.h"
#include "runtime/core/text.h"

namespace Engine {

using namespace Runtime;

// ---- Pictures with their sprites ----

CustomAtlasSpriteProvider::SpriteMap CustomAtlasSpriteProvider::BuildSpriteMap(const Value& asset) {
  // An asset that is not an array gives an empty map, which FindOrBuild takes as a failure. Parts
  // that are not sprites and sprites without a name are skipped, so an array of a texture, "a", a
  // second "a" and an unnamed sprite gives one entry, the first "a".
  SpriteMap sprites;
  const Value::Array* parts = asset.If<Value::Array>();
  if (!parts) return sprites;
  for (const Value& part : *parts) {
    const auto sprite = part.AsObject<Sprite>();
    if (sprite && !sprite->Name().empty()) sprites.try_emplace(sprite->Name(), sprite);
  }
  return sprites;
}

const CustomAtlasSpriteProvider::SpriteMap* CustomAtlasSpriteProvider::FindOrBuild(const std::string& atlasName,
                                                                                   const Value& asset) {
  // A map already held wins and the asset is not looked at, so new contents for the same name take
  // effect only after RemoveAtlasCache or ClearCaches.
  if (const auto found = m_CustomAtlasSprites.find(atlasName); found != m_CustomAtlasSprites.end()) {
    return &found->second;
  }
  SpriteMap sprites = BuildSpriteMap(asset);
  // An empty map is not stored, otherwise the name would count as ready and a later load could no
  // longer fill it.
  if (sprites.empty()) return nullptr;
  // The pointer leads into the cache. Adding other atlases leaves it valid, but erasing this one
  // or clearing the cache does not.
  return &m_CustomAtlasSprites.insert_or_assign(atlasName, std::move(sprites)).first->second;
}

Handle<Sprite> CustomAtlasSpriteProvider::GetSprite(const std::string& atlasName, const std::string& spriteName) {
  const auto atlas = m_CustomAtlasSprites.find(atlasName);
  if (atlas == m_CustomAtlasSprites.end()) return nullptr;
  const auto sprite = atlas->second.find(spriteName);
  return sprite == atlas->second.end() ? nullptr : sprite->second;
}

bool CustomAtlasSpriteProvider::GetAtlas(const std::string& atlasName, Value& asset) {
  asset = nullptr;
  return m_CustomAtlasSprites.contains(atlasName);
}

void CustomAtlasSpriteProvider::ResolveAtlas(const std::string& atlasName, const Value& asset) {
  FindOrBuild(atlasName, asset);
}

std::tuple<Handle<Sprite>, bool> CustomAtlasSpriteProvider::ResolveSprite(const std::string& atlasKey,
                                                                          const std::string&, const Value& asset,
                                                                          const std::string& spriteName) {
  const SpriteMap* sprites = FindOrBuild(atlasKey, asset);
  // False means that no sprites could be had for the atlas at all. A known atlas that lacks the
  // name gives a null sprite with true.
  if (!sprites) return {nullptr, false};
  const auto sprite = sprites->find(spriteName);
  return {sprite == sprites->end() ? nullptr : sprite->second, true};
}

void CustomAtlasSpriteProvider::Load(const std::string& atlasAssetPath, const Framework::LoadAssetCallbacks& callbacks,
                                     Value userData) {
  if (const auto resources = ComponentManager::GetResourceComponent()) {
    resources->LoadAllAssets(atlasAssetPath, nullptr, 0, callbacks, std::move(userData));
  }
}

void CustomAtlasSpriteProvider::Load(const std::string&, const std::string& atlasPath,
                                     const Framework::LoadAssetCallbacks& callbacks, Value userData) {
  const auto resources = ComponentManager::GetResourceComponent();
  if (!resources) return;
  // Lower case serves the test alone: "Icons.PNG" is loaded with all its parts, under the path as
  // it was given.
  if (ToLowerAscii(atlasPath).ends_with(".png"))
    return resources->LoadAllAssets(atlasPath, nullptr, 0, callbacks, std::move(userData));
  resources->LoadAsset(atlasPath, 0, callbacks, std::move(userData));
}

bool CustomAtlasSpriteProvider::IsAtlasReady(const std::string& atlasName, bool hasLoadedAssetEntry) const {
  return hasLoadedAssetEntry || m_CustomAtlasSprites.contains(atlasName);
}

Value CustomAtlasSpriteProvider::RemoveAtlasCache(const std::string& atlasName) {
  m_CustomAtlasSprites.erase(atlasName);
  // Only the sprite map was held here, so there is no asset to hand back.
  return nullptr;
}

// ---- Sprite atlas assets ----

Handle<Sprite> BuiltInAtlasSpriteProvider::GetSprite(const std::string& atlasName, const std::string& spriteName) {
  const auto atlas = m_PreloadedAtlas.find(atlasName);
  return atlas != m_PreloadedAtlas.end() && atlas->second ? atlas->second->GetSprite(spriteName) : nullptr;
}

bool BuiltInAtlasSpriteProvider::GetAtlas(const std::string& atlasName, Value& asset) {
  const auto atlas = m_PreloadedAtlas.find(atlasName);
  const bool ready = atlas != m_PreloadedAtlas.end() && atlas->second;
  // The output is overwritten in both cases, so no earlier value of the caller's survives a miss.
  asset = ready ? Value(atlas->second) : Value();
  return ready;
}

void BuiltInAtlasSpriteProvider::ResolveAtlas(const std::string& atlasName, const Value& asset) {
  // A later asset replaces the atlas held under the name; one of another type leaves it as it was.
  if (const auto atlas = asset.AsObject<SpriteAtlas>()) m_PreloadedAtlas.insert_or_assign(atlasName, atlas);
}

std::tuple<Handle<Sprite>, bool> BuiltInAtlasSpriteProvider::ResolveSprite(const std::string& atlasKey,
                                                                           const std::string&, const Value& asset,
                                                                           const std::string& spriteName) {
  const auto atlas = asset.AsObject<SpriteAtlas>();
  if (!atlas) return {nullptr, false};
  // Unlike ResolveAtlas, this keeps an atlas already held under the key. The sprite returned still
  // comes from the asset passed in.
  m_PreloadedAtlas.try_emplace(atlasKey, atlas);
  return {atlas->GetSprite(spriteName), true};
}

void BuiltInAtlasSpriteProvider::Load(const std::string& atlasAssetPath, const Framework::LoadAssetCallbacks& callbacks,
                                      Value userData) {
  if (const auto resources = ComponentManager::GetResourceComponent()) {
    resources->LoadAsset(atlasAssetPath, 0, callbacks, std::move(userData));
  }
}

Value BuiltInAtlasSpriteProvider::RemoveAtlasCache(const std::string& atlasName) {
  const auto atlas = m_PreloadedAtlas.find(atlasName);
  if (atlas == m_PreloadedAtlas.end()) return nullptr;
  // Taken before the erase, which invalidates the iterator.
  const Value asset(atlas->second);
  m_PreloadedAtlas.erase(atlas);
  return asset;
}

}  // namespace Engine
