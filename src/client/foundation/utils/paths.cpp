/*
 * Builds asset and cache paths, hashes URLs for file names, and writes files for scripts. Asset
 * paths come from AssetFolder constants that are called like functions, while the screenshot and
 * image cache folders lie under the persistent path. Directory work is left to FileUtil.
 */
#include "client/foundation/utils/paths.h"

#include "client/foundation/file_util.h"
#include "client/shell/component_manager.h"
#include "framework/base/base_component.h"
#include "framework/config/config_component.h"
#include "runtime/reflect/reflect.h"
#include "runtime/scene/application.h"

namespace Engine::Utils {

using namespace Runtime;

// The name goes in unchanged between folder and ending, so any separator must already be in one of
// them.
std::string AssetFolder::operator()(std::string_view name) const {
  return fmt::format("Assets/Main/{}{}{}", folder, name, ending);
}

std::string GetSpriteAsset(std::string_view name) {
  while (name.starts_with('/')) name.remove_prefix(1);
  // "/ui/icon" becomes "Assets/Main/Sprite/ui/icon.png". A name that already contains ".png" gets
  // no ending.
  return AssetFolder{"Sprite/", Contains(name, ".png") ? "" : ".png"}(name);
}

// True outside editor resource mode. Within it, the setting must exist and be 0; a missing
// component or setting gives false.
bool ReadRemoteSpec() {
  if (!ComponentManager::GetBaseComponent()->EditorResourceMode()) return true;
  const auto config = ComponentManager::GetComponent<Framework::ConfigComponent>();
  return config && config->HasConfig("Spec.Local") && config->GetInt("Spec.Local") == 0;
}

std::string GetScreenshotPath() { return Application::PersistentPath() / "Screenshots"; }

std::string GetImageCachePath(std::string_view url) {
  return Application::PersistentPath() / "ImageCache" / (GetUrlHash(url) + ".png");
}

std::string GetUrlHash(std::string_view url) {
  const std::u16string units = ToUtf16(url);
  uint32_t hashes[] = {5381, 5381};
  // Even and odd UTF-16 units feed separate hashes, and the string's closing zero ends the loop.
  // For "a" the first becomes 5381 * 33 ^ 97 = 177604 and the second stays 5381. Overflow wraps.
  // Cached images are named by the result, so another formula would no longer find them.
  for (size_t i = 0; units[i] != 0; ++i) hashes[i % 2] = (hashes[i % 2] * 33) ^ units[i];
  return fmt::format("{:08X}", hashes[0] + hashes[1] * 1566083941u);
}

void EnsureDirectory(const std::string& folder) { FileUtil::CreateDirectory(folder); }

void EnsureFilePath(const std::string& file) { FileUtil::CreateDirectoryByFile(file); }

std::string GetFileName(const std::string& path) { return FileUtil::GetFileNameWithoutExtension(path); }

bool IO::WriteFile(const std::string& path, std::string_view content) {
  const Path folder = Path(path).parent_path();
  // A bare file name has no folder to check. Failure is an exception, so the returned value is
  // true whenever there is one.
  if (!folder.empty() && !FileUtil::PathExist(folder))
    throw Error("Cannot write '{}': its folder does not exist.", path);
  ReplaceFile(path, content);
  return true;
}

namespace {

// Wraps a folder constant in a plain function, whose address can be registered.
template <const AssetFolder& folder>
std::string AssetIn(std::string_view name) {
  return folder(name);
}

}  // namespace

REFLECT_STATICS("Engine.Utils", type) {
  type.Constant("RedDotAnim", RedDotAnim);
  type.Static("GetDataTableAsset", &AssetIn<GetDataTableAsset>);
  type.Static("GetSceneAsset", &AssetIn<GetSceneAsset>);
  type.Static("GetEffectAsset", &AssetIn<GetEffectAsset>);
  type.Static("GetUIAsset", &AssetIn<GetUIAsset>);
  type.Static("GetAtlasAsset", &AssetIn<GetAtlasAsset>);
  type.Static("GetMaterialsAsset", &AssetIn<GetMaterialsAsset>);
  type.Static("GetOutlineMaterialsAsset", &AssetIn<GetOutlineMaterialsAsset>);
  type.Static("GetPrefab", &AssetIn<GetPrefab>);
  type.Static("GetLive2D", &AssetIn<GetLive2D>);
  type.Static("GetUIParticle", &AssetIn<GetUIParticle>);
  type.Static("GetSpriteAsset", &GetSpriteAsset);
  type.Static("ReadRemoteSpec", &ReadRemoteSpec);
  type.Static("GetScreenshotPath", &GetScreenshotPath);
  type.Static("GetImageCachePath", &GetImageCachePath);
  type.Static("GetUrlHash", &GetUrlHash);
  type.Static("EnsureDirectory", &EnsureDirectory);
  type.Static("EnsureFilePath", &EnsureFilePath);
  type.Static("GetFileName", &GetFileName);
}

REFLECT_STATICS("Engine.Utils.IO", type) { type.Static("WriteFile", &IO::WriteFile); }

}  // namespace Engine::Utils
