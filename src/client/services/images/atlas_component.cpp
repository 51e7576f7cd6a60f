/*
 * Puts atlas sprites and whole pictures onto images and reports back through callbacks. A request
 * is a pooled LoadAssetParams that travels through the loaders as user data and ends in Answer,
 * which calls back, or in Drop, which does not; after either its fields must not be read. Atlas
 * requests go through the provider, which is given the map of loaded atlases. Image requests are
 * merged by key in m_PendingImageLoads, and the finished picture is held by count in
 * m_LoadedImages until ReleaseImage gives the holds back. Awake has to run before any request.
 */
#include "client/services/images/atlas_component.h"

#include "client/foundation/utils/paths.h"
#include "client/services/images/custom_file_component.h"
#include "client/shell/component_manager.h"
#include "framework/base/log.h"
#include "framework/resources/resource_component.h"
#include "runtime/os/files.h"
#include "runtime/reflect/reflect.h"
#include "runtime/toolkit/graphics/image.h"

namespace Engine {

using namespace Runtime;
namespace Log = Framework::Log;

namespace {

// Also false when there is no resource component; LoadImage then goes on to look for a file on
// disk.
bool IsKnownAsset(const std::string& path) {
  const auto resources = ComponentManager::GetResourceComponent();
  return resources && resources->HasAsset(path) != Framework::HasAssetResult::NotExist;
}

void SetAlpha(Runtime::Image& image, float alpha) {
  // The colour is read, changed and written back whole, so red, green and blue stay as they were.
  Color color = image.GetColor();
  color.a = alpha;
  image.SetColor(color);
}

}  // namespace

std::shared_ptr<PreloadAtlasUserData> PreloadAtlasUserData::Create(std::string atlasName, Action callback) {
  const auto record = Framework::ReferencePool::Acquire<PreloadAtlasUserData>();
  // Both fields are written each time, since a record from the pool may have served before.
  record->m_AtlasName = std::move(atlasName);
  record->m_Callback = std::move(callback);
  return record;
}

// Made on waking rather than at the start, since other components may ask for pictures in their own starts.
void AtlasComponent::Awake() {
  FrameworkComponent::Awake();
  m_LoadedAssets = std::make_shared<LoadedAtlasAssets>();
  // The provider is given the same map that this component fills, so the map has to exist first,
  // and is later emptied rather than replaced.
  m_AtlasProvider = std::make_unique<CustomAtlasSpriteProvider>(m_LoadedAssets);
  m_PreloadAtlasCallbacks = {{this, &AtlasComponent::OnPreloadAtlas}, {this, &AtlasComponent::OnPreloadAtlasFailed}};
  m_AtlasLoadCallbacks = {{this, &AtlasComponent::OnAtlasLoaded}, {this, &AtlasComponent::OnAtlasLoadFailed}};
  m_ImageLoadCallbacks = {{this, &AtlasComponent::OnImageLoaded}, {this, &AtlasComponent::OnImageLoadFailed}};
}

// ---- Requests ----

AtlasComponent::Request AtlasComponent::SetUpRequest(const std::string& assetPath, Image image, bool nativeSize,
                                                     Action callback, ResultCallback resultCallback,
                                                     IsActiveTest isActive) {
  // SpriteName and FromResourceManager are not set here; LoadSprite and EnqueueImageLoad fill them
  // in afterwards.
  const auto request = Framework::ReferencePool::Acquire<LoadAssetParams>();
  request->AssetPath = assetPath;
  request->Image = image;
  request->NativeSize = nativeSize;
  request->Callback = std::move(callback);
  request->ResultCallback = std::move(resultCallback);
  request->IsActive = std::move(isActive);
  if (image) {
    // The image is made transparent while it waits, and Answer brings the alpha back. The old
    // value must be stored before it is overwritten.
    request->m_AlphaStored = image->GetColor().a;
    SetAlpha(*image, 0);
  }
  return request;
}

void AtlasComponent::RestoreAlpha(const LoadAssetParams& request) {
  if (request.Image) SetAlpha(*request.Image, request.colorA());
}

// The record goes back to the pool first, since the callback may start the next request.
void AtlasComponent::Answer(const Request& request, bool success) {
  // The fields move into a local, so they outlive the release. A caller that needs the key or the
  // name after Answer must have copied it beforehand.
  const LoadAssetParams answered = std::move(*request);
  Framework::ReferencePool::Release(request);
  RestoreAlpha(answered);
  // Only one of the two is called: when both were given, ResultCallback hears the outcome and
  // Callback is passed over.
  if (answered.ResultCallback) {
    answered.ResultCallback(success);
  } else {
    answered.Callback();
  }
}

// For requests that are no longer current: neither callback runs, and the image is not touched.
void AtlasComponent::Drop(const Request& request) { Framework::ReferencePool::Release(request); }

void AtlasComponent::ApplyImageFailure(const Request& request) {
  // The placeholder must be set before Answer, which empties the record and makes the image
  // visible again.
  if (request->Image) request->Image->SetSprite(m_Placeholder);
  Answer(request, false);
}

// ---- Atlas sprites ----

void AtlasComponent::LoadSprite(const std::string& atlasName, const std::string& spriteName, Image image,
                                bool nativeSize, Action callback, ResultCallback resultCallback,
                                IsActiveTest isActive) {
  const Request request =
      SetUpRequest(atlasName, image, nativeSize, std::move(callback), std::move(resultCallback), std::move(isActive));
  request->SpriteName = spriteName;
  Value asset;
  // An atlas already at hand is applied at once, so the callback can run before LoadSprite
  // returns. The provider's cache is asked first, then the shared map.
  if (m_AtlasProvider->GetAtlas(atlasName, asset)) return AtlasLoaded(request, atlasName, asset);
  if (const auto loaded = m_LoadedAssets->find(atlasName); loaded != m_LoadedAssets->end()) {
    return AtlasLoaded(request, atlasName, loaded->second);
  }
  const std::string path = Utils::GetAtlasAsset(atlasName);
  // The request itself goes along as user data, and OnAtlasLoaded or OnAtlasLoadFailed takes it
  // out again.
  if (IsKnownAsset(path)) return m_AtlasProvider->Load(path, m_AtlasLoadCallbacks, Value(request));
  if (!request->IsCurrent()) return Drop(request);
  Log::Warning("LoadSpriteError: Atlas asset not in resource collection: {}", path);
  ApplyImageFailure(request);
}

void AtlasComponent::OnAtlasLoaded(const std::string& assetName, const Value& asset, float, const Value& userData) {
  if (const auto request = userData.AsShared<LoadAssetParams>()) AtlasLoaded(request, assetName, asset);
}

// An image that went while its atlas loaded gets nothing written to it, but the atlas is kept all the same.
void AtlasComponent::AtlasLoaded(const Request& request, const std::string& assetName, const Value& asset) {
  if (!request->IsCurrent()) return Drop(request);
  // Copied because Answer empties the record, while the name is needed once more at the end.
  const std::string atlasName = request->AssetPath;
  const auto [sprite, shouldApply] = m_AtlasProvider->ResolveSprite(atlasName, assetName, asset, request->SpriteName);
  // Without an image there is nothing to show, so the caller hears false even though the atlas did
  // load.
  if (!request->Image) {
    Answer(request, false);
  } else {
    RestoreAlpha(*request);
    // When shouldApply is false the image keeps the sprite it has, and the request is still
    // answered with true.
    if (shouldApply) {
      if (!sprite) Log::Warning("LoadSpriteError : {}", request->SpriteName);
      request->Image->SetSprite(sprite);
      if (request->NativeSize) request->Image->SetNativeSize();
    }
    Answer(request, true);
  }
  // The first asset recorded under a name stays. The test comes after Answer, whose callback may
  // itself have loaded the same atlas.
  if (!atlasName.empty() && !asset.IsNothing() && !m_LoadedAssets->contains(atlasName)) {
    m_LoadedAssets->emplace(atlasName, asset);
  }
}

void AtlasComponent::OnAtlasLoadFailed(const std::string& assetName, Framework::LoadResourceStatus,
                                       const std::string& errorMessage, const Value& userData) {
  const auto request = userData.AsShared<LoadAssetParams>();
  if (!request) return;
  if (!request->IsCurrent()) return Drop(request);
  Log::Warning("LoadSpriteError: Failed to load atlas {}, Error: {}", assetName, errorMessage);
  ApplyImageFailure(request);
}

Handle<Sprite> AtlasComponent::GetSprite(const std::string& atlasName, const std::string& spriteName) {
  return m_AtlasProvider->GetSprite(atlasName, spriteName);
}

void AtlasComponent::PreloadAtlas(const std::string& atlasName, Action callback) {
  if (atlasName.empty()) {
    Log::Warning("PreloadAtlas: atlasName is invalid.");
    return callback();
  }
  Value asset;
  // An atlas found in either place needs no load, and the callback runs before this method
  // returns.
  if (m_AtlasProvider->GetAtlas(atlasName, asset) || m_LoadedAssets->contains(atlasName)) return callback();
  // With a callback the user data is a pooled record, without one just the name. OnPreloadAtlas
  // has a branch for each form.
  const Value userData = callback ? Value(PreloadAtlasUserData::Create(atlasName, std::move(callback))) : atlasName;
  m_AtlasProvider->Load(Utils::GetAtlasAsset(atlasName), m_PreloadAtlasCallbacks, userData);
}

void AtlasComponent::OnPreloadAtlas(const std::string&, const Value& asset, float, const Value& userData) {
  if (const auto record = userData.AsShared<PreloadAtlasUserData>()) {
    // Emptied and released before the callback runs, so the callback can start another preload
    // that takes the same record.
    const PreloadAtlasUserData preload = std::move(*record);
    Framework::ReferencePool::Release(record);
    if (preload.m_AtlasName.empty()) return;
    // The provider gets the atlas before the callback runs, so the caller is told only after that.
    m_AtlasProvider->ResolveAtlas(preload.m_AtlasName, asset);
    preload.m_Callback();
  } else if (const std::string* name = userData.If<std::string>(); name && !name->empty()) {
    m_AtlasProvider->ResolveAtlas(*name, asset);
  }
}

void AtlasComponent::OnPreloadAtlasFailed(const std::string& assetName, Framework::LoadResourceStatus status,
                                          const std::string& errorMessage, const Value& userData) {
  Action callback;
  if (const auto record = userData.AsShared<PreloadAtlasUserData>()) {
    // Taken out before the record is released, as the callback is called only after the log line.
    callback = std::move(record->m_Callback);
    Framework::ReferencePool::Release(record);
  }
  Log::Warning("PreloadAtlas failed: {}, status={}, {}", assetName, EnumName(status), errorMessage);
  callback();
}

void AtlasComponent::UnloadAtlas(const std::string& atlasName) {
  if (atlasName.empty()) return;
  Value recorded;
  if (const auto loaded = m_LoadedAssets->find(atlasName); loaded != m_LoadedAssets->end()) {
    // Moved out before the entry is erased, since the asset is still needed for the unload below.
    recorded = std::move(loaded->second);
    m_LoadedAssets->erase(loaded);
  }
  const Value cached = m_AtlasProvider->RemoveAtlasCache(atlasName);
  const auto resources = ComponentManager::GetResourceComponent();
  if (!resources) return;
  if (!recorded.IsNothing()) resources->UnloadAsset(recorded);
  // The map and the provider may hold the same asset. Comparing them keeps it from being unloaded
  // twice.
  if (!cached.IsNothing() && !(cached == recorded)) resources->UnloadAsset(cached);
}

// ---- Whole images ----

void AtlasComponent::LoadImage(const std::string& imagePath, Image image, bool nativeSize, Action callback,
                               ResultCallback resultCallback, IsActiveTest isActive) {
  const Request request =
      SetUpRequest(imagePath, image, nativeSize, std::move(callback), std::move(resultCallback), std::move(isActive));
  if (IsKnownAsset(imagePath)) {
    // The flag true marks the picture as coming from the resource component, which later decides
    // who owns it.
    return EnqueueImageLoad(imagePath, request, true, [this, imagePath, request] {
      ComponentManager::GetResourceComponent()->LoadAsset(imagePath, 0, m_ImageLoadCallbacks, Value(request));
    });
  }
  std::error_code ignored;
  // The error code form reports a bad path as false instead of throwing.
  if (!imagePath.empty() && std::filesystem::is_regular_file(imagePath, ignored)) {
    const std::string fullPath = std::filesystem::absolute(imagePath, ignored).string();
    // The loader gets the absolute path, but the key stays as the caller wrote it, so ReleaseImage
    // must be given that same spelling. A relative and an absolute path to one file count as two
    // pictures.
    return EnqueueImageLoad(imagePath, request, false, [this, imagePath, fullPath, request] {
      const auto files = ComponentManager::GetFileComponent();
      if (!files) return OnImageLoadFailed(imagePath, {}, "there is no file loader", Value(request));
      files->LoadAsset(fullPath, m_ImageLoadCallbacks, Value(request));
    });
  }
  Log::Warning("<color=yellow>LoadImageError : {}</color>", imagePath);
  ApplyImageFailure(request);
}

void AtlasComponent::LoadImageByUrl(const std::string& imageUrl, Image image, bool nativeSize, bool forceUpdate,
                                    Action callback, ResultCallback resultCallback, IsActiveTest isActive) {
  const Request request =
      SetUpRequest(imageUrl, image, nativeSize, std::move(callback), std::move(resultCallback), std::move(isActive));
  // The flag forceUpdate goes only to the file loader, so it has an effect only when this request
  // starts the load; a picture still registered under the address is shown as it is.
  EnqueueImageLoad(imageUrl, request, false, [this, imageUrl, forceUpdate, request] {
    const auto files = ComponentManager::GetFileComponent();
    if (!files) return OnImageLoadFailed(imageUrl, {}, "there is no file loader", Value(request));
    files->LoadImageByUrl(imageUrl, m_ImageLoadCallbacks, Value(request), forceUpdate);
  });
}

// Only the first request of a key starts a load; the others wait for it, whatever their source or force flag.
void AtlasComponent::EnqueueImageLoad(const std::string& key, const Request& request, bool fromResourceManager,
                                      const std::function<void()>& startLoad) {
  Handle<Sprite> cached;
  if (m_LoadedImages.Acquire(key, cached)) {
    // Acquire has taken a hold for this request, which goes back if the picture was not shown.
    if (!ApplyCachedImage(request, cached)) m_LoadedImages.Release(key);
    return;
  }
  // Set only for requests that wait; OnImageLoaded reads it from the one that started the load.
  request->FromResourceManager = fromResourceManager;
  const auto [pending, isFirst] = m_PendingImageLoads.try_emplace(key);
  // The request must be in the list before the load starts, because a load can end at once:
  // without a file component startLoad calls OnImageLoadFailed directly, which erases this entry.
  // For the same reason the iterator is not used after startLoad.
  pending->second.push_back(request);
  if (isFirst) startLoad();
}

// Ends the request in each case. True means the sprite was put on an image and the hold stays with
// it; false tells the caller to release that hold.
bool AtlasComponent::ApplyCachedImage(const Request& request, Handle<Sprite> sprite) {
  if (!request->IsCurrent()) {
    Drop(request);
    return false;
  }
  if (!request->Image || !sprite) {
    Answer(request, false);
    return false;
  }
  RestoreAlpha(*request);
  request->Image->SetSprite(sprite);
  if (request->NativeSize) request->Image->SetNativeSize();
  Answer(request, true);
  return true;
}

// A download is decoded here, once; a sprite or texture of the assets is shown as it is.
std::optional<LoadedImagePayload> AtlasComponent::TryBuildImagePayload(const Value& asset, bool fromResourceManager) {
  if (const auto download = asset.AsShared<FileDownload>()) {
    // No picture means the data could not be decoded, and the waiting requests then fail.
    std::optional<Bitmap> picture = download->TakePicture();
    if (!picture) return std::nullopt;
    const auto texture = Create<ImageTexture>(std::move(*picture));
    const auto sprite = Create<Sprite>(*texture);
    // The texture was made here, so the payload records it as belonging to the runtime and not to
    // the resource component.
    return LoadedImagePayload{sprite, LoadedImageOwnership::FromRuntime(texture)};
  }
  if (const auto sprite = asset.AsObject<Sprite>()) {
    // From the resource component the sprite is itself the asset to give back, hence false; in the
    // texture case below the sprite is made here over the asset, hence true. From elsewhere no
    // texture is recorded as owned.
    return LoadedImagePayload{sprite, fromResourceManager ? LoadedImageOwnership::FromResource(sprite, false)
                                                          : LoadedImageOwnership::FromRuntime(nullptr)};
  }
  if (const auto texture = asset.AsObject<Texture>()) {
    const auto sprite = Create<Sprite>(*texture);
    return LoadedImagePayload{sprite, fromResourceManager ? LoadedImageOwnership::FromResource(texture, true)
                                                          : LoadedImageOwnership::FromRuntime(nullptr)};
  }
  return std::nullopt;
}

void AtlasComponent::OnImageLoaded(const std::string& assetName, const Value& asset, float, const Value& userData) {
  const auto request = userData.AsShared<LoadAssetParams>();
  if (!request) return;
  // Copied, since the requests are emptied as they are answered while the key is still needed to
  // release holds.
  const std::string key = request->AssetPath;
  // The request that started the load stands for all that wait on the key, so its flag decides the
  // ownership for them too.
  if (const auto payload = TryBuildImagePayload(asset, request->FromResourceManager)) {
    return FinishImageLoadSuccess(key, *payload);
  }
  Log::Warning("LoadImageError: Failed to decode image {}", assetName);
  FinishImageLoadFailed(key);
}

void AtlasComponent::OnImageLoadFailed(const std::string& assetName, Framework::LoadResourceStatus,
                                       const std::string& errorMessage, const Value& userData) {
  const auto request = userData.AsShared<LoadAssetParams>();
  if (!request) return;
  Log::Warning("LoadImageError: Failed to load image {}, Error: {}", assetName, errorMessage);
  FinishImageLoadFailed(request->AssetPath);
}

void AtlasComponent::FinishImageLoadSuccess(const std::string& key, const LoadedImagePayload& payload) {
  const auto pending = m_PendingImageLoads.find(key);
  // No entry is left when ClearImageCache ran during the load. Nobody waits for the picture then,
  // so it is discarded instead of registered.
  if (pending == m_PendingImageLoads.end() || pending->second.empty()) {
    if (pending != m_PendingImageLoads.end()) m_PendingImageLoads.erase(pending);
    return LoadedImageRegistry::Discard(payload);
  }
  std::vector<Request> waiting = std::move(pending->second);
  // Erased before any callback runs, so a callback that asks for the same key does not join a list
  // that is already being answered.
  m_PendingImageLoads.erase(pending);
  // Stale requests go before the count is taken, so that only those still wanted get a hold.
  std::erase_if(waiting, [](const Request& request) {
    if (request->IsCurrent()) return false;
    Drop(request);
    return true;
  });
  if (waiting.empty()) return LoadedImageRegistry::Discard(payload);
  // One hold for each request, registered before the first callback so that a callback can already
  // acquire or release the key. With three waiting and one stale, two holds are registered; if one
  // of those has no image, its hold is released and one stays.
  m_LoadedImages.Register(key, payload.DisplaySprite, payload.Ownership, static_cast<int>(waiting.size()));
  for (const Request& request : waiting) {
    if (!ApplyCachedImage(request, payload.DisplaySprite)) m_LoadedImages.Release(key);
  }
}

void AtlasComponent::FinishImageLoadFailed(const std::string& key) {
  const auto pending = m_PendingImageLoads.find(key);
  if (pending == m_PendingImageLoads.end()) return;
  std::vector<Request> waiting = std::move(pending->second);
  // Once the entry is gone, a callback that tries the key again starts a new load.
  m_PendingImageLoads.erase(pending);
  for (const Request& request : waiting) {
    request->IsCurrent() ? ApplyImageFailure(request) : Drop(request);
  }
}

// Gives back one hold, so it is called once for each request that showed the picture, with the key
// used to load it.
void AtlasComponent::ReleaseImage(const std::string& imagePath) { m_LoadedImages.Release(imagePath); }

std::tuple<bool, Handle<Sprite>> AtlasComponent::TryAcquireCachedImage(const std::string& imagePath) {
  Handle<Sprite> sprite;
  // Acquire takes a hold as a shown request does, so a picture found this way calls for a
  // ReleaseImage later.
  const bool found = m_LoadedImages.Acquire(imagePath, sprite);
  return {found, sprite};
}

std::tuple<bool, Handle<Sprite>> AtlasComponent::TryGetCachedImage(const std::string& imagePath) {
  Handle<Sprite> sprite;
  // Looks the sprite up through GetSprite instead of Acquire, for callers that do not mean to keep
  // it.
  const bool found = m_LoadedImages.GetSprite(imagePath, sprite);
  return {found, sprite};
}

void AtlasComponent::ClearImageCache() {
  // Waiting requests are forgotten without an answer. A load still under way finds no entry when
  // it ends.
  m_PendingImageLoads.clear();
  m_LoadedImages.ClearAll();
}

void AtlasComponent::UnloadLoadedAtlasCommands() {
  if (const auto resources = ComponentManager::GetResourceComponent()) {
    // The assets are unloaded while the map still lists them; only then are the map, the
    // provider's caches and the images cleared.
    for (const auto& [name, asset] : *m_LoadedAssets) resources->UnloadAsset(asset);
  }
  m_LoadedAssets->clear();
  m_AtlasProvider->ClearCaches();
  ClearImageCache();
}

// Empties only the pool of LoadAssetParams; the PreloadAtlasUserData records are left alone.
void AtlasComponent::ClearParameterPool() { Framework::ReferencePool::RemoveAll<LoadAssetParams>(); }

REFLECT(LoadAssetParams, type) {
  type.Field("AssetPath", &LoadAssetParams::AssetPath);
  type.Field("SpriteName", &LoadAssetParams::SpriteName);
  type.Property("colorA", &LoadAssetParams::colorA);
}

REFLECT(AtlasComponent, type) {
  using Self = AtlasComponent;
  // Defaults for the last four parameters, which LoadSprite and LoadImage share in the same order:
  // nativeSize, callback, resultCallback, isActive. LoadImageByUrl has forceUpdate as well and so
  // needs its own list.
  const auto optional = Defaults(false, nullptr, nullptr, nullptr);
  type.Saved("m_Placeholder", &Self::m_Placeholder);
  type.Method("LoadSprite", &Self::LoadSprite, optional);
  type.Method("LoadImage", &Self::LoadImage, optional);
  type.Method("LoadImageByUrl", &Self::LoadImageByUrl, Defaults(false, false, nullptr, nullptr, nullptr));
  type.Method("GetSprite", &Self::GetSprite);
  type.Method("PreloadAtlas", &Self::PreloadAtlas, Defaults(nullptr));
  type.Method("UnloadAtlas", &Self::UnloadAtlas);
  type.Method("ReleaseImage", &Self::ReleaseImage);
  type.Method("TryAcquireCachedImage", &Self::TryAcquireCachedImage);
  type.Method("TryGetCachedImage", &Self::TryGetCachedImage);
  type.Method("ReleaseUnusedImageCache", &Self::ReleaseUnusedImageCache);
  type.Method("ClearImageCache", &Self::ClearImageCache);
  type.Method("UnloadLoadedAtlasCommands", &Self::UnloadLoadedAtlasCommands);
  type.Method("ClearParameterPool", &Self::ClearParameterPool);
  type.Method("GetDefaultSprite", &Self::GetDefaultSprite);
}

}  // namespace Engine
