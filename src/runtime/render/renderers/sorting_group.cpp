#include "runtime/render/renderers/sorting_group.h"

#include "runtime/core/scoped.h"
#include "runtime/reflect/reflect.h"
#include "runtime/scene/transform.h"

namespace Runtime {
namespace {

// By the id of their transform, since asking each ancestor for its components would cost far more.
auto& EnabledGroups() { return Immortal<std::unordered_multimap<uint64_t, Handle<SortingGroup>>>(); }

}  // namespace

SortingGroup* SortingGroup::AtOrAbove(const Transform* place) {
  const auto& groups = EnabledGroups();
  for (; place && !groups.empty(); place = place->Parent().Get()) {
    if (const auto found = groups.find(place->Id().Bits()); found != groups.end()) return found->second.Get();
  }
  return nullptr;
}

void SortingGroup::OnEnable() { EnabledGroups().emplace(GetTransform()->Id().Bits(), this); }

void SortingGroup::OnDisable() {
  auto [entry, end] = EnabledGroups().equal_range(GetTransform()->Id().Bits());
  while (entry != end) entry = entry->second.Id() == Id() ? EnabledGroups().erase(entry) : std::next(entry);
}

REFLECT(SortingGroup, type) {}

}  // namespace Runtime
