#pragma once

#include <memory>
#include <string>
#include <tuple>

#include "framework/base/framework_component.h"
#include "framework/resources/load_callbacks.h"
#include "framework/resources/update_callbacks.h"
#include "runtime/assets/bundles/cipher.h"

namespace Runtime {
class BundleSet;
struct BundleInfo;
enum class LoadType : uint8_t;
}  // namespace Runtime

namespace Framework {

class DecryptionHelperBase;
class ResourceLoader;
class ResourceUpdater;

enum class ResourceMode { Unspecified, Package, Updatable };
enum class HasAssetResult { NotExist, NotReady, AssetOnDisk, BinaryOnDisk };

// Loads the assets under "Assets/" and keeps their bundles up to date. The setting `mode` says where they lie: loose in
// the application's folder (editor), in its package's bundles (after InitResources), or in downloaded bundles (after
// CheckResources). No callback comes inside the call that asked for it, or after a shutdown.
class ResourceComponent final : public FrameworkComponent {
 public:
  int Priority() const override { return ModulePriority::kResources; }

  // Unspecified in editor mode.
  ResourceMode GetResourceMode() const { return m_Mode; }
  // That of the version list in use; 0 without one.
  int InternalResourceVersion() const;

  // ---- Loading ----
  // A higher priority starts sooner. A name that is empty or not under "Assets/" is logged, and nothing calls back.

  HasAssetResult HasAsset(const std::string& assetName) const;
  // Whether the asset is known, and whether it must be loaded with LoadBinary.
  std::tuple<bool, bool> TryGetIsLoadFromBinary(const std::string& assetName) const;

  // Each success takes a count on the asset, which UnloadAsset gives back. With no type, the file's main object.
  void LoadAsset(const std::string& assetName, LoadAssetCallbacks callbacks, Runtime::Value userData = {});
  void LoadAsset(const std::string& assetName, int priority, LoadAssetCallbacks callbacks,
                 Runtime::Value userData = {});
  void LoadAsset(const std::string& assetName, const Runtime::Type* assetType, int priority,
                 LoadAssetCallbacks callbacks, Runtime::Value userData = {});
  // Answers an array of all the file's objects, or of those of one type. Together they hold one count.
  void LoadAllAssets(const std::string& assetName, const Runtime::Type* assetType, int priority,
                     LoadAssetCallbacks callbacks, Runtime::Value userData = {});
  void LoadBinary(const std::string& assetName, LoadBinaryCallbacks callbacks, Runtime::Value userData = {});
  // A whole bundle, before ordinary loads. Throws when there is none of that name.
  void LoadResource(const std::string& resourceName, const std::string& extension,
                    LoadResourceSuccessCallback onSuccess, Runtime::Value userData = {});

  // Takes what a load answered. Anything else is ignored, as is every call after a shutdown.
  void UnloadAsset(const Runtime::Value& asset);
  // The path of the file that a loaded asset came from; empty for anything that no load answered.
  std::string GetAssetPath(Runtime::Handle<Runtime::Object> asset) const;
  // Destroys the assets without a count. It also happens now and then by itself, and when memory is low.
  void UnloadUnusedAssets();

  // The loads that have not called back, whether they wait or run.
  int LoadWaitingTaskCount() const;

  // ---- Package mode ----

  void InitResources(Runtime::Action onComplete);

  // ---- Updatable mode: in any other, the operations throw ----

  const std::string& UpdatePrefixUri() const { return m_UpdatePrefixUri; }
  void SetUpdatePrefixUri(std::string uri) { m_UpdatePrefixUri = std::move(uri); }
  int UpdateRetryCount() const { return m_UpdateRetryCount; }
  void SetUpdateRetryCount(int count) { m_UpdateRetryCount = count; }

  CheckVersionListResult CheckVersionList(int latestInternalResourceVersion);
  // A hash code is a CRC-32, read as a signed number.
  void UpdateVersionList(int length, int hashCode, int compressedLength, int compressedHashCode,
                         UpdateVersionListCallbacks callbacks);
  void CheckResources(CheckResourcesCompleteCallback onComplete);
  // Fetches what the check found missing, and fires the events of resource_events.h.
  void UpdateResources(UpdateResourcesCompleteCallback onComplete);
  // The completion callback is dropped; what has been fetched stays.
  void StopUpdateResources();
  // Drops every download. The bundles are fetched again after a resume.
  void PauseUpdateResources();
  void ResumeUpdateResources();

  // ---- Decryption ----

  // Throws once the component has started. Without a helper, bundles are taken to have the framework's own cipher.
  void SetDecryptionHelper(Runtime::Handle<DecryptionHelperBase> helper);
  bool ShouldVerifyResourceByDecryptThenCrc() const;
  uint32_t ComputeResourcePlaintextCrc(Runtime::Bytes encryptedPayload, uint32_t hashCode,
                                       Runtime::LoadType loadType) const;

 private:
  REFLECTED(ResourceComponent);

  void Awake() override;
  void Start() override { EnsureStarted(); }
  void OnModuleUpdate(float seconds, float realSeconds) override;
  void OnShutdown() override;
  void Dismantle(Teardown& teardown) override;

  // Whoever starts before this component may already use it.
  void EnsureStarted();
  void InstallDecryptionHelper();
  Runtime::Cipher LoadingCipher() const;
  void UseBundles(std::shared_ptr<Runtime::BundleSet> bundles);
  void FollowUpdater();

  // A check for the start of a load, which throws when the asset cannot be had in that form.
  Runtime::Action LoadCheck(const std::string& assetName, bool asBinary);
  const Runtime::BundleInfo* BundleOf(const std::string& assetName) const;
  bool IsReady(const Runtime::BundleInfo& bundle) const;

  ResourceUpdater& Updater();
  void RequireMode(ResourceMode mode) const;

  std::string m_DecryptionHelperTypeName;
  Runtime::Handle<DecryptionHelperBase> m_CustomDecryptionHelper;
  int m_UpdateRetryCount = 3;
  int m_LoadAgentCount = 16;
  float m_UnloadUnusedInterval = 60;  // real seconds

  ResourceMode m_Mode = ResourceMode::Unspecified;
  std::string m_UpdatePrefixUri;
  Runtime::Handle<DecryptionHelperBase> m_DecryptionHelper;
  std::shared_ptr<Runtime::BundleSet> m_Bundles;
  Runtime::Handle<ResourceLoader> m_Loader;
  Runtime::Handle<ResourceUpdater> m_Updater;
  float m_SinceUnload = 0;
  bool m_Started = false;
};

}  // namespace Framework
