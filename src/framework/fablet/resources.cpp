/*
 * Manages the providers that story resources come from and sorts resource paths into folders.
 * InitializeServiceAsync makes the providers the configuration names, and loads and existence
 * checks ask them in list order, so an earlier provider wins over a later one. The lists of
 * providers and names are parallel: AddProvider fills both, and an index must mean the same
 * provider in each.
 */
#include "framework/fablet/resources.h"

#include <set>

#include "framework/fablet/script.h"

namespace Fablet {

using namespace Runtime;

namespace {

// The part of a path after its folder, when it lies in it: "a/b" in "a" is "b"; anything lies in "".
std::optional<std::string_view> Below(std::string_view path, std::string_view folder) {
  while (folder.ends_with('/')) folder.remove_suffix(1);
  if (folder.empty()) return path;
  // The separator is checked so that "ab/c" does not count as lying in "a". The size test comes
  // first, which keeps the index in range and rejects a path with nothing after the separator.
  if (path.size() <= folder.size() + 1 || !path.starts_with(folder) || path[folder.size()] != '/') return std::nullopt;
  return path.substr(folder.size() + 1);
}

}  // namespace

const Type* Resource::ObjectType() const {
  // A record that holds both counts as a script.
  if (script) return &TypeOf<Script>();
  if (object) return &TypeOf(*object);
  return nullptr;
}

// Not a coroutine: an unknown provider name throws from the call itself instead of failing the
// returned task.
Task<> ResourceProviderManager::InitializeServiceAsync() {
  for (const std::string& name : Engine::Config().providers) {
    const Type* type = Type::Find(name);
    if (!type || !type->create) throw Error("The story engine knows no resource provider '{}'.", name);
    const auto provider = type->create().As<ResourceProvider>();
    if (!provider) throw Error("'{}' is not a story resource provider.", name);
    AddProvider(provider, name);
  }
  return Task<>::Completed();
}

void ResourceProviderManager::DestroyService() {
  for (const auto& provider : std::exchange(m_Providers, {})) {
    // Resources are unloaded while their provider still exists.
    provider->UnloadResourcesBlocking();
    DestroyImmediate(provider);
  }
  m_Names.clear();
}

bool ResourceProviderManager::IsProviderInitialized(std::string_view typeName) const {
  return bool(GetProvider(typeName));
}

Handle<ResourceProvider> ResourceProviderManager::GetProvider(std::string_view typeName) const {
  for (size_t i = 0; i < m_Names.size(); ++i) {
    if (m_Names[i] == typeName && m_Providers[i]) return m_Providers[i];
  }
  return nullptr;
}

void ResourceProviderManager::AddProvider(Handle<ResourceProvider> provider, std::string typeName) {
  provider->SetSurvivesSceneLoad(true);
  m_Providers.push_back(provider);
  m_Names.push_back(std::move(typeName));
}

Task<Resource> ResourceProviderManager::LoadAsync(std::string path, const Type& type) {
  // The coroutine gets its own copy of the list and does not use the manager, so providers may be
  // added or removed while a load is suspended.
  return Load(m_Providers, std::move(path), &type);
}

Task<Resource> ResourceProviderManager::Load(std::vector<Handle<ResourceProvider>> providers, std::string path,
                                             const Type* type) {
  std::exception_ptr failure;
  for (const auto& provider : providers) {
    if (!provider || !provider->SupportsType(*type)) continue;
    try {
      const std::optional<Resource> resource = co_await provider->LoadResource(path, *type);
      if (resource && resource->IsValid()) co_return *resource;
    } catch (const std::exception&) {
      // A failing provider does not end the search. If a later one has the resource, the failure
      // is dropped; otherwise the last failure is rethrown in place of the general error below.
      failure = std::current_exception();
    }
  }
  if (failure) std::rethrow_exception(failure);
  throw Error("No story resource provider has '{}'.", path);
}

Task<bool> ResourceProviderManager::ExistsAsync(std::string path, const Type& type) {
  // Iterates over a copy because the list may change during a suspension. Unlike in a load, an
  // exception from a provider ends the search.
  for (const auto& provider : std::vector(m_Providers)) {
    if (provider && provider->SupportsType(type) && co_await provider->ResourceExists(path, type)) co_return true;
  }
  co_return false;
}

std::vector<std::string> ResourcePaths::InFolder(const std::vector<std::string>& paths, std::string_view folder) {
  std::vector<std::string> found;
  for (const std::string& path : paths) {
    const auto rest = Below(path, folder);
    // In folder "a", the path "a/b" is kept and "a/b/c" is not, because its remainder "b/c" still
    // has a separator.
    if (rest && !rest->empty() && rest->find('/') == rest->npos) found.push_back(path);
  }
  return found;
}

std::vector<std::string> ResourcePaths::FoldersIn(const std::vector<std::string>& paths, std::string_view folder) {
  std::vector<std::string> found;
  std::set<std::string, std::less<>> seen;
  while (folder.ends_with('/')) folder.remove_suffix(1);
  for (const std::string& path : paths) {
    const auto rest = Below(path, folder);
    if (!rest) continue;
    const size_t slash = rest->find('/');
    // Without a separator the path is a resource directly in the folder, and a leading one would
    // give a folder without a name.
    if (slash == rest->npos || slash == 0) continue;
    std::string sub =
        folder.empty() ? std::string(rest->substr(0, slash)) : fmt::format("{}/{}", folder, rest->substr(0, slash));
    // Keeps the order of first appearance: "a/x/1", "a/y/2" and "a/x/3" in "a" give "a/x" and
    // "a/y".
    if (seen.insert(sub).second) found.push_back(std::move(sub));
  }
  return found;
}

}  // namespace Fablet
