/*
 * Keeps objects for reuse under a name and releases idle ones when a pool is over capacity or they
 * have gone unused too long. Register adds an object, Spawn and Unspawn lend it and take it back,
 * and ReleaseDownTo picks what goes. The component advances the pools in real time and runs bulk
 * operations over them by priority. Release actions may call back into a pool, so lists are
 * changed or copied before any action runs.
 */
#include "framework/pools/object_pool.h"

#include <algorithm>

#include "runtime/core/console.h"
#include "runtime/core/error.h"
#include "runtime/reflect/reflect.h"
#include "runtime/scene/application.h"
#include "runtime/scene/time.h"

namespace Framework {

using namespace Runtime;

void ObjectPool::SetSettings(const Settings& settings) {
  // Checked before the assignment, so refused settings leave the old ones in force.
  if (settings.capacity < 0 || settings.expireTime < 0) throw Error("The limits of pool '{}' are invalid.", Name());
  m_Settings = settings;
  Release();
}

void ObjectPool::Register(std::string name, Handle<Object> object, Action release) {
  m_Items.push_back({std::move(name), object, std::move(release), Time::Real()});
  if (Count() > m_Settings.capacity) Release();
}

// Takes the first idle match in order of registration, or answers null. A locked item can still be
// spawned: the lock only keeps it from being released.
Handle<Object> ObjectPool::Spawn(const std::string& name) {
  for (Item& item : m_Items) {
    if (item.inUse || !item.object || item.name != name) continue;
    item.inUse = true;
    return item.object;
  }
  return nullptr;
}

void ObjectPool::Change(Handle<Object> object, const auto& change) {
  // After Close the list is empty, so an object handed back late is ignored here instead of
  // throwing as unknown.
  if (m_Closed) return;
  const auto item = std::ranges::find(m_Items, object, &Item::object);
  if (item == m_Items.end()) throw Error("The object is not in pool '{}'.", Name());
  change(*item);
}

void ObjectPool::Unspawn(Handle<Object> object) {
  Change(object, [](Item& item) {
    item.inUse = false;
    // Expiry counts from the return, not from the spawn, so a long use does not make an item
    // spent.
    item.lastUsed = Time::Real();
  });
  if (Count() > m_Settings.capacity) Release();
}

void ObjectPool::SetLocked(Handle<Object> object, bool locked) {
  Change(object, [&](Item& item) { item.locked = locked; });
}

void ObjectPool::SetPriority(Handle<Object> object, int priority) {
  Change(object, [&](Item& item) { item.priority = priority; });
}

void ObjectPool::ReleaseDownTo(int capacity) {
  // Any release restarts the automatic interval, also one that Register or Unspawn set off.
  // Without the reset, Advance would release in every update once the interval had passed.
  m_SinceRelease = 0;
  const auto isSpent = [&](const Item& item) {
    return !item.object || Time::Real() - item.lastUsed >= m_Settings.expireTime;
  };
  std::vector<Item> idle;
  // An item whose object has been destroyed goes even if in use or locked, as it can't be spawned
  // again. Other used or locked items stay, so the pool may remain above capacity.
  std::ranges::copy_if(m_Items, std::back_inserter(idle),
                       [](const Item& item) { return !item.object || (!item.inUse && !item.locked); });
  // False sorts before true, so spent items come first, then lower priority, then the longest
  // unused. With 5 items, 2 of them in use, and a capacity of 2, a spent one goes first, then
  // priority 0, then priority 1.
  std::ranges::sort(idle, {},
                    [&](const Item& item) { return std::tuple(!isSpent(item), item.priority, item.lastUsed); });

  // All are taken out before any is released, which may call the pool again.
  std::vector<Action> releases;
  for (const Item& item : idle) {
    // Spent items go whatever the count; the first unspent one at or below capacity ends the loop.
    if (!isSpent(item) && Count() <= capacity) break;
    std::erase_if(m_Items, [&](const Item& each) { return each.object == item.object; });
    releases.push_back(item.release);
  }
  for (const Action& release : releases) Guarded(release);
}

void ObjectPool::Advance(float realSeconds) {
  m_SinceRelease += realSeconds;
  if (m_SinceRelease >= m_Settings.autoReleaseInterval) Release();
}

void ObjectPool::Close() {
  // Set first, so that a release action that returns another object to this pool does nothing.
  // Items in use or locked are released too.
  m_Closed = true;
  for (const Item& item : std::exchange(m_Items, {})) Guarded(item.release);
}

Handle<ObjectPool> ObjectPoolComponent::CreateObjectPool(std::string name, const ObjectPool::Settings& settings) {
  // Only living pools are found, so the name of a destroyed pool can be taken again.
  if (GetObjectPool(name)) throw Error("There already is an object pool '{}'.", name);
  const auto pool = Create<ObjectPool>(settings);
  pool->SetName(std::move(name));
  return m_Pools.emplace_back(pool);
}

Handle<ObjectPool> ObjectPoolComponent::GetObjectPool(const std::string& name) const {
  const auto found = std::ranges::find_if(m_Pools, [&](const auto& pool) { return pool && pool->Name() == name; });
  return found == m_Pools.end() ? nullptr : *found;
}

void ObjectPoolComponent::Awake() {
  FrameworkComponent::Awake();
  Application::On().lowMemory.Add({this, &ObjectPoolComponent::ReleaseAllUnused});
}

void ObjectPoolComponent::OnModuleUpdate(float, float realSeconds) {
  // A copy, since a release action may add a pool and so move the storage of m_Pools; the check
  // skips a pool destroyed on the way.
  for (const auto& pool : std::vector(m_Pools)) {
    if (pool) pool->Advance(realSeconds);
  }
}

void ObjectPoolComponent::ForEachPool(void (ObjectPool::*operation)()) {
  // Dead handles must go before the sort, which dereferences each one. Lower priorities run first,
  // and the loop checks again because an operation may destroy a later pool.
  std::erase_if(m_Pools, [](const auto& pool) { return !pool; });
  auto pools = m_Pools;
  std::ranges::sort(pools, {}, [](const auto& pool) { return pool->GetSettings().priority; });
  for (const auto& pool : pools) {
    if (pool) (*pool.*operation)();
  }
}

REFLECT(ObjectPool::Settings, type) {
  type.SavedAndField("AutoReleaseInterval", &ObjectPool::Settings::autoReleaseInterval);
  type.SavedAndField("Capacity", &ObjectPool::Settings::capacity);
  type.SavedAndField("ExpireTime", &ObjectPool::Settings::expireTime);
  type.SavedAndField("Priority", &ObjectPool::Settings::priority);
}

REFLECT(ObjectPool, type) {
  // Writing this goes through SetSettings, with its check and its release.
  type.Property("Settings", &ObjectPool::GetSettings, &ObjectPool::SetSettings);
  type.Property("Count", &ObjectPool::Count);
  type.Method("Release", &ObjectPool::Release);
  type.Method("ReleaseAllUnused", &ObjectPool::ReleaseAllUnused);
}

REFLECT(ObjectPoolComponent, type) {
  type.Property("Count", &ObjectPoolComponent::Count);
  type.Method("GetObjectPool", &ObjectPoolComponent::GetObjectPool);
  type.Method("Release", &ObjectPoolComponent::Release);
  type.Method("ReleaseAllUnused", &ObjectPoolComponent::ReleaseAllUnused);
}

}  // namespace Framework
