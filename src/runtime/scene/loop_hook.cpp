/*
 * Keeps the hooked functions by phase and order, and runs those of equal order as they were added.
 */
#include "runtime/scene/loop_hook.h"

#include <map>

#include "runtime/core/console.h"
#include "runtime/core/scoped.h"

namespace Runtime {
namespace {

using Hooks = std::map<Phase, std::multimap<int, void (*)()>>;

}  // namespace

LoopHook::LoopHook(Phase phase, void (*function)(), int order) { Immortal<Hooks>()[phase].emplace(order, function); }

void LoopHook::Run(Phase phase) {
  for (const auto& [order, function] : Immortal<Hooks>()[phase]) {
    // An error in Launch leaves the loop, so later hooks do not run.
    if (phase == Phase::Launch) {
      function();
    } else {
      Guarded(function);
    }
  }
}

}  // namespace Runtime
