#pragma once

#include <map>
#include <string>
#include <vector>

#include "framework/base/framework_component.h"
#include "framework/resources/load_callbacks.h"

namespace Runtime {
class Clip;
class Material;
}  // namespace Runtime

namespace GamePlay {

// Loads the few assets that every screen needs, and batches of assets for the scripts.
class PreloadResourceComponent final : public Framework::FrameworkComponent {
 public:
  void Init();
  // By short name. Each is false until it has loaded.
  Runtime::Handle<Runtime::Material> GetMaterial(std::string_view name) const;
  Runtime::Handle<Runtime::Material> GetOutlineMaterial(std::string_view name) const;
  Runtime::Handle<Runtime::Clip> GetRedDotClip() const { return m_Clip; }

  // Between batches only: a name added during one is waited for, but not requested.
  void AddAsset(const std::string& assetName);
  // Calls back with the numbers loaded and failed; at once when nothing is queued.
  void StartLoad(Runtime::Callback<void(int, int)> callback);
  // Gives back all that batches have loaded, and drops the running one.
  void RemoveAllAssets();

 private:
  void Update() override;
  void OnSharedAsset(const std::string& assetName, const Runtime::Value& asset, float, const Runtime::Value&);
  void OnBatchSuccess(const std::string& assetName, const Runtime::Value& asset, float, const Runtime::Value& batch);
  void OnBatchFailure(const std::string& assetName, Framework::LoadResourceStatus status, const std::string& error,
                      const Runtime::Value& batch);
  Runtime::Handle<Runtime::Material> FindMaterial(const std::string& assetName) const;
  void ResetBatch();

  std::map<std::string, Runtime::Handle<Runtime::Material>> m_Materials;
  Runtime::Handle<Runtime::Clip> m_Clip;

  std::vector<std::string> m_Assets;
  std::map<std::string, Runtime::Value> m_LoadedAssets;
  int m_Batch = 0;  // a late answer to an earlier one does not count
  int m_LoadedCount = 0;
  int m_FailedCount = 0;
  Runtime::Callback<void(int, int)> m_LoadCallback;
};

}  // namespace GamePlay
