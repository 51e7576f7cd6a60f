/*
 * Finds framework components by type and caches their handles under the address of the type.
 */
#include "client/shell/component_manager.h"

#include <unordered_map>

#include "framework/base/entry.h"
#include "runtime/core/scoped.h"

namespace Engine::ComponentManager {
namespace {

using namespace Runtime;

struct Components : std::unordered_map<const Type*, Handle<Framework::FrameworkComponent>> {};

}  // namespace

Handle<Framework::FrameworkComponent> GetComponent(const Type& type) {
  auto& cached = Immortal<Components>()[&type];
  // An empty handle is looked up again on every call, so a component that registers late is still
  // found.
  if (!cached) cached = Framework::Entry::GetComponent(type);
  return cached;
}

void ClearCache() { Immortal<Components>().clear(); }

}  // namespace Engine::ComponentManager
