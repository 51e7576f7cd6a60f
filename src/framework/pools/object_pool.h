#pragma once

#include <limits>
#include <string>
#include <vector>

#include "framework/base/framework_component.h"
#include "runtime/core/callback.h"

namespace Framework {

// Keeps objects that are costly to make, such as the instances of forms and entities, by the name of their asset. One
// that is neither in use nor locked is released when it expires or the pool is over capacity: the lowest priority
// first, then the one longest unused. Owned by the ObjectPoolComponent. Times are real seconds.
class ObjectPool final : public Runtime::Object {
 public:
  struct Settings {
    float autoReleaseInterval = 60;
    int capacity = std::numeric_limits<int>::max();
    float expireTime = std::numeric_limits<float>::max();
    int priority = 0;  // among pools: the lowest is emptied first
  };

  explicit ObjectPool(const Settings& settings) : m_Settings(settings) {}

  const Settings& GetSettings() const { return m_Settings; }
  void SetSettings(const Settings& settings);
  int Count() const { return static_cast<int>(m_Items.size()); }

  // Takes a new object, which is in use. `release` must end it; it also runs if the object has been destroyed by
  // others.
  void Register(std::string name, Runtime::Handle<Object> object, Runtime::Action release);
  // An idle object of that name, which is then in use; false when there is none.
  Runtime::Handle<Object> Spawn(const std::string& name);
  // These throw for an object that is not the pool's, unless the pool has been closed.
  void Unspawn(Runtime::Handle<Object> object);
  void SetLocked(Runtime::Handle<Object> object, bool locked);
  void SetPriority(Runtime::Handle<Object> object, int priority);

  void Release() { ReleaseDownTo(m_Settings.capacity); }
  void ReleaseAllUnused() { ReleaseDownTo(0); }

 private:
  friend class ObjectPoolComponent;

  struct Item {
    std::string name;
    Runtime::Handle<Object> object;
    Runtime::Action release;
    double lastUsed = 0;
    int priority = 0;
    bool inUse = true;
    bool locked = false;
  };

  void Change(Runtime::Handle<Object> object, const auto& change);
  void ReleaseDownTo(int capacity);
  void Advance(float realSeconds);
  void Close();

  Settings m_Settings;
  std::vector<Item> m_Items;
  float m_SinceRelease = 0;
  bool m_Closed = false;
};

// Owns the object pools, and releases all that they hold when it shuts down.
class ObjectPoolComponent final : public FrameworkComponent {
 public:
  int Priority() const override { return ModulePriority::kObjectPools; }

  // Throws when the name is taken.
  Runtime::Handle<ObjectPool> CreateObjectPool(std::string name, const ObjectPool::Settings& settings = {});
  Runtime::Handle<ObjectPool> GetObjectPool(const std::string& name) const;
  int Count() const { return static_cast<int>(m_Pools.size()); }

  void Release() { ForEachPool(&ObjectPool::Release); }
  void ReleaseAllUnused() { ForEachPool(&ObjectPool::ReleaseAllUnused); }

 private:
  void Awake() override;
  void OnModuleUpdate(float seconds, float realSeconds) override;
  void OnShutdown() override { ForEachPool(&ObjectPool::Close); }
  void ForEachPool(void (ObjectPool::*operation)());

  std::vector<Runtime::Handle<ObjectPool>> m_Pools;
};

}  // namespace Framework
