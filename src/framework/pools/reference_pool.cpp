#include "framework/pools/reference_pool.h"

#include <typeindex>
#include <unordered_map>
#include <vector>

#include "framework/base/framework_component.h"
#include "runtime/core/scoped.h"
#include "runtime/reflect/reflect.h"

namespace Framework {

using namespace Runtime;

namespace {

constexpr size_t kMostSparesOfAType = 1024;

// A type has a list once it has been asked for.
auto& Spares() { return Immortal<std::unordered_map<std::type_index, std::vector<std::shared_ptr<IReference>>>>(); }

}  // namespace

void ReferencePool::Release(std::shared_ptr<IReference> reference) {
  if (!reference) return;
  IReference& record = *reference;
  record.Clear();
  const auto list = Spares().find(typeid(record));
  if (list != Spares().end() && list->second.size() < kMostSparesOfAType) list->second.push_back(std::move(reference));
}

int ReferencePool::SpareCount() {
  size_t count = 0;
  for (const auto& [type, spares] : Spares()) count += spares.size();
  return static_cast<int>(count);
}

void ReferencePool::ClearAll() { Spares().clear(); }

void ReferencePool::RemoveSpares(const std::type_info& type) {
  if (const auto list = Spares().find(type); list != Spares().end()) list->second.clear();
}

std::shared_ptr<IReference> ReferencePool::TakeSpare(const std::type_info& type) {
  auto& spares = Spares()[type];
  while (!spares.empty()) {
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
