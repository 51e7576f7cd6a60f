/*
 * Answers loads by asset name and decides which files serve them. A request becomes a name, a
 * priority and a check, and goes to one ResourceLoader, driven by the module update. The mode read
 * in Awake picks the files: those of the application package at once, shipped bundles after
 * InitResources, or downloaded ones once the updater has a list. Both bundle modes end in
 * UseBundles, which keeps m_Bundles and the loader on the same set. The decryption helper must be
 * settled before either begins, as its cipher goes into the bundle sets.
 */
#include "framework/resources/resource_component.h"

#include "framework/base/entry.h"
#include "framework/base/log.h"
#include "framework/download/download_component.h"
#include "framework/resources/asset_bundle.h"
#include "framework/resources/decryption_helper.h"
#include "framework/resources/resource_events.h"
#include "framework/resources/resource_loader.h"
#include "framework/resources/resource_updater.h"
#include "runtime/assets/bundles/bundle_set.h"
#include "runtime/core/threads.h"
#include "runtime/os/app_settings.h"
#include "runtime/reflect/reflect.h"
#include "runtime/scene/application.h"
#include "runtime/scene/transform.h"

namespace Framework {

using namespace Runtime;

namespace {

constexpr int kBundlePriority = 99;
constexpr char kFolderName[] = "Resources";

// "editor" becomes Unspecified, which is a working mode here: assets come straight from the
// application package, and RequireMode refuses the package and update operations. Any unlisted
// word throws, so Awake fails on it.
ResourceMode ConfiguredMode() {
  const std::string mode = AppSettings::Text("mode", "updatable");
  if (mode == "updatable") return ResourceMode::Updatable;
  if (mode == "package") return ResourceMode::Package;
  if (mode == "editor") return ResourceMode::Unspecified;
  throw Error("The setting 'mode' must be updatable, package or editor, not '{}'.", mode);
}

// Logs a name that is not.
bool IsAssetName(const std::string& name) {
  if (name.starts_with("Assets/")) return true;
  name.empty() ? Log::Error("Asset name is invalid.") : Log::Error("Asset name '{}' is invalid.", name);
  return false;
}

// Handed to the updater as a function, so the download component is looked up when it is needed;
// null when there is none.
DownloadQueue* FindDownloads() {
  const auto downloads = Entry::GetComponent<DownloadComponent>();
  return downloads ? &downloads->Queue() : nullptr;
}

// The casts keep the bits, so a hash above the range of int survives the trip through a signed
// parameter: -1 becomes 4294967295.
Fingerprint FingerprintOf(int length, int hashCode) {
  return {static_cast<uint32_t>(length), static_cast<uint32_t>(hashCode)};
}

}  // namespace

// ---- Lifetime ----

void ResourceComponent::Awake() {
  FrameworkComponent::Awake();
  // Made before the mode is read, since the package files are given to it two lines on and the
  // update uses it without a check.
  m_Loader = Create<ResourceLoader>(m_LoadAgentCount);
  m_Mode = ConfiguredMode();
  if (m_Mode == ResourceMode::Unspecified) m_Loader->UseFiles(Application::Package());
  Application::On().lowMemory.Add({this, &ResourceComponent::UnloadUnusedAssets});
}

// Reached from InitResources and from Updater(), whichever comes first. The helper is installed
// before the flag is set, because SetDecryptionHelper throws once m_Started is true.
void ResourceComponent::EnsureStarted() {
  if (m_Started) return;
  InstallDecryptionHelper();
  m_Started = true;
}

void ResourceComponent::OnModuleUpdate(float, float realSeconds) {
  // Not while loads are pending, which count on what is loaded staying so.
  m_SinceUnload += realSeconds;
  // The time keeps growing while loads are pending. With an interval of 60 and loads pending until
  // second 75, the unload comes at the first update that finds none, not at second 120.
  if (m_SinceUnload >= m_UnloadUnusedInterval && m_Loader->PendingCount() == 0) UnloadUnusedAssets();

  m_Loader->Update();
  if (m_Updater) m_Updater->Update();
}

void ResourceComponent::OnShutdown() {
  // Takes back the very pair added in Awake, so a later low memory signal does not reach a
  // component whose loader has stopped.
  Application::On().lowMemory.Remove({this, &ResourceComponent::UnloadUnusedAssets});
  if (m_Loader) m_Loader->Stop();
  DestroyImmediate(m_Updater);
}

// The assets outlast the shutdown: the scene that shows them stands until the frame is over.
void ResourceComponent::Dismantle(Teardown& teardown) {
  FrameworkComponent::Dismantle(teardown);
  if (m_Loader) teardown.Add(*m_Loader);
}

void ResourceComponent::RequireMode(ResourceMode mode) const {
  if (m_Mode == ResourceMode::Unspecified) throw Error("You must set resource mode first.");
  if (m_Mode != mode) throw Error("This operation needs the {} resource mode.", EnumName(mode));
}

// The two assignments belong together: m_Bundles answers which bundle holds an asset, and the
// loader reads from the same set.
void ResourceComponent::UseBundles(std::shared_ptr<BundleSet> bundles) {
  m_Bundles = std::move(bundles);
  m_Loader->UseFiles(m_Bundles);
}

int ResourceComponent::InternalResourceVersion() const { return m_Bundles ? m_Bundles->GetList().Version() : 0; }

// ---- Loading ----

const BundleInfo* ResourceComponent::BundleOf(const std::string& assetName) const {
  // Null both for an unknown asset and while no bundle set is in use, so before InitResources or
  // the first list HasAsset reports NotExist.
  return m_Bundles ? m_Bundles->GetList().FindBundleOf(assetName) : nullptr;
}

// Package mode has no updater, and there every bundle of the set counts as ready.
bool ResourceComponent::IsReady(const BundleInfo& bundle) const { return !m_Updater || m_Updater->IsReady(bundle); }

HasAssetResult ResourceComponent::HasAsset(const std::string& assetName) const {
  using enum HasAssetResult;
  if (m_Mode == ResourceMode::Unspecified) {
    return assetName.starts_with("Assets/") && Application::Package()->Contains(assetName) ? AssetOnDisk : NotExist;
  }
  const BundleInfo* bundle = BundleOf(assetName);
  if (!bundle) return NotExist;
  if (!IsReady(*bundle)) return NotReady;
  return IsBinary(bundle->loadType) ? BinaryOnDisk : AssetOnDisk;
}

// The first value says whether the asset is listed, even if its bundle is not ready; the second
// whether that bundle is a binary one. A listed binary asset still to be downloaded gives true,
// true.
std::tuple<bool, bool> ResourceComponent::TryGetIsLoadFromBinary(const std::string& assetName) const {
  if (assetName.empty()) throw Error("Asset name is invalid.");
  const BundleInfo* bundle = BundleOf(assetName);
  return {HasAsset(assetName) != HasAssetResult::NotExist, bundle && IsBinary(bundle->loadType)};
}

// Nothing is examined yet: the returned action looks the asset up when it runs, so it judges by
// the bundles and readiness of that moment. It holds its own copy of the name, and reports through
// a LoadError that carries the status.
Action ResourceComponent::LoadCheck(const std::string& assetName, bool asBinary) {
  const auto check = [this, assetName, asBinary] {
    const auto refuse = [&](LoadResourceStatus status, std::string_view reason) {
      throw LoadError(status, fmt::format("Can not load asset '{}' which {}.", assetName, reason));
    };
    // With bundles in use, the kind asked for must match the kind found: LoadBinary on AssetOnDisk
    // and LoadAsset on BinaryOnDisk both end in TypeError.
    const HasAssetResult found = HasAsset(assetName);
    if (found == HasAssetResult::NotExist) refuse(LoadResourceStatus::NotExist, "does not exist");
    if (found == HasAssetResult::NotReady) refuse(LoadResourceStatus::NotReady, "is not ready");
    // A loose file can be had either way.
    if (m_Bundles && asBinary != (found == HasAssetResult::BinaryOnDisk))
      refuse(LoadResourceStatus::TypeError, asBinary ? "is not a binary asset" : "is a binary asset");
  };
  return {this, check};
}

// The shorter overloads fill in priority 0 and then a null type, and all end in the one that takes
// a type.
void ResourceComponent::LoadAsset(const std::string& assetName, LoadAssetCallbacks callbacks, Value userData) {
  LoadAsset(assetName, 0, std::move(callbacks), std::move(userData));
}

void ResourceComponent::LoadAsset(const std::string& assetName, int priority, LoadAssetCallbacks callbacks,
                                  Value userData) {
  LoadAsset(assetName, nullptr, priority, std::move(callbacks), std::move(userData));
}

void ResourceComponent::LoadAsset(const std::string& assetName, const Type* assetType, int priority,
                                  LoadAssetCallbacks callbacks, Value userData) {
  // A name outside "Assets/" stops here with a log entry; it makes no request and calls neither
  // callback.
  if (!IsAssetName(assetName)) return;
  m_Loader->LoadAsset({assetName, priority, std::move(userData), LoadCheck(assetName, false)}, {assetType},
                      std::move(callbacks));
}

void ResourceComponent::LoadAllAssets(const std::string& assetName, const Type* assetType, int priority,
                                      LoadAssetCallbacks callbacks, Value userData) {
  if (!IsAssetName(assetName)) return;
  m_Loader->LoadAsset({assetName, priority, std::move(userData), LoadCheck(assetName, false)},
                      {.type = assetType, .all = true}, std::move(callbacks));
}

// Binary loads run at priority 0, and their check demands a bundle of binary load type.
void ResourceComponent::LoadBinary(const std::string& assetName, LoadBinaryCallbacks callbacks, Value userData) {
  if (!IsAssetName(assetName)) return;
  m_Loader->LoadBinary({assetName, 0, std::move(userData), LoadCheck(assetName, true)}, std::move(callbacks));
}

// Takes the name of a bundle, not of an asset. An empty name or the editor mode is logged; a
// missing callback, an unknown bundle or a wrong extension throws at the caller.
void ResourceComponent::LoadResource(const std::string& resourceName, const std::string& extension,
                                     LoadResourceSuccessCallback onSuccess, Value userData) {
  if (resourceName.empty()) return Log::Error("Asset name is invalid.");
  if (m_Mode == ResourceMode::Unspecified) return Log::Error("editor resource mode not implement");
  if (!onSuccess) throw Error("Load asset callbacks is invalid.");
  const BundleInfo* bundle = m_Bundles ? m_Bundles->GetList().FindBundle(resourceName) : nullptr;
  if (!bundle || extension != BundleInfo::kExtension) throw Error("Asset name is invalid.{}", resourceName);

  // Holding the set keeps alive the list that `bundle` points into, even if UseBundles replaces
  // m_Bundles in the meantime. In that case the comparison fails and the load is refused, as the
  // bundle belongs to a list no longer in use.
  const auto check = [this, bundle, bundles = m_Bundles] {
    if (IsBinary(bundle->loadType)) throw Error("It is a binary resource.");
    if (bundles != m_Bundles || !IsReady(*bundle)) throw Error("It is not ready.");
  };
  m_Loader->LoadBundle({resourceName, kBundlePriority, std::move(userData), {this, check}}, m_Bundles, *bundle,
                       std::move(onSuccess));
}

void ResourceComponent::UnloadAsset(const Value& asset) {
  if (IsShutDown()) return;
  const auto* all = asset.If<Value::Array>();
  // An array, as LoadAllAssets delivers, is given back through its first element. The test for an
  // empty one keeps front() from being called on nothing.
  m_Loader->Release((all && !all->empty() ? all->front() : asset).AsObject<Object>());
}

std::string ResourceComponent::GetAssetPath(Handle<Object> asset) const {
  // Empty before Awake and after the shutdown, when the loader is not to be asked.
  return m_Loader && !IsShutDown() ? m_Loader->PathOf(asset) : "";
}

void ResourceComponent::UnloadUnusedAssets() {
  // Reset here rather than in the update, so an unload by script or by low memory also starts the
  // interval anew.
  m_SinceUnload = 0;
  m_Loader->UnloadUnused();
  if (m_Bundles) m_Bundles->CloseAll();
}

int ResourceComponent::LoadWaitingTaskCount() const { return m_Loader->PendingCount(); }

// ---- Package mode ----

void ResourceComponent::InitResources(Action onComplete) {
  RequireMode(ResourceMode::Package);
  // Has to precede the lambda below, which asks for the cipher as it is created; a helper
  // installed later would be missed.
  EnsureStarted();
  // Files and cipher are fetched here on the calling thread, and the worker gets them as captured
  // values. It touches neither this component nor the helper.
  const auto open = [files = Application::ShippedFiles(), cipher = LoadingCipher()] {
    return BundleSet::Shipped(files, cipher);
  };
  // A failure is logged and still calls onComplete, so completion does not mean that bundles are
  // in use. After a shutdown, neither happens.
  const auto finish = [this, onComplete](Outcome<std::shared_ptr<BundleSet>> bundles) {
    if (IsShutDown()) return;
    bundles.value ? UseBundles(*bundles.value)
                  : Log::Error("Init resources failure, error message is '{}'.", bundles.error);
    onComplete();
  };
  Workers::Compute(open, {this, finish});
}

// ---- Updatable mode ----

ResourceUpdater& ResourceComponent::Updater() {
  // Each update operation passes through here, so each one throws in another mode or after the
  // shutdown, and the first to pass creates the updater.
  RequireMode(ResourceMode::Updatable);
  if (IsShutDown()) throw Error("The resource component is shut down.");
  EnsureStarted();
  if (!m_Updater) {
    // The verifying cipher is chosen once, at creation. It is the helper's if the helper asks for
    // that, otherwise ApplyRepeatedKey, even when loading uses another cipher.
    m_Updater = Create<ResourceUpdater>(ResourceUpdater::Setup{
        .folder = ResourceFolder(Application::PersistentPath() / kFolderName),
        .verifyWith = ShouldVerifyResourceByDecryptThenCrc() ? LoadingCipher() : ApplyRepeatedKey,
        .findDownloads = &FindDownloads,
        .report = {this, [this](const ResourceUpdateReport& report) { FireUpdateEvent(this, report); }},
    });
  }
  return *m_Updater;
}

CheckVersionListResult ResourceComponent::CheckVersionList(int latestInternalResourceVersion) {
  return Updater().CheckVersionList(latestInternalResourceVersion);
}

void ResourceComponent::UpdateVersionList(int length, int hashCode, int compressedLength, int compressedHashCode,
                                          UpdateVersionListCallbacks callbacks) {
  Updater().UpdateVersionList(m_UpdatePrefixUri, FingerprintOf(length, hashCode),
                              FingerprintOf(compressedLength, compressedHashCode), std::move(callbacks));
}

void ResourceComponent::CheckResources(CheckResourcesCompleteCallback onComplete) {
  // Switches the bundles before the caller is told, so its callback can already load from the list
  // now in use.
  const auto finish = [this, onComplete](auto... counts) {
    FollowUpdater();
    onComplete(counts...);
  };
  Updater().CheckResources({this, finish});
}

void ResourceComponent::UpdateResources(UpdateResourcesCompleteCallback onComplete) {
  // Also follows the updater when the result is false; FollowUpdater does nothing if the list is
  // still the same.
  const auto finish = [this, onComplete](ResourceGroup group, bool result) {
    FollowUpdater();
    onComplete(group, result);
  };
  Updater().UpdateResources(m_UpdatePrefixUri, m_UpdateRetryCount, {this, finish});
}

// Loads go to the bundles of the list in use, which changes when an update is whole.
void ResourceComponent::FollowUpdater() {
  // Lists are compared by address. The same list keeps the current BundleSet, another one gets a
  // new set, and with no list yet the loader stays as it is.
  const auto& list = m_Updater->GetListInUse();
  if (list && (!m_Bundles || &m_Bundles->GetList() != list.get()))
    UseBundles(BundleSet::Downloaded(list, m_Updater->GetFolder().GetPath(), LoadingCipher()));
}

void ResourceComponent::StopUpdateResources() { Updater().Stop(); }
void ResourceComponent::PauseUpdateResources() { Updater().Pause(); }
void ResourceComponent::ResumeUpdateResources() { Updater().Resume(); }

// ---- Decryption ----

void ResourceComponent::InstallDecryptionHelper() {
  // With neither setting filled in, a helper given earlier through SetDecryptionHelper remains, or
  // none, and then LoadingCipher falls back to ApplyRepeatedKey.
  if (m_DecryptionHelperTypeName.empty() && !m_CustomDecryptionHelper) return;
  // The custom helper is the fallback: a valid type name replaces it with a new instance, while an
  // unknown or unsuitable name leaves it in place without an error. The log entry below appears
  // when both fail.
  auto helper = m_CustomDecryptionHelper;
  const Type* type = m_DecryptionHelperTypeName.empty() ? nullptr : Type::Find(m_DecryptionHelperTypeName);
  if (type && type->create && type->IsA(TypeOf<DecryptionHelperBase>()))
    helper = GameObject::Make("")->AddComponent(*type).As<DecryptionHelperBase>();
  if (!helper) {
    return Log::Error(
        "Decryption Helper failed to create (type '{}'). LoadFrom*Decrypt resources fall back to XOR and will fail if "
        "the bundles were built with StreamCipher. Set Engine.StreamCipherDecryptionHelper to match the bundle tool's "
        "encryption.",
        m_DecryptionHelperTypeName);
  }
  // One that sits on this very object, or in a template, stays as it is.
  if (helper->GetGameObject() != GetGameObject() && !helper->GetGameObject()->IsTemplate()) {
    helper->SetName("Decryption Helper");
    helper->GetTransform()->SetParent(GetTransform());
    // Set after the parenting, so that the scale is one relative to this component, whatever the
    // new parent did to it.
    helper->GetTransform()->SetLocalScale(Vector3::One());
  }
  SetDecryptionHelper(helper);
}

void ResourceComponent::SetDecryptionHelper(Handle<DecryptionHelperBase> helper) {
  // By the time m_Started is true, the cipher may already be in a bundle set or the updater.
  // Another helper would then apply to later sets alone, and one session would read with two
  // ciphers.
  if (m_Started) throw Error("You must set decryption helper before add load resource agent helper.");
  m_DecryptionHelper = helper;
}

Cipher ResourceComponent::LoadingCipher() const {
  return m_DecryptionHelper ? m_DecryptionHelper->GetCipher() : ApplyRepeatedKey;
}

bool ResourceComponent::ShouldVerifyResourceByDecryptThenCrc() const {
  return m_DecryptionHelper && m_DecryptionHelper->VerifyIntegrityByDecryptThenCrc();
}

// Decrypts the payload in place and then hashes the result, so the order decides that the
// plaintext is measured. The hashCode goes into the decryption and is not compared with the
// outcome; that is left to the caller. Unlike LoadingCipher, it throws without a helper instead of
// falling back.
uint32_t ResourceComponent::ComputeResourcePlaintextCrc(Bytes encryptedPayload, uint32_t hashCode,
                                                        LoadType loadType) const {
  if (!m_DecryptionHelper) throw Error("Resource decryption helper is invalid.");
  m_DecryptionHelper->Decrypt(encryptedPayload, 0, static_cast<int>(encryptedPayload.size()), hashCode,
                              IsQuick(loadType));
  return Fingerprint::Of(encryptedPayload).hashCode;
}

// ---- Descriptors ----

REFLECT_ENUM(ResourceMode, Unspecified, Package, Updatable)
REFLECT_ENUM(HasAssetResult, NotExist, NotReady, AssetOnDisk, BinaryOnDisk)
REFLECT_ENUM(LoadResourceStatus, Success, NotExist, NotReady, DependencyError, TypeError, AssetError)
REFLECT_ENUM(CheckVersionListResult, Updated, NeedUpdate)

REFLECT(LoadAssetCallbacks, type) {
  // The default stands for the last parameter, so a script may pass the success callback alone.
  type.Constructor<LoadAssetSuccessCallback, LoadAssetFailureCallback>(Defaults(nullptr));
}
REFLECT(LoadBinaryCallbacks, type) {
  type.Constructor<LoadBinarySuccessCallback, LoadAssetFailureCallback>(Defaults(nullptr));
}
REFLECT(UpdateVersionListCallbacks, type) {
  using Handler = decltype(UpdateVersionListCallbacks::onSuccess);
  type.Constructor<Handler, Handler>(Defaults(nullptr));
}

REFLECT(ResourceGroup, type) {
  type.ReadOnly("TotalCount", &ResourceGroup::totalCount);
  type.ReadOnly("ReadyCount", &ResourceGroup::readyCount);
}

REFLECT(ResourceComponent, type) {
  using Self = ResourceComponent;
  using Name = const std::string&;
  // The strings are the keys of the saved values: a C++ member may be renamed, but its key must
  // stay for stored scenes to be read.
  type.Saved("m_DecryptionHelperTypeName", &Self::m_DecryptionHelperTypeName);
  type.Saved("m_CustomDecryptionHelper", &Self::m_CustomDecryptionHelper);
  type.Saved("m_UpdateRetryCount", &Self::m_UpdateRetryCount);
  type.Saved("m_LoadAgentCount", &Self::m_LoadAgentCount);
  type.Saved("m_UnloadUnusedInterval", &Self::m_UnloadUnusedInterval);

  type.Property("ResourceMode", &Self::GetResourceMode);
  type.Property("InternalResourceVersion", &Self::InternalResourceVersion);
  type.Property("LoadWaitingTaskCount", &Self::LoadWaitingTaskCount);
  type.Property("UpdatePrefixUri", &Self::UpdatePrefixUri, &Self::SetUpdatePrefixUri);
  type.Property("UpdateRetryCount", &Self::UpdateRetryCount, &Self::SetUpdateRetryCount);

  const auto noUserData = Defaults(nullptr);
  type.Method("HasAsset", &Self::HasAsset);
  type.Method("TryGetIsLoadFromBinary", &Self::TryGetIsLoadFromBinary);
  // The three overloads share one script name. Overloaded picks each by its parameter list, since
  // &Self::LoadAsset alone would be ambiguous.
  type.Method("LoadAsset", Overloaded<Name, LoadAssetCallbacks, Value>(&Self::LoadAsset), noUserData);
  type.Method("LoadAsset", Overloaded<Name, int, LoadAssetCallbacks, Value>(&Self::LoadAsset), noUserData);
  type.Method("LoadAsset", Overloaded<Name, const Type*, int, LoadAssetCallbacks, Value>(&Self::LoadAsset), noUserData);
  type.Method("LoadAllAssets", &Self::LoadAllAssets, noUserData);
  type.Method("LoadBinary", &Self::LoadBinary, noUserData);
  type.Method("LoadResource", &Self::LoadResource, noUserData);
  type.Method("UnloadAsset", &Self::UnloadAsset);
  type.Method("UnloadUnusedAssets", &Self::UnloadUnusedAssets);

  type.Method("InitResources", &Self::InitResources);
  type.Method("CheckVersionList", &Self::CheckVersionList);
  type.Method("UpdateVersionList", &Self::UpdateVersionList);
  type.Method("CheckResources", &Self::CheckResources);
  type.Method("UpdateResources", &Self::UpdateResources);
  type.Method("StopUpdateResources", &Self::StopUpdateResources);
  type.Method("PauseUpdateResources", &Self::PauseUpdateResources);
  type.Method("ResumeUpdateResources", &Self::ResumeUpdateResources);
  type.Method("SetDecryptionHelper", &Self::SetDecryptionHelper);
}

}  // namespace Framework
