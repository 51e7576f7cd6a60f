#include "framework/pools/reference_pool.h"

#include <deque>
#include <vector>

#include "framework/base/framework_component.h"
#include "runtime/core/scoped.h"
#include "runtime/reflect/reflect.h"

namespace Framework {

using namespace Runtime;

namespace {

// A busy frame hands a few thousand packets over, which would otherwise be made anew in the next.
constexpr size_t kMostSparesOfAType = 4096;
// How many turns ahead a spare is fetched.
constexpr size_t kFetchedAhead = 4;
// What a shared pointer made with its record keeps in front of it: the counts that every copy reads.
constexpr uintptr_t kSharedCountBytes = 16;

struct Spares {
  const std::type_info* type;
  std::vector<std::shared_ptr<IReference>> records;
};

// A type has a list once it has been asked for. There are few types and a record goes in and out for every packet and
// event, so they are searched by the address of their type first, and the list found last is tried before them all:
// a run of packets asks for one type again and again.
auto& AllSpares() { return Immortal<std::deque<Spares>>(); }
Spares* s_Recent = nullptr;  // cleared with the lists

std::vector<std::shared_ptr<IReference>>* Find(const std::type_info& type) {
  if (s_Recent && s_Recent->type == &type) return &s_Recent->records;
  for (Spares& spares : AllSpares()) {
    if (spares.type == &type) return &(s_Recent = &spares)->records;
  }
  for (Spares& spares : AllSpares()) {
    if (*spares.type == type) return &(s_Recent = &spares)->records;
  }
  return nullptr;
}

}  // namespace

void ReferencePool::Release(std::shared_ptr<IReference> reference) {
  if (!reference) return;
  IReference& record = *reference;
  record.Clear();
  const auto list = Find(typeid(record));
  if (list && list->size() < kMostSparesOfAType) list->push_back(std::move(reference));
}

int ReferencePool::SpareCount() {
  size_t count = 0;
  for (const Spares& spares : AllSpares()) count += spares.records.size();
  return static_cast<int>(count);
}

void ReferencePool::ClearAll() {
  s_Recent = nullptr;
  AllSpares().clear();
}

void ReferencePool::RemoveSpares(const std::type_info& type) {
  if (const auto list = Find(type)) list->clear();
}

std::shared_ptr<IReference> ReferencePool::TakeSpare(const std::type_info& type) {
  auto* list = Find(type);
  if (!list) list = &AllSpares().emplace_back(&type).records;
  auto& spares = *list;
  while (!spares.empty()) {
    // A spare has waited out of the caches since its release, and a run of packets takes one after another: the one
    // that goes a few turns later is asked for now, with the count that the shared pointer keeps just before it.
    if (spares.size() > kFetchedAhead) {
      const auto later = reinterpret_cast<uintptr_t>(spares[spares.size() - 1 - kFetchedAhead].get());
      __builtin_prefetch(reinterpret_cast<const void*>(later - kSharedCountBytes));
      __builtin_prefetch(reinterpret_cast<const void*>(later));
    }
    auto spare = std::move(spares.back());
    spares.pop_back();
    if (spare.use_count() > 1) continue;
    // Whoever held it after its release may have written to it.
    spare->Clear();
    return spare;
  }
  return nullptr;
}

// The pool's place in the start scene: the spares go when the framework does.
class ReferencePoolComponent final : public FrameworkComponent {
  void OnShutdown() override { ReferencePool::ClearAll(); }
};

REFLECT(IReference, type) { type.Method("Clear", &IReference::Clear); }

REFLECT(ReferencePool, type) {
  type.Static("Release", &ReferencePool::Release);
  type.Static("ClearAll", &ReferencePool::ClearAll);
  type.StaticProperty("SpareCount", &ReferencePool::SpareCount);
}

REFLECT(ReferencePoolComponent, type) {}

}  // namespace Framework
