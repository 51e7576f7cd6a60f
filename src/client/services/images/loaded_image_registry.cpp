/*
 * Keeps each entry in one of two states: in use, with a RefCount above 0 and its key absent from
 * m_Lru, or idle, with a RefCount of 0 and its key in m_Lru. Acquire and Register bring an idle
 * entry back into use, and the last Release makes it idle and trims the set. Whichever way an
 * entry leaves, its objects go through ReleaseResources, which reads from the ownership record
 * what has to be freed.
 */
#include "client/services/images/loaded_image_registry.h"

#include "client/shell/component_manager.h"
#include "framework/base/log.h"
#include "framework/resources/resource_component.h"

namespace Engine {

using namespace Runtime;

int LoadedImageRegistry::ActiveCount() const {
  return static_cast<int>(
      std::ranges::count_if(m_Entries, [](const auto& entry) { return entry.second.RefCount > 0; }));
}

// A sprite that was destroyed behind the registry's back, by a scene unload say, takes its entry with it.
LoadedImageRegistry::Entry* LoadedImageRegistry::TryGetEntry(const std::string& key) {
  if (key.empty()) return nullptr;
  const auto found = m_Entries.find(key);
  if (found == m_Entries.end()) return nullptr;
  if (!found->second.DisplaySprite) {
    // A dead sprite does not end the ownership: RemoveEntry still unloads the asset or destroys
    // the texture behind it.
    RemoveEntry(key);
    return nullptr;
  }
  return &found->second;
}

bool LoadedImageRegistry::Acquire(const std::string& key, Handle<Sprite>& sprite) {
  Entry* entry = TryGetEntry(key);
  sprite = entry ? entry->DisplaySprite : nullptr;
  if (!entry) return false;
  // The first user takes the key out of the idle set, so that eviction can't free a sprite that is
  // shown.
  if (entry->RefCount == 0) m_Lru.Remove(key);
  ++entry->RefCount;
  return true;
}

bool LoadedImageRegistry::GetSprite(const std::string& key, Handle<Sprite>& sprite) {
  Entry* entry = TryGetEntry(key);
  sprite = entry ? entry->DisplaySprite : nullptr;
  if (entry && entry->RefCount == 0) m_Lru.Touch(key);
  return entry;
}

void LoadedImageRegistry::Release(const std::string& key) {
  if (key.empty()) return;
  const auto found = m_Entries.find(key);
  if (found == m_Entries.end() || found->second.RefCount < 1) return;
  // With two users the first Release stops here at 1; the second reaches 0 and makes the entry
  // idle.
  if (--found->second.RefCount > 0) return;
  m_Lru.Add(key);
  EvictLruIfNeeded();
}

void LoadedImageRegistry::EvictLruIfNeeded() {
  // With a capacity of 64, the 65th idle key pushes out the one that has been idle and untouched
  // longest.
  while (m_Lru.Count() > m_Lru.Capacity()) {
    const auto oldest = m_Lru.TryRemoveOldest();
    if (oldest && m_Entries.contains(*oldest)) RemoveEntry(*oldest);
  }
}

void LoadedImageRegistry::Register(const std::string& key, Handle<Sprite> displaySprite,
                                   const LoadedImageOwnership& ownership, int refCount) {
  if (key.empty() || refCount < 1 || !displaySprite) return;
  const auto found = m_Entries.find(key);
  if (found == m_Entries.end()) {
    m_Entries.emplace(key, Entry{displaySprite, ownership, refCount});
    return;
  }
  Entry& entry = found->second;
  if (entry.Ownership.FromResourceManager != ownership.FromResourceManager) {
    Framework::Log::Warning("LoadedImageRegistry: ownership mismatch on '{}', only refCount updated.", key);
  }
  // An idle entry comes back into use here as in Acquire. The sprite and ownership passed for a
  // known key are not stored.
  if (entry.RefCount == 0) m_Lru.Remove(key);
  entry.RefCount += refCount;
}

void LoadedImageRegistry::RemoveEntry(const std::string& key) {
  m_Lru.Remove(key);
  const auto found = m_Entries.find(key);
  if (found == m_Entries.end()) return;
  // Moved out before the erase, which destroys the map's entry while its handles are still needed.
  const Entry entry = std::move(found->second);
  m_Entries.erase(found);
  ReleaseResources(entry.DisplaySprite, entry.Ownership);
}

void LoadedImageRegistry::ReleaseResources(Handle<Sprite> sprite, const LoadedImageOwnership& ownership) {
  if (ownership.FromResourceManager && ownership.ResourceAsset) {
    if (const auto resources = ComponentManager::GetResourceComponent()) {
      resources->UnloadAsset(Value(ownership.ResourceAsset));
    }
  }
  // When the resource asset is itself the sprite shown, the ids match and the unload above is its
  // only release. A sprite made from the asset has another id and is destroyed here.
  if (ownership.OwnsDisplaySprite && sprite && sprite.Id() != ownership.ResourceAsset.Id()) ReleaseKilnObject(sprite);
  if (!ownership.FromResourceManager) ReleaseKilnObject(ownership.RuntimeTexture);
}

void LoadedImageRegistry::ReleaseKilnObject(Handle<Object> object) {
  if (object) Destroy(object);
}

int LoadedImageRegistry::ClearLru() {
  int freed = 0;
  while (const auto key = m_Lru.TryRemoveOldest()) {
    const auto found = m_Entries.find(*key);
    if (found == m_Entries.end()) continue;
    // The key has already left the idle set, so skipping it can't repeat the loop.
    if (found->second.RefCount > 0) {
      Framework::Log::Warning("LoadedImageRegistry: LRU key '{}' has refCount={}, skipped.", *key,
                              found->second.RefCount);
      continue;
    }
    const Entry entry = std::move(found->second);
    m_Entries.erase(found);
    ReleaseResources(entry.DisplaySprite, entry.Ownership);
    ++freed;
  }
  return freed;
}

void LoadedImageRegistry::ClearAll() {
  // The map is emptied before anything is freed, so a late Release of an old key finds no entry
  // and does nothing.
  auto entries = std::exchange(m_Entries, {});
  m_Lru.Clear();
  for (const auto& [key, entry] : entries) ReleaseResources(entry.DisplaySprite, entry.Ownership);
}

void LoadedImageRegistry::Discard(const LoadedImagePayload& payload) {
  ReleaseResources(payload.DisplaySprite, payload.Ownership);
}

}  // namespace Engine
