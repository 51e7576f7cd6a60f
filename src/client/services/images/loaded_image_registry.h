#pragma once

#include <string>
#include <unordered_map>

#include "client/services/images/lru_set.h"
#include "runtime/render/sprite.h"

namespace Engine {

// How the objects of one loaded image are to be freed.
struct LoadedImageOwnership {
  bool FromResourceManager = false;
  Runtime::Handle<Runtime::Object> ResourceAsset;  // unloaded through the resource component
  Runtime::Handle<Runtime::Texture> RuntimeTexture;
  bool OwnsDisplaySprite = false;

  static LoadedImageOwnership FromResource(Runtime::Handle<Runtime::Object> resourceAsset, bool ownsDisplaySprite) {
    return {true, resourceAsset, nullptr, ownsDisplaySprite};
  }
  static LoadedImageOwnership FromRuntime(Runtime::Handle<Runtime::Texture> runtimeTexture) {
    return {false, nullptr, runtimeTexture, true};
  }
};

// One finished load, before it is registered.
struct LoadedImagePayload {
  Runtime::Handle<Runtime::Sprite> DisplaySprite;
  LoadedImageOwnership Ownership;
};

// The whole images that UI images show, by the key they were asked for with, each counting its users. One that nobody
// uses stays for a while among the 64 released last, so that showing it again costs no load. Owned by the atlas
// component, on the main thread.
class LoadedImageRegistry {
 public:
  static constexpr int DefaultLruCapacity = 64;

  struct Entry {
    Runtime::Handle<Runtime::Sprite> DisplaySprite;
    LoadedImageOwnership Ownership;
    int32_t RefCount = 0;
  };

  // 0 or less gives the default.
  explicit LoadedImageRegistry(int lruCapacity = DefaultLruCapacity)
      : m_Lru(lruCapacity <= 0 ? DefaultLruCapacity : lruCapacity) {}
  LoadedImageRegistry(const LoadedImageRegistry&) = delete;

  int Count() const { return static_cast<int>(m_Entries.size()); }
  int ActiveCount() const;
  int LruCount() const { return m_Lru.Count(); }
  int LruCapacity() const { return m_Lru.Capacity(); }

  // Takes a reference.
  bool Acquire(const std::string& key, Runtime::Handle<Runtime::Sprite>& sprite);
  // Takes none, but counts as a use.
  bool GetSprite(const std::string& key, Runtime::Handle<Runtime::Sprite>& sprite);
  void Release(const std::string& key);
  // With the number of users that received it. A key that is there already only gains the count.
  void Register(const std::string& key, Runtime::Handle<Runtime::Sprite> displaySprite,
                const LoadedImageOwnership& ownership, int refCount);
  // Frees what nobody uses, and answers how many.
  int ClearLru();
  // Frees everything, used or not.
  void ClearAll();
  static void Discard(const LoadedImagePayload& payload);

 private:
  Entry* TryGetEntry(const std::string& key);
  void EvictLruIfNeeded();
  void RemoveEntry(const std::string& key);
  static void ReleaseResources(Runtime::Handle<Runtime::Sprite> sprite, const LoadedImageOwnership& ownership);
  static void ReleaseKilnObject(Runtime::Handle<Runtime::Object> object);

  std::unordered_map<std::string, Entry> m_Entries;
  LruSet<std::string> m_Lru;
};

}  // namespace Engine
