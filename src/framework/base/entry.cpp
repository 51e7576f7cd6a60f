/*
 * Keeps one process-wide list of module handles, sorted by falling priority, and runs updates and
 * shutdowns from it. Components join through Register and other modules through their first
 * GetModule; both paths end in Enlist, which keeps the order. Update walks a copy from the front
 * and ShutModulesDown walks copies from the back, so a hook may change the list meanwhile. A
 * handle goes false when its object dies, so handles are tested before use.
 */
#include "framework/base/entry.h"

#include <algorithm>
#include <ranges>

#include "framework/base/log.h"
#include "runtime/core/console.h"
#include "runtime/core/error.h"
#include "runtime/core/scoped.h"
#include "runtime/reflect/reflect.h"
#include "runtime/scene/application.h"
#include "runtime/scene/scenes.h"

namespace Framework {

using namespace Runtime;

namespace {

bool s_ShuttingDown = false;

// In the order of their updates.
std::vector<Handle<Module>>& Modules() { return Immortal<std::vector<Handle<Module>>>(); }

// The room of the last update's copy of the list.
struct SparePass {
  std::vector<Handle<Module>> modules;
};

// Gives the first live module whose runtime type satisfies the predicate, or a null handle. Since
// the list runs by priority, the highest one wins when several fit.
Handle<Module> FindModule(const auto& wanted) {
  const auto found = std::ranges::find_if(
      Modules(), [&](const Handle<Module>& module) { return module && wanted(TypeOf(*Object::Find(module.Id()))); });
  return found == Modules().end() ? nullptr : *found;
}

Handle<Module> FindKindOf(const Type& base) {
  return FindModule([&](const Type& type) { return type.IsA(base); });
}

}  // namespace

Handle<FrameworkComponent> Entry::GetComponent(const Type& type) {
  return FindModule([&](const Type& each) { return &each == &type; }).As<FrameworkComponent>();
}

Handle<Module> Entry::Require(const Type& type) {
  const auto module = FindKindOf(type);
  if (!module) throw Error("The framework has no {}.", type.ShortName());
  return module;
}

Handle<Module> Entry::GetModule(const Type& interface) {
  if (const auto module = FindKindOf(interface)) return module;
  // Nothing enlisted fits, so a class is looked for. When several would do, the order of
  // AllDescribed decides.
  for (const Type* type : Type::AllDescribed()) {
    if (!type->create || !type->IsA(interface) || !type->IsA(TypeOf<Module>())) continue;
    // A component needs a scene object, and so cannot be made on request.
    if (type->IsA(TypeOf<Component>())) continue;
    const auto module = type->create().As<Module>();
    // Puts the new module where the next request finds it, instead of making another.
    Enlist(*module);
    return module;
  }
  throw Error("No module implements {}.", interface.ShortName());
}

void Entry::Shutdown(ShutdownType type) {
  Guarded([&] { Log::Info("Shutting the framework down ({})...", EnumName(type)); });
  ShutModulesDown();
  // None does neither of these: the list is left empty and the application runs on.
  if (type == ShutdownType::Restart) Scenes::Restart();
  if (type == ShutdownType::Quit) Application::Quit();
}

void Entry::Register(FrameworkComponent& component) {
  const Type& type = TypeOf(component);
  if (GetComponent(type)) return Log::Error("The framework already has a {}.", type.ShortName());
  Enlist(component);
}

void Entry::Enlist(Module& module) {
  // Before any module can subscribe, so that the last procedure is left while the scripts still live.
  if (!Application::On().quitting.Contains(&ShutModulesDown)) Application::On().quitting.Add(&ShutModulesDown);

  auto& modules = Modules();
  // Dead handles must go first, because the search below dereferences each one for its priority.
  std::erase_if(modules, [](const Handle<Module>& each) { return !each; });
  // Inserting before the first strictly lower priority keeps equals in order of arrival: with 7,
  // 3, 3, 0 listed, a new 3 goes just before the 0.
  const auto firstLower =
      std::ranges::find_if(modules, [&](const Handle<Module>& each) { return each->Priority() < module.Priority(); });
  modules.emplace(firstLower, &module);
}

void Entry::Retire(Module& module) {
  // The flag is set before the hook runs, so a component that is dismantled after or during its
  // shutdown does not get OnShutdown twice. A component that Register refused is not in the list,
  // and is left alone.
  if (std::ranges::count(Modules(), Handle<Module>(&module)) == 0 || std::exchange(module.m_ShutDown, true)) return;
  Guarded([&] { module.OnShutdown(); });
}

void Entry::Update(float seconds, float realSeconds) {
  // A copy, since modules may come and go during the pass. Its room is kept for the next frame, which then allocates
  // nothing.
  auto pass = std::move(Immortal<SparePass>().modules);
  pass.assign(Modules().begin(), Modules().end());
  for (const auto& module : pass) {
    // Tested at its turn rather than when copied, since an earlier module of this pass may have
    // destroyed this one or shut it down.
    if (module && !module->IsShutDown()) Guarded([&] { module->OnModuleUpdate(seconds, realSeconds); });
  }
  pass.clear();
  Immortal<SparePass>().modules = std::move(pass);
}

void Entry::ShutModulesDown() {
  // A hook may ask for a shutdown while one is running; the nested call ends here and the outer
  // one finishes the work.
  if (s_ShuttingDown) return;
  const ScopedValue shuttingDown(s_ShuttingDown, true);
  const auto inReverse = [](const auto& step) {
    const auto modules = Modules();
    for (const auto& module : modules | std::views::reverse) {
      if (module && !module->IsShutDown()) Guarded([&] { step(*module); });
    }
  };
  inReverse([](Module& module) { module.BeforeShutdown(); });
  inReverse(&Retire);
  Modules().clear();
}

REFLECT_ENUM(ShutdownType, None, Restart, Quit)

REFLECT(Entry, type) {
  type.Static("GetComponent", [](const Type& component) { return Entry::GetComponent(component); });
  type.Static("Shutdown", &Entry::Shutdown);
}

}  // namespace Framework
