#pragma once

#include <string>
#include <string_view>

// The part of Utils that knows where things lie. Nothing here checks that an asset exists.
namespace Engine::Utils {

// Called with a short name, which may hold sub-folders, it answers the asset's full path.
struct AssetFolder {
  std::string operator()(std::string_view name) const;

  std::string_view folder;  // below "Assets/Main/"
  std::string_view ending;
};

inline constexpr AssetFolder GetDataTableAsset{"DataTables/", ".txt"};
inline constexpr AssetFolder GetSceneAsset{"Scenes/", ".kiln"};
inline constexpr AssetFolder GetEffectAsset{"Prefab/Effect/", ".prefab"};
inline constexpr AssetFolder GetUIAsset{"Prefab/UI/", ".prefab"};
inline constexpr AssetFolder GetAtlasAsset{"SpriteAtlas/", ".png"};
inline constexpr AssetFolder GetMaterialsAsset{"Materials/", ".mat"};
inline constexpr AssetFolder GetOutlineMaterialsAsset{"Materials/TextOutline/", ".mat"};
inline constexpr AssetFolder GetPrefab{"Prefab/", ".prefab"};
inline constexpr AssetFolder GetLive2D{"Characters/Live2D/", ".prefab"};
inline constexpr AssetFolder GetUIParticle{"Prefab/Effect/UI/", ".prefab"};
inline constexpr char RedDotAnim[] = "Assets/Main/Prefab/UI/Common/common_red_dot.prefab";
// The name may have leading slashes, and its ending already.
std::string GetSpriteAsset(std::string_view name);

// Whether the game specification comes as one blob, rather than as text tables.
bool ReadRemoteSpec();

// In the data folder.
std::string GetScreenshotPath();
std::string GetImageCachePath(std::string_view url);
// Eight digits. The cache files of earlier runs are named by it, so it must never change.
std::string GetUrlHash(std::string_view url);

void EnsureDirectory(const std::string& folder);
void EnsureFilePath(const std::string& file);
// Without its ending.
std::string GetFileName(const std::string& path);

namespace IO {

// A failure is thrown, and a missing folder is one.
bool WriteFile(const std::string& path, std::string_view content);

}  // namespace IO
}  // namespace Engine::Utils
