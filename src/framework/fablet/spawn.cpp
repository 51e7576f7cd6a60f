/*
 * Creates and removes named effects and offers both to scripts as the commands spawn and despawn.
 * SpawnAsync loads a template, instantiates it under the engine's root and records it in
 * m_Spawned; DestroySpawnedAsync finds it there by name, lets it play out and removes it. An
 * effect takes part through components: one may receive the text parameters, one may be awaited,
 * and both are optional. The commands pass their token down, so cancelling and hurrying reach the
 * effect.
 */
#include "framework/fablet/spawn.h"

#include "framework/fablet/actors.h"
#include "framework/fablet/command.h"
#include "framework/fablet/resources.h"
#include "runtime/core/text.h"
#include "runtime/scene/game_object.h"
#include "runtime/scene/template.h"
#include "runtime/scene/transform.h"

namespace Fablet {

using namespace Runtime;

namespace {

// Answers the first component that implements the role, or null; further ones are ignored.
template <class Role>
Role* RoleOf(const Handle<GameObject>& object) {
  for (const auto& component : object->Components()) {
    if (auto* role = dynamic_cast<Role*>(component.Get())) return role;
  }
  return nullptr;
}

}  // namespace

Task<> SpawnManager::SpawnAsync(std::string name, std::vector<std::string> parameters, AsyncToken token) {
  auto& resources = Engine::GetServiceOrErr<ResourceProviderManager>();
  const std::string path = fmt::format("{}/{}", Engine::Config().spawnPrefix, name);
  const Resource resource = co_await resources.LoadAsync<GameObject>(path);
  // Checked before anything is made, so a command cancelled during the load leaves no effect
  // behind.
  token.ThrowIfCanceled();
  // The manager is looked up anew because the engine may have shut down during the load.
  const auto manager = Engine::GetService<SpawnManager>();
  const auto original = resource.As<GameObject>();
  if (!manager || !Engine::Root()) throw Error("The story engine went while '{}' loaded.", path);
  if (!original) throw Error("'{}' is not a template.", path);
  // Spawning a name again replaces the old effect at once, without its AwaitDestroy.
  if (const auto previous = manager->GetSpawned(name)) DestroyImmediate(previous);
  const auto effect = Instantiate(original, Engine::Root()->GetTransform());
  effect->SetName(name);
  if (const auto cameras = Engine::GetService<CameraManager>()) {
    for (const auto& transform : effect->GetComponentsInChildren<Transform>(true)) {
      transform->GetGameObject()->SetLayer(cameras->Layer());
    }
  }
  // Recorded before the await below, so GetSpawned and DestroyAll reach an effect that is still
  // coming in.
  manager->m_Spawned[name] = effect;
  if (auto* parameterised = RoleOf<ISpawnParameters>(effect)) {
    // Parameters go in before AwaitSpawn, which may depend on them. The flag tells the effect that
    // the token already asks to finish.
    parameterised->SetSpawnParameters(std::move(parameters), token.IsCompletionRequested());
  }
  if (auto* awaited = RoleOf<IAwaitableSpawn>(effect)) co_await awaited->AwaitSpawn(token);
}

Task<> SpawnManager::DestroySpawnedAsync(std::string name, std::vector<std::string> parameters, AsyncToken token) {
  const Handle<GameObject> effect = GetSpawned(name);
  // Despawning an unknown name does nothing and is no error.
  if (!effect) co_return;
  if (auto* parameterised = RoleOf<ISpawnParameters>(effect))
    parameterised->SetDestroyParameters(std::move(parameters));
  // The effect stays alive and listed under its name until this wait is over.
  if (auto* awaited = RoleOf<IAwaitableSpawn>(effect)) co_await awaited->AwaitDestroy(token);
  DestroyImmediate(effect);
  if (const auto manager = Engine::GetService<SpawnManager>()) manager->m_Spawned.erase(name);
}

Handle<GameObject> SpawnManager::GetSpawned(std::string_view name) const {
  const auto found = m_Spawned.find(name);
  return found == m_Spawned.end() ? nullptr : found->second;
}

void SpawnManager::DestroyAll() {
  // The map is emptied first, so nothing that runs during the destruction finds a dying effect by
  // name.
  for (const auto& [name, effect] : std::exchange(m_Spawned, {})) DestroyImmediate(effect);
}

namespace {

// "spawn NAME params=A;B;C": the texts that the effect reads.
std::vector<std::string> Texts(const StringParameter& parameter) {
  if (!parameter.HasValue()) return {};
  return Split(parameter.Value(), ';');
}

class Spawn final : public Command {
 public:
  Spawn() {
    Declare(m_Name, "", true);
    Declare(m_Params, "params");
    Declare(m_Wait, "wait");
  }
  Task<> ExecuteAsync(AsyncToken token) override {
    // Playback waits for the effect unless the script sets wait to false.
    return WaitOrForget(Engine::GetServiceOrErr<SpawnManager>().SpawnAsync(m_Name.Value(), Texts(m_Params), token),
                        m_Wait.ValueOr(true));
  }

 private:
  StringParameter m_Name;
  StringParameter m_Params;
  BooleanParameter m_Wait;
};

class DestroySpawned final : public Command {
 public:
  DestroySpawned() {
    Declare(m_Name, "", true);
    Declare(m_Params, "params");
    Declare(m_Wait, "wait");
  }
  Task<> ExecuteAsync(AsyncToken token) override {
    return WaitOrForget(
        Engine::GetServiceOrErr<SpawnManager>().DestroySpawnedAsync(m_Name.Value(), Texts(m_Params), token),
        m_Wait.ValueOr(true));
  }

 private:
  StringParameter m_Name;
  StringParameter m_Params;
  BooleanParameter m_Wait;
};

// The initialiser matters for its side effect: it registers the aliases that script parsing looks
// up through Commands::Create.
const bool kRegistered = Commands::Register<Spawn>("spawn") && Commands::Register<DestroySpawned>("despawn");

}  // namespace
}  // namespace Fablet
