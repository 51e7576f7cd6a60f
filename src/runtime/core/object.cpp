/*
 * Tracks living objects in numbered slots and carries out their destruction. Construction admits
 * an object to a slot and puts the slot's generation in its id; eviction raises the generation, so
 * old ids stop matching. Destroy only queues, DestroyTogether runs hooks and evicts at once, and
 * FinishDestruction frees the memory. They all share one table.
 */
#include "runtime/core/object.h"

#include <memory>
#include <ranges>

#include "runtime/core/console.h"
#include "runtime/core/error.h"
#include "runtime/core/scoped.h"

namespace Runtime {
namespace {

// Gives s_Generations something to point at before the first object is admitted.
constexpr uint32_t kNoTenant[] = {UINT32_MAX};

// Holds the memory of every object, living or awaiting the end of the frame.
struct ObjectTable {
  // Slot 0 holds no object and never becomes vacant, so LiveCount leaves it out.
  std::vector<Object*> tenants{nullptr};
  std::vector<uint32_t> generations{kNoTenant[0]};
  std::vector<uint32_t> vacant;
  std::vector<Handle<Object>> condemned;
  std::vector<std::unique_ptr<Object>> destroyed;

  ObjectId Admit(Object& object) {
    if (vacant.empty()) {
      vacant.push_back(static_cast<uint32_t>(tenants.size()));
      tenants.push_back(nullptr);
      generations.push_back(1);
      // push_back may have moved the array, which would leave the old pointer dangling.
      ObjectId::s_Generations = generations.data();
    }
    const uint32_t slot = vacant.back();
    vacant.pop_back();
    tenants[slot] = &object;
    return {slot, generations[slot]};
  }

  void Evict(ObjectId id) {
    tenants[id.slot] = nullptr;
    // Must happen before the slot is used again, or an old id would match the new tenant.
    ++generations[id.slot];
    vacant.push_back(id.slot);
  }
};

ObjectTable& Table() { return Immortal<ObjectTable>(); }

}  // namespace

const uint32_t* ObjectId::s_Generations = kNoTenant;

ObjectId Detail::IdOf(const Object* object) { return object ? object->Id() : ObjectId{}; }

void Detail::ThrowFalseHandle(ObjectId id) {
  throw Error(id.IsNone() ? "An object is missing where one is needed." : "An object was used after its destruction.");
}

Object::Object() : m_Id(Table().Admit(*this)) {}

Object::~Object() {
  // Still in the table only when the constructor of a derived class threw.
  if (m_Id.IsAlive()) Table().Evict(m_Id);
}

Handle<Object> Object::Find(ObjectId id) { return {id.IsAlive() ? Table().tenants[id.slot] : nullptr, id}; }

size_t Object::LiveCount() { return Table().tenants.size() - 1 - Table().vacant.size(); }

std::vector<Handle<Object>> Object::AllLive() {
  std::vector<Handle<Object>> live;
  for (Object* tenant : Table().tenants) {
    if (tenant) live.emplace_back(tenant);
  }
  return live;
}

void Object::FinishDestruction() {
  // Hooks and destructors may destroy further objects.
  ObjectTable& table = Table();
  while (!table.condemned.empty() || !table.destroyed.empty()) {
    // The list is taken out first, since hooks may add to it during the loop. Memory is freed only
    // once no Destroy call is pending.
    for (const auto& object : std::exchange(table.condemned, {})) DestroyImmediate(object);
    if (table.condemned.empty()) std::exchange(table.destroyed, {}).clear();
  }
}

void Object::Teardown::Add(Object& object) {
  // An object reached twice, by a duplicate handle or through a ring of owners, is dismantled
  // once.
  if (std::exchange(object.m_Dying, true)) return;
  // Entered before its hooks run, so an owner stands ahead of what it adds.
  m_Dying.emplace_back(&object);
  Guarded([&] { object.Dismantle(*this); });
}

void Destroy(Handle<Object> object) {
  // Queuing an object twice does no harm: its handle is false by the second turn, and is skipped.
  if (object) Table().condemned.push_back(object);
}

void DestroyImmediate(Handle<Object> object) { DestroyTogether({&object, 1}); }

void DestroyTogether(std::span<const Handle<Object>> objects) {
  Object::Teardown teardown;
  // This loop finishes before the first eviction, so hooks can still reach every object in the
  // group.
  for (const auto& object : objects) {
    if (object) teardown.Add(*object);
  }
  // In reverse, so that what is owned leaves before its owner.
  for (const auto& handle : teardown.m_Dying | std::views::reverse) {
    Object& object = *handle;
    Guarded([&] { object.Unlink(); });
    Table().Evict(object.m_Id);
    // From here the table owns the memory, until FinishDestruction clears the list.
    Table().destroyed.emplace_back(&object);
  }
}

}  // namespace Runtime
