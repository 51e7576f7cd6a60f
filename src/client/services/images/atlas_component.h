#pragma once

#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "client/services/images/atlas_sprite_provider.h"
#include "client/services/images/loaded_image_registry.h"
#include "framework/base/framework_component.h"
#include "framework/pools/reference_pool.h"

namespace Runtime {
class Image;
}

namespace Engine {

// One request for a picture on a UI image, from the pool.
struct LoadAssetParams final : Framework::IReference {
  void Clear() override { *this = LoadAssetParams(); }
  // The stored alpha, or 1 for an image that was wholly transparent.
  float colorA() const { return m_AlphaStored > 0 ? m_AlphaStored : 1; }
  bool IsCurrent() const { return !IsActive.GetTarget() || IsActive(); }

  float m_AlphaStored = 1;
  std::string AssetPath;  // the atlas name, or the key of a whole image
  std::string SpriteName;
  Runtime::Handle<Runtime::Image> Image;
  bool NativeSize = false;
  bool FromResourceManager = false;
  Runtime::Action Callback;
  Runtime::Callback<void(bool)> ResultCallback;
  // False once the owner has superseded the request. None means always current.
  Runtime::Callback<bool()> IsActive;
};

struct PreloadAtlasUserData final : Framework::IReference {
  static std::shared_ptr<PreloadAtlasUserData> Create(std::string atlasName, Runtime::Action callback);
  void Clear() override { *this = PreloadAtlasUserData(); }

  std::string m_AtlasName;
  Runtime::Action m_Callback;
};

// Puts pictures on UI images by name: sprites of atlases, which are loaded whole and kept, and whole images from the
// assets, local files or the web, which are counted by their users and kept a while after the last is gone. An image
// is hidden while its request runs; a request that its owner has superseded is dropped without a word, and a failure
// shows the placeholder. Requests for one whole image share one load.
class AtlasComponent final : public Framework::FrameworkComponent {
 public:
  using Image = Runtime::Handle<Runtime::Image>;
  using ResultCallback = Runtime::Callback<void(bool)>;
  using IsActiveTest = Runtime::Callback<bool()>;

  void LoadSprite(const std::string& atlasName, const std::string& spriteName, Image image, bool nativeSize = false,
                  Runtime::Action callback = {}, ResultCallback resultCallback = {}, IsActiveTest isActive = {});
  // From the assets, or else from a local file.
  void LoadImage(const std::string& imagePath, Image image, bool nativeSize = false, Runtime::Action callback = {},
                 ResultCallback resultCallback = {}, IsActiveTest isActive = {});
  void LoadImageByUrl(const std::string& imageUrl, Image image, bool nativeSize = false, bool forceUpdate = false,
                      Runtime::Action callback = {}, ResultCallback resultCallback = {}, IsActiveTest isActive = {});

  // Of an atlas that is loaded; it never starts a load.
  Runtime::Handle<Runtime::Sprite> GetSprite(const std::string& atlasName, const std::string& spriteName);
  void PreloadAtlas(const std::string& atlasName, Runtime::Action callback = {});
  void UnloadAtlas(const std::string& atlasName);

  // Gives back the reference that a successful whole-image request left with its owner.
  void ReleaseImage(const std::string& imagePath);
  std::tuple<bool, Runtime::Handle<Runtime::Sprite>> TryAcquireCachedImage(const std::string& imagePath);
  std::tuple<bool, Runtime::Handle<Runtime::Sprite>> TryGetCachedImage(const std::string& imagePath);
  int ReleaseUnusedImageCache() { return m_LoadedImages.ClearLru(); }
  // The waiting requests are not answered.
  void ClearImageCache();
  void UnloadLoadedAtlasCommands();
  void ClearParameterPool();
  Runtime::Handle<Runtime::Sprite> GetDefaultSprite() const { return m_Placeholder; }

  const LoadedImageRegistry& LoadedImages() const { return m_LoadedImages; }

 private:
  REFLECTED(AtlasComponent);
  using Request = std::shared_ptr<LoadAssetParams>;

  void Awake() override;

  Request SetUpRequest(const std::string& assetPath, Image image, bool nativeSize, Runtime::Action callback,
                       ResultCallback resultCallback, IsActiveTest isActive);
  static void Answer(const Request& request, bool success);
  static void Drop(const Request& request);
  static void RestoreAlpha(const LoadAssetParams& request);
  void ApplyImageFailure(const Request& request);

  void OnAtlasLoaded(const std::string& assetName, const Runtime::Value& asset, float duration,
                     const Runtime::Value& userData);
  void OnAtlasLoadFailed(const std::string& assetName, Framework::LoadResourceStatus status,
                         const std::string& errorMessage, const Runtime::Value& userData);
  void OnPreloadAtlas(const std::string& assetName, const Runtime::Value& asset, float duration,
                      const Runtime::Value& userData);
  void OnPreloadAtlasFailed(const std::string& assetName, Framework::LoadResourceStatus status,
                            const std::string& errorMessage, const Runtime::Value& userData);
  void OnImageLoaded(const std::string& assetName, const Runtime::Value& asset, float duration,
                     const Runtime::Value& userData);
  void OnImageLoadFailed(const std::string& assetName, Framework::LoadResourceStatus status,
                         const std::string& errorMessage, const Runtime::Value& userData);

  void AtlasLoaded(const Request& request, const std::string& assetName, const Runtime::Value& asset);
  void EnqueueImageLoad(const std::string& key, const Request& request, bool fromResourceManager,
                        const std::function<void()>& startLoad);
  bool ApplyCachedImage(const Request& request, Runtime::Handle<Runtime::Sprite> sprite);
  static std::optional<LoadedImagePayload> TryBuildImagePayload(const Runtime::Value& asset, bool fromResourceManager);
  void FinishImageLoadSuccess(const std::string& key, const LoadedImagePayload& payload);
  void FinishImageLoadFailed(const std::string& key);

  Runtime::Handle<Runtime::Sprite> m_Placeholder;

  std::shared_ptr<LoadedAtlasAssets> m_LoadedAssets;
  std::unique_ptr<IAtlasSpriteProvider> m_AtlasProvider;
  LoadedImageRegistry m_LoadedImages{LoadedImageRegistry::DefaultLruCapacity};
  std::unordered_map<std::string, std::vector<Request>> m_PendingImageLoads;
  Framework::LoadAssetCallbacks m_PreloadAtlasCallbacks;
  Framework::LoadAssetCallbacks m_AtlasLoadCallbacks;
  Framework::LoadAssetCallbacks m_ImageLoadCallbacks;
};

}  // namespace Engine
