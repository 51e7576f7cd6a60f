/*
 * Shares loads and lookups among callers and keeps what they yield. A request is answered from a
 * kept result or joins a runner already in flight; failing both, it makes a runner, records it in
 * a map, runs it and awaits it. Changes to the maps of runners are followed by UpdateLoadProgress,
 * which works from their sizes alone. The provider can go away while a coroutine waits, so the
 * coroutines hold it by a handle and test that before touching its state again.
 */
#include "client/story/custom_resource_provider.h"

#include <algorithm>

#include "runtime/core/error.h"
#include "runtime/core/maths/scalar.h"

namespace GamePlay {

using namespace Runtime;

std::vector<CustomResourceProvider::Resource> CustomResourceProvider::LoadedResources() const {
  std::vector<Resource> resources;
  for (const auto& [path, resource] : m_LoadedResources) resources.push_back(resource);
  return resources;
}

// Types are compared by address, so a resource of a derived type does not count.
bool CustomResourceProvider::ResourceLoaded(const std::string& path, const Type& type) const {
  const auto found = m_LoadedResources.find(path);
  return found != m_LoadedResources.end() && found->second.ObjectType() == &type;
}

// An unserved type or an unknown path answers nullopt, but a path loaded as another served type
// throws.
std::optional<CustomResourceProvider::Resource> CustomResourceProvider::GetLoadedResourceOrNull(
    const std::string& path, const Type& type) const {
  const auto found = m_LoadedResources.find(path);
  if (!SupportsType(type) || found == m_LoadedResources.end()) return std::nullopt;
  const Type* actual = found->second.ObjectType();
  if (actual == &type) return found->second;
  throw Error(
      "Failed to get a loaded resource with path '{}': The loaded resource is of type '{}', while the requested "
      "type is '{}'.",
      path, actual ? actual->name : std::string(), type.name);
}

Task<std::optional<CustomResourceProvider::Resource>> CustomResourceProvider::LoadResource(std::string path,
                                                                                           const Type& type) {
  return Load(this, std::move(path), &type);
}

// Looks first at the load in flight, then at the kept resource, and starts a runner only when
// neither fits the type.
Task<std::optional<CustomResourceProvider::Resource>> CustomResourceProvider::Load(Handle<CustomResourceProvider> self,
                                                                                   std::string path, const Type* type) {
  if (!self->SupportsType(*type)) co_return std::nullopt;
  if (const auto running = self->m_LoadRunners.find(path); running != self->m_LoadRunners.end()) {
    if (&running->second->ResourceType() == type) {
      // The task is taken before the wait, because the map entry may be erased during it.
      const Task<Resource> shared = running->second->Awaitable();
      co_return co_await shared;
    }
    // A path has one load at a time. Asking for it as type B while it loads as type A cancels the
    // A load and goes on to start a new one.
    self->UnloadResourceBlocking(path);
  }
  if (const auto loaded = self->m_LoadedResources.find(path); loaded != self->m_LoadedResources.end()) {
    // A kept resource that is no longer valid, or is of another type, is unloaded and loaded
    // afresh.
    if (loaded->second.IsValid() && loaded->second.ObjectType() == type) co_return loaded->second;
    self->UnloadResourceBlocking(path);
  }
  const LoadRunner runner = self->CreateLoadResourceRunner(path, *type);
  // Recorded before Run, so that a request for this path made during the load joins this runner
  // instead of starting a second.
  self->m_LoadRunners[path] = runner;
  self->UpdateLoadProgress();
  runner->Run();
  const Resource resource = co_await runner->Awaitable();
  if (!self) throw Error("The story resource provider went while '{}' loaded.", path);
  co_return self->HandleResourceLoaded(resource, runner);
}

// Called for the request that began the load, not for those that joined it. The map entry is
// erased only if it still holds this very runner: after a cancellation a newer request may have
// put its own there, and that one must stay.
CustomResourceProvider::Resource CustomResourceProvider::HandleResourceLoaded(const Resource& resource,
                                                                              const LoadRunner& runner) {
  // The runner goes either way: one left behind would answer every later request with its failure.
  if (const auto running = m_LoadRunners.find(runner->Path());
      running != m_LoadRunners.end() && running->second == runner) {
    m_LoadRunners.erase(running);
  }
  // The progress is brought up to date before the throw, so a failed load does not keep IsLoading
  // true.
  if (!resource.IsValid()) {
    UpdateLoadProgress();
    throw Error("Resource '{}' failed to load.", runner->Path());
  }
  m_LoadedResources[resource.path] = resource;
  UpdateLoadProgress();
  return resource;
}

Task<std::vector<CustomResourceProvider::Resource>> CustomResourceProvider::LoadResources(std::string folder,
                                                                                          const Type& type) {
  // Taken before the first wait, so that the loop below can tell whether the provider still exists
  // and stop if not.
  const Handle<CustomResourceProvider> self = this;
  if (!SupportsType(type)) co_return std::vector<Resource>();
  const std::vector<std::string> paths = co_await LocateResources(folder, type);
  std::vector<Task<std::optional<Resource>>> loads;
  for (const std::string& path : paths) {
    if (!self) break;
    loads.push_back(self->LoadResource(path, type));
  }
  std::vector<Resource> resources;
  // Awaited in the order of the located paths, which the results therefore keep. Loads that answer
  // nullopt leave no gap.
  for (const auto& load : loads) {
    if (const auto resource = co_await load) resources.push_back(*resource);
  }
  co_return resources;
}

// Clears a path altogether, its load in flight included, which is why Load calls it before
// starting over with another type.
void CustomResourceProvider::UnloadResourceBlocking(const std::string& path) {
  CancelResourceLoading(path);
  const auto loaded = m_LoadedResources.find(path);
  if (loaded == m_LoadedResources.end()) return;
  // A copy, since the erase destroys the entry that `loaded` points to.
  const Resource resource = loaded->second;
  m_LoadedResources.erase(loaded);
  // Two paths may hold the same object or script. If "a" and "b" both hold X, unloading "a" leaves
  // X alone and unloading "b" disposes of it. The entry is already erased, so it cannot match
  // itself, and null members are not taken as shared.
  const bool shared = std::ranges::any_of(m_LoadedResources, [&](const auto& entry) {
    return (resource.object && entry.second.object == resource.object) ||
           (resource.script && entry.second.script == resource.script);
  });
  if (!shared) DisposeResource(resource);
  LogMessage(fmt::format("Resource '{}' unloaded.", path));
}

void CustomResourceProvider::UnloadResourcesBlocking() {
  // The paths are copied first, because each unload erases from the map being walked. A load in
  // flight for a path that is not loaded yet goes on.
  std::vector<std::string> paths;
  for (const auto& [path, resource] : m_LoadedResources) paths.push_back(path);
  for (const std::string& path : paths) UnloadResourceBlocking(path);
}

void CustomResourceProvider::CancelResourceLoading(const std::string& path) {
  const auto running = m_LoadRunners.find(path);
  if (running == m_LoadRunners.end()) return;
  // This copy keeps the runner alive through Cancel once the map has let go of it. Erasing first
  // means that code run by Cancel finds the path free.
  const LoadRunner runner = running->second;
  m_LoadRunners.erase(running);
  runner->Cancel();
  UpdateLoadProgress();
}

// True for a lookup of any type under this path, folder lookups included.
bool CustomResourceProvider::ResourceLocating(const std::string& path) const {
  return std::ranges::any_of(m_LocateRunners, [&](const auto& entry) { return entry.first.first == path; });
}

void CustomResourceProvider::CancelResourceLocating(const std::string& path, const Type& type) {
  const auto running = m_LocateRunners.find({path, &type});
  if (running == m_LocateRunners.end()) return;
  const LocateRunner runner = running->second;
  m_LocateRunners.erase(running);
  // The map holds two kinds of runner, so the cancellation goes through a visit. Passing the type
  // of Folder cancels a folder lookup.
  std::visit([](const auto& locator) { locator->Cancel(); }, runner);
  UpdateLoadProgress();
}

Task<bool> CustomResourceProvider::ResourceExists(std::string path, const Type& type) {
  if (!SupportsType(type)) co_return false;
  // A filled cache decides alone: a path that it lacks is reported as absent even if it is loaded.
  if (!LocationsCache.empty()) co_return std::ranges::find(LocationsCache, path) != LocationsCache.end();
  if (ResourceLoaded(path, type)) co_return true;
  // The path itself is given as the folder, and it exists only if the lookup returns exactly that
  // path.
  const std::vector<std::string> located = co_await LocateResources(path, type);
  co_return std::ranges::find(located, path) != located.end();
}

Task<std::vector<std::string>> CustomResourceProvider::LocateResources(std::string folder, const Type& type) {
  return Locate(this, std::move(folder), &type);
}

// The result is not kept here, so unless LocationsCache is filled, a call made after this lookup
// has ended starts another.
Task<std::vector<std::string>> CustomResourceProvider::Locate(Handle<CustomResourceProvider> self, std::string folder,
                                                              const Type* type) {
  if (!self->SupportsType(*type)) co_return std::vector<std::string>();
  if (!self->LocationsCache.empty()) co_return Fablet::ResourcePaths::InFolder(self->LocationsCache, folder);
  const LocateKey key{folder, type};
  if (const auto running = self->m_LocateRunners.find(key); running != self->m_LocateRunners.end()) {
    // The key does not tell the kinds of runner apart by itself: a request for resources of type
    // Folder can meet a folder lookup, which yields another result type.
    const auto* locator = std::get_if<ResourcesRunner>(&running->second);
    if (!locator) throw Error("Failed to wait for '{}' resource location runner.", folder);
    const Task<std::vector<std::string>> shared = (*locator)->Awaitable();
    co_return co_await shared;
  }
  const ResourcesRunner runner = self->CreateLocateResourcesRunner(folder, *type);
  self->m_LocateRunners[key] = runner;
  self->UpdateLoadProgress();
  runner->Run();
  const std::vector<std::string> located = co_await runner->Awaitable();
  if (self) self->RemoveLocateRunner(key);
  co_return located;
}

Task<std::vector<CustomResourceProvider::Folder>> CustomResourceProvider::LocateFolders(std::string folder) {
  return LocateFoldersIn(this, std::move(folder));
}

// Keeps the answer for each folder, unlike Locate. Nothing in this class empties m_LocatedFolders,
// so the first answer, even an empty one, serves later calls.
Task<std::vector<CustomResourceProvider::Folder>> CustomResourceProvider::LocateFoldersIn(
    Handle<CustomResourceProvider> self, std::string folder) {
  if (const auto cached = self->m_LocatedFolders.find(folder); cached != self->m_LocatedFolders.end()) {
    co_return cached->second;
  }
  const LocateKey key{folder, &TypeOf<Folder>()};
  if (const auto running = self->m_LocateRunners.find(key); running != self->m_LocateRunners.end()) {
    const auto* locator = std::get_if<FoldersRunner>(&running->second);
    if (!locator) throw Error("Failed to wait for '{}' folder location runner.", folder);
    const Task<std::vector<Folder>> shared = (*locator)->Awaitable();
    co_return co_await shared;
  }
  const FoldersRunner runner = self->CreateLocateFoldersRunner(folder);
  self->m_LocateRunners[key] = runner;
  self->UpdateLoadProgress();
  runner->Run();
  const std::vector<Folder> located = co_await runner->Awaitable();
  // Without the provider the caller still gets its folders; only the bookkeeping is skipped.
  if (self) {
    self->m_LocateRunners.erase(key);
    // Stored before the progress is raised, so a listener that asks for this folder again is
    // answered from the map.
    self->m_LocatedFolders[folder] = located;
    self->UpdateLoadProgress();
  }
  co_return located;
}

void CustomResourceProvider::RemoveLocateRunner(const LocateKey& key) {
  m_LocateRunners.erase(key);
  UpdateLoadProgress();
}

// The more runners, the lower the value: four give 0.25 and two give 0.5. A single one would give
// 1, which means idle, so it is held at 0.999 and IsLoading stays true until the last has gone.
// The value can fall again when a new load begins.
void CustomResourceProvider::UpdateLoadProgress() {
  const size_t running = m_LoadRunners.size() + m_LocateRunners.size();
  const float progress = running == 0 ? 1.0f : std::min(1.0f / static_cast<float>(running), 0.999f);
  // Swapped in before the event, so a listener that reads LoadProgress sees the new value.
  const float previous = std::exchange(m_LoadProgress, progress);
  if (!Maths::Approximately(previous, progress)) OnLoadProgress.RaiseGuarded(progress);
}

}  // namespace GamePlay
