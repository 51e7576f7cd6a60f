/*
 * Answers the story engine's requests by translating its paths into asset names and loading those
 * through the game's resource component. Each public request first awaits the path map, and then
 * goes to the base class with the map in place. The runners at the end do the work: the loader
 * fetches one asset and reports an object, a script or a bare path, while the two locators search
 * a copy of the map's keys. m_Locations and LocationsCache describe the same map and are replaced
 * together. When a story ends, loaded resources are released except those that the engine's own UI
 * still needs.
 */
#include "client/story/zuvi_resource_provider.h"

#include "client/shell/game_main.h"
#include "framework/base/log.h"
#include "framework/fablet/script.h"
#include "framework/resources/resource_component.h"
#include "runtime/assets/asset_kind.h"
#include "runtime/core/json.h"
#include "runtime/core/text.h"
#include "runtime/reflect/reflect.h"

namespace GamePlay {

using namespace Runtime;
using Fablet::Engine;
namespace Log = Framework::Log;

namespace {

// Matches whole path segments only: with the prefix "UI", both "UI" and "UI/Title" match, but
// "UIExtra/Title" does not. An empty prefix matches nothing, so a prefix left unset in the
// configuration does not retain every resource.
bool IsUnderPathPrefix(std::string_view path, std::string_view prefix) {
  if (prefix.empty()) return false;
  return path == prefix || (path.starts_with(prefix) && path.size() > prefix.size() && path[prefix.size()] == '/');
}

// The part after the last "/", or all of it.
std::string_view FileOf(std::string_view path) {
  const size_t slash = path.rfind('/');
  return slash == path.npos ? path : path.substr(slash + 1);
}

}  // namespace

const std::vector<std::string>& ZuviResourceProvider::EngineHeldManagedTextDocs() {
  static const std::vector<std::string> kDocs = {"CharacterNames", "Script", "Tips"};
  return kDocs;
}

// ---- The path map ----

Task<> ZuviResourceProvider::LoadAllLocations() { return LoadLocations(this); }

// The first caller starts the load, callers that come meanwhile wait for the same source, and once
// the map is filled the method returns at once. A failed load completes the source as well, so
// waiters go on with an empty map and a later request tries again.
Task<> ZuviResourceProvider::LoadLocations(Handle<ZuviResourceProvider> self) {
  if (!self->m_Locations.empty()) co_return;
  if (self->m_CompletionSource) {
    // The task is held in a local because finish empties m_CompletionSource before it completes
    // the source.
    const Task<> pending = self->m_CompletionSource->GetTask();
    co_await pending;
    co_return;
  }
  const Task<>::Source source;
  self->m_CompletionSource = source;
  // The member is cleared before Complete, so that a waiter resumed by it finds no load in
  // progress and can start a new one. The source is captured by value, which lets the waiters be
  // released even when the provider is gone.
  const auto finish = [self, source] {
    if (self) self->m_CompletionSource.reset();
    source.Complete();
  };
  if (!GameMain::Resource) {
    finish();
    co_return;
  }
  Framework::LoadAssetCallbacks callbacks{
      .onSuccess =
          [self, finish](const std::string&, const Value& asset, float, const Value&) {
            const auto text = asset.AsObject<TextAsset>();
            // The text is read before its asset is unloaded, and finish comes last so that the
            // waiters find the map filled. The unload does not depend on the provider still being
            // there or on the asset being a text.
            if (self && text) self->ReadLocations(text->Text());
            if (GameMain::Resource) GameMain::Resource->UnloadAsset(asset);
            finish();
          },
      .onFailure =
          [finish](const std::string&, Framework::LoadResourceStatus, const std::string& message, const Value&) {
            Log::Warning("Fablet: The story path map could not be loaded: {}", message);
            finish();
          }};
  GameMain::Resource->LoadAsset(kPathMapAsset, std::move(callbacks));
  co_await source.GetTask();
}

std::pair<ZuviResourceProvider::Locations, std::vector<std::string>> ZuviResourceProvider::ParseLocations(
    std::string_view text) {
  std::pair<Locations, std::vector<std::string>> parsed;
  const JsonNode root = JsonNode::Parse(text, kPathMapAsset);
  for (const auto& [key, value] : root.Members()) {
    const std::string& asset = value.Text();
    // emplace never overwrites, so a key that comes twice keeps its first asset name and is listed
    // once in the order.
    if (parsed.first.emplace(key, asset).second) parsed.second.emplace_back(key);
  }
  return parsed;
}

// A map that does not parse counts as one that failed to load: it is tried again on the next request.
void ZuviResourceProvider::ReadLocations(std::string_view text) {
  try {
    // Parsing goes into locals first: if it throws, neither member has been touched, and the keys
    // in the order still agree with those in the map.
    auto [locations, order] = ParseLocations(text);
    m_Locations = std::move(locations);
    LocationsCache = std::move(order);
  } catch (const std::exception& error) {
    Log::Error("Fablet: The story path map is unreadable: {}", error.what());
  }
}

std::string ZuviResourceProvider::ResolveResourcePath(const std::string& path) const {
  return ResolveResourcePath(path, m_Locations, LocationsCache);
}

// For "Chars/Hero" the folder is "Chars/" and the ending "/Hero". "Chars/A/Hero" and
// "Chars/Main/Hero" both fit, and the second wins because it is longer; "Chars/AntiHero" lacks the
// slash before the name and is passed over. An empty path, an empty map and an exact key all
// return the path at once.
std::string ZuviResourceProvider::ResolveResourcePath(const std::string& path, const Locations& locations,
                                                      const std::vector<std::string>& order) {
  if (path.empty() || locations.empty() || locations.contains(path)) return path;
  const std::string_view file = FileOf(path);
  // A path that ends in "/" has no file name to search for.
  if (file.empty()) return path;
  // The folder keeps its trailing slash, so "Chars/" does not match keys under "Chars2/". A bare
  // file name has an empty folder and may match in any folder.
  const std::string_view folder = std::string_view(path).substr(0, path.size() - file.size());
  const std::string ending = fmt::format("/{}", file);
  const std::string* best = nullptr;
  for (const std::string& key : order) {
    if (key != file && !key.ends_with(ending)) continue;
    if (!folder.empty() && !key.starts_with(folder)) continue;
    // Only a strictly longer key replaces the best one, so among keys of equal length the first in
    // the file's order wins.
    if (!best || key.size() > best->size()) best = &key;
  }
  return best ? *best : path;
}

// ---- Requests ----

Task<std::optional<CustomResourceProvider::Resource>> ZuviResourceProvider::LoadResource(std::string path,
                                                                                         const Type& type) {
  return LoadMapped(this, std::move(path), &type);
}

// Takes a handle because the provider may be destroyed while the map loads. The handle is tested
// after the wait, before anything of the provider is used.
Task<std::optional<CustomResourceProvider::Resource>> ZuviResourceProvider::LoadMapped(
    Handle<ZuviResourceProvider> self, std::string path, const Type* type) {
  co_await self->LoadAllLocations();
  if (!self) co_return std::nullopt;
  co_return co_await self->CustomResourceProvider::LoadResource(path, *type);
}

Task<std::vector<std::string>> ZuviResourceProvider::LocateResources(std::string folder, const Type& type) {
  // A coroutine does not keep its object alive, so this handle, not the bare this pointer, tells
  // after the wait whether the provider still exists.
  const Handle<ZuviResourceProvider> self = this;
  co_await LoadAllLocations();
  if (!self) co_return std::vector<std::string>();
  co_return co_await self->CustomResourceProvider::LocateResources(folder, type);
}

Task<std::vector<CustomResourceProvider::Folder>> ZuviResourceProvider::LocateFolders(std::string folder) {
  const Handle<ZuviResourceProvider> self = this;
  co_await LoadAllLocations();
  if (!self) co_return std::vector<Folder>();
  co_return co_await self->CustomResourceProvider::LocateFolders(folder);
}

// Only the map is consulted, and the type plays no part. A path that is absent from the map
// therefore gives false here, although LoadResource would still try it as an asset name.
Task<bool> ZuviResourceProvider::ResourceExists(std::string path, const Type&) {
  const Handle<ZuviResourceProvider> self = this;
  co_await LoadAllLocations();
  co_return self && self->m_Locations.contains(self->ResolveResourcePath(path));
}

CustomResourceProvider::LoadRunner ZuviResourceProvider::CreateLoadResourceRunner(const std::string& path,
                                                                                  const Type& type) {
  // The runner gets the original path besides the key, so its result is reported under the path
  // that was asked for. Without a map entry the key doubles as the asset name.
  const std::string key = ResolveResourcePath(path);
  const auto mapped = m_Locations.find(key);
  return std::make_shared<ZuviResourceLoader>(path, type, key, mapped == m_Locations.end() ? key : mapped->second,
                                              this);
}

CustomResourceProvider::ResourcesRunner ZuviResourceProvider::CreateLocateResourcesRunner(const std::string& folder,
                                                                                          const Type& type) {
  // The runner receives its own copy of the keys and does not depend on the map afterwards.
  std::vector<std::string> keys;
  for (const auto& [key, asset] : m_Locations) keys.push_back(key);
  return std::make_shared<ZuviResourceLocator>(folder, type, std::move(keys));
}

CustomResourceProvider::FoldersRunner ZuviResourceProvider::CreateLocateFoldersRunner(const std::string& folder) {
  std::vector<std::string> keys;
  for (const auto& [key, asset] : m_Locations) keys.push_back(key);
  return std::make_shared<ZuviFolderLocator>(folder, std::move(keys));
}

void ZuviResourceProvider::DisposeResource(const Resource& resource) {
  // A script holds no asset of the resource component: its text was already unloaded in
  // ZuviResourceLoader::OnLoaded.
  if (!resource.IsValid() || resource.script || !GameMain::Resource) return;
  GameMain::Resource->UnloadAsset(Value(resource.object));
}

// ---- The end of a story ----

void ZuviResourceProvider::UnloadStoryRuntimeResources() {
  // The paths are copied out first, so that the list of loaded resources is not being walked while
  // unloading changes it.
  std::vector<std::string> paths;
  for (const auto& resource : LoadedResources()) paths.push_back(resource.path);
  for (const std::string& path : paths) {
    if (!ShouldRetainForLiveFabletUI(path)) UnloadResourceBlocking(path);
  }
}

bool ZuviResourceProvider::ShouldRetainForLiveFabletUI(const std::string& path) const {
  if (!Engine::Initialized() || path.empty()) return false;
  // Checked ahead of the UI and character settings, so these texts are kept even when the
  // configuration has neither.
  if (IsEngineHeldManagedTextPath(path)) return true;
  const Fablet::Configuration& configuration = Engine::Config();
  if (!configuration.hasUI && !configuration.hasCharacters) return false;
  if (configuration.hasUI &&
      (IsUnderPathPrefix(path, configuration.uiPrefix) || IsUnderPathPrefix(path, configuration.fontPrefix))) {
    return true;
  }
  return configuration.hasCharacters && IsUnderPathPrefix(path, configuration.avatarsPrefix);
}

// With the text prefix "Text", the paths "Text/Tips", "Tips" and "Any/Text/Tips" all match, while
// "Other/Tips" does not. With no prefix set nothing matches, not even the bare name.
bool ZuviResourceProvider::IsEngineHeldManagedTextPath(const std::string& path) const {
  const std::string& prefix = Engine::Config().textPrefix;
  if (prefix.empty()) return false;
  for (const std::string& doc : EngineHeldManagedTextDocs()) {
    if (path == fmt::format("{}/{}", prefix, doc) || path == doc ||
        path.ends_with(fmt::format("/{}/{}", prefix, doc))) {
      return true;
    }
  }
  return false;
}

// ---- Runners ----

ZuviResourceLoader::ZuviResourceLoader(std::string path, const Type& type, std::string key, std::string assetName,
                                       Handle<ZuviResourceProvider> provider)
    : ResourceRunner(std::move(path), type),
      m_Key(std::move(key)),
      m_AssetName(std::move(assetName)),
      m_Provider(provider) {}

void ZuviResourceLoader::Run() {
  if (IsBlank(m_Key)) {
    Log::Error("Fablet: Invalid or empty resource key/path: {}", m_Key);
    // A result with a path but neither object nor script is how this runner reports failure, so
    // whoever waits still gets an answer.
    return Finish({.path = Path()});
  }
  if (!GameMain::Resource) return OnFailed("there is no resource component");
  // The resource component would only log such a name, and never answer.
  if (!m_AssetName.starts_with("Assets/")) return OnFailed("no asset has that name");
  // The runner lives as long as the provider keeps it or someone waits for it: its callbacks keep it, too.
  const auto self = std::static_pointer_cast<ZuviResourceLoader>(shared_from_this());
  Framework::LoadAssetCallbacks callbacks{
      .onSuccess = [self](const std::string&, const Value& asset, float, const Value&) { self->OnLoaded(asset); },
      .onFailure = [self](const std::string&, Framework::LoadResourceStatus, const std::string& message,
                          const Value&) { self->OnFailed(message); }};
  GameMain::Resource->LoadAsset(m_AssetName, std::move(callbacks));
}

// An asset of the requested type, or of one derived from it, is handed over and stays loaded until
// DisposeResource. Otherwise a text asset is turned into a script, and anything else is unloaded
// and reported as a failure.
void ZuviResourceLoader::OnLoaded(const Value& asset) {
  const auto object = asset.AsObject<Object>();
  if (object && TypeOf(*object).IsA(ResourceType())) return Finish({.path = Path(), .object = object});
  const auto text = asset.AsObject<TextAsset>();
  if (!text) {
    Log::Error("Fablet: Loaded asset type mismatch. Asset: {0}, expected: {1}", m_AssetName, ResourceType().name);
    if (GameMain::Resource) GameMain::Resource->UnloadAsset(asset);
    return Finish({.path = Path()});
  }
  // A script is made of the text, which the resource component need not keep.
  Fablet::Resource resource{.path = Path()};
  try {
    // "Scripts/Intro" gives the name "Intro", whereas a path without a slash gives an empty name;
    // the full path is passed along in both cases.
    const std::string_view name = Path().find('/') == std::string::npos ? std::string_view() : FileOf(Path());
    const auto script = Fablet::Script::FromText(std::string(name), text->Text(), Path());
    // Types are compared by address, so the script is handed over only when exactly Script was
    // requested.
    if (&ResourceType() == &TypeOf<Fablet::Script>()) resource.script = script;
  } catch (const std::exception& error) {
    Log::Error("Fablet: {}", error.what());
  }
  // Comes after the script is made, since FromText reads the text out of this asset, and runs also
  // when that threw.
  if (GameMain::Resource) GameMain::Resource->UnloadAsset(asset);
  Finish(std::move(resource));
}

void ZuviResourceLoader::OnFailed(const std::string& message) {
  Log::Error("Fablet: Failed to load asset '{}': {}", m_AssetName, message);
  Finish({.path = Path()});
}

void ZuviResourceLoader::Finish(Fablet::Resource resource) {
  // The first result stands: a callback that arrives once the runner is done cannot replace it.
  if (!IsDone()) SetResult(std::move(resource));
}

// Needs no asset, only the keys, so the result is set before Run returns.
void ZuviResourceLocator::Run() { SetResult(Fablet::ResourcePaths::InFolder(m_Keys, Path())); }

ZuviFolderLocator::ZuviFolderLocator(std::string folder, std::vector<std::string> keys)
    : ResourceRunner(std::move(folder), TypeOf<Fablet::Folder>()), m_Keys(std::move(keys)) {}

void ZuviFolderLocator::Run() {
  std::vector<Fablet::Folder> folders;
  for (std::string& path : Fablet::ResourcePaths::FoldersIn(m_Keys, Path())) folders.push_back({std::move(path)});
  SetResult(std::move(folders));
}

REFLECT(ZuviResourceProvider, type) {}

}  // namespace GamePlay
