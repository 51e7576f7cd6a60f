/*
 * Starts, resets and tears down the story engine, whose static methods all share one EngineState.
 * InitializeAsync runs Initialize for the work and wraps it in Finish, which clears the pending
 * task, tears down after a failure and raises the finished event. Both coroutines carry the life
 * number they started with and compare it with the current one after they resume, because a
 * Destroy or a newer start may have replaced the state meanwhile. Services start front to back and
 * are reset and destroyed back to front.
 */
#include "framework/fablet/engine.h"

#include <fmt/format.h>

#include "framework/fablet/actors.h"
#include "framework/fablet/audio.h"
#include "framework/fablet/printers.h"
#include "framework/fablet/resources.h"
#include "framework/fablet/script_player.h"
#include "framework/fablet/spawn.h"
#include "framework/fablet/state.h"
#include "framework/fablet/text.h"
#include "framework/fablet/ui.h"
#include "framework/fablet/variables.h"
#include "runtime/core/scoped.h"
#include "runtime/scene/game_object.h"
#include "runtime/scene/time.h"
#include "runtime/scene/transform.h"

namespace Fablet {

using namespace Runtime;

namespace {

struct EngineState {
  Engine::Services services;
  Handle<GameObject> root;
  std::optional<Configuration> configuration;
  std::shared_ptr<ITime> time = std::make_shared<ApplicationTime>();
  // Holds a value only while an initialisation runs, which is what Initializing() reports: first a
  // placeholder task, then the one from Finish.
  std::optional<Task<>> initializing;
  bool initialized = false;
  // Counts the lives of the engine, so that an initialisation outlived by a destroy stops.
  uint64_t life = 0;
};

EngineState& State() { return Immortal<EngineState>(); }

// The order in which they start; they are reset and destroyed in reverse.
Engine::Services BuiltInServices() {
  return {std::make_shared<ResourceProviderManager>(),
          std::make_shared<LocalizationManager>(),
          std::make_shared<TextManager>(),
          std::make_shared<CustomVariableManager>(),
          std::make_shared<AudioManager>(),
          std::make_shared<CameraManager>(),
          std::make_shared<CharacterManager>(),
          std::make_shared<BackgroundManager>(),
          std::make_shared<SpawnManager>(),
          std::make_shared<ScriptManager>(),
          std::make_shared<ScriptPlayer>(),
          std::make_shared<UIManager>(),
          std::make_shared<TextPrinterManager>(),
          std::make_shared<StateManager>()};
}

Handle<GameObject> MakeRoot() {
  const auto root = GameObject::Make("Fablet Root");
  // The stage, which the UI manager lays on its canvas behind the UIs.
  GameObject::MakeRect("Background", root->GetTransform());
  GameObject::MakeRect("Character", root->GetTransform());
  return root;
}

// The parameters are taken by value so that they live in the coroutine's frame across its
// suspensions.
Task<> Initialize(std::shared_ptr<IConfigurationProvider> provider, Engine::Services customServices,
                  std::shared_ptr<ITime> time, uint64_t life) {
  EngineState& state = State();
  if (time) state.time = std::move(time);
  state.root = MakeRoot();
  Configuration configuration = co_await provider->LoadAsync();
  // A run started as life 1 finds life 2 here if Destroy was called during the load, and must
  // leave the configuration to whoever owns the state now.
  if (state.life != life) co_return;
  state.configuration = std::move(configuration);
  Engine::Services services = BuiltInServices();
  for (auto& service : customServices) services.push_back(std::move(service));
  // Published before the first service initialises, so that a service can already look up the
  // others, though later ones are not initialised yet. The loop walks the local list because a
  // Destroy during a suspension empties the shared one.
  state.services = services;
  for (const auto& service : services) {
    co_await service->InitializeServiceAsync();
    if (state.life != life) co_return;
  }
  state.initialized = true;
}

Task<> Finish(Task<> work, uint64_t life) {
  EngineState& state = State();
  // The exception is kept until the state has been cleaned up, then rethrown so that whoever
  // awaits the initialisation still gets it.
  std::exception_ptr failure;
  try {
    co_await work;
  } catch (const std::exception&) {
    failure = std::current_exception();
  }
  if (state.life == life) {
    // Cleared before the event is raised, so that a handler sees the engine no longer initialising
    // and, after a failure, can start it again.
    state.initializing.reset();
    if (failure) Engine::Destroy();
    Engine::OnInitializationFinished().RaiseGuarded();
  }
  if (failure) std::rethrow_exception(failure);
}

}  // namespace

float ApplicationTime::Time() const { return static_cast<float>(Runtime::Time::Now()); }
// Only this clock's own scale enters here: at scale 0.5, an unscaled delta of 0.02 gives 0.01.
float ApplicationTime::DeltaTime() const { return Runtime::Time::UnscaledDelta() * m_Scale; }
float ApplicationTime::UnscaledTime() const { return static_cast<float>(Runtime::Time::Real()); }
float ApplicationTime::UnscaledDeltaTime() const { return Runtime::Time::UnscaledDelta(); }
int64_t ApplicationTime::FrameCount() const { return Runtime::Time::FrameCount(); }

Task<> Engine::InitializeAsync(std::shared_ptr<IConfigurationProvider> provider, Services customServices,
                               std::shared_ptr<ITime> time) {
  EngineState& state = State();
  // A call that finds the engine ready or starting ignores its arguments, so another provider or
  // clock takes effect only after a Destroy.
  if (state.initialized) return Task<>::Completed();
  if (state.initializing) return *state.initializing;
  if (!provider) provider = std::make_shared<SettingsConfigurationProvider>();
  const uint64_t life = ++state.life;
  // Set before the first step runs, so that whatever it starts sees the engine initialising.
  const Task<>::Source started;
  state.initializing = started.GetTask();
  auto work = Initialize(std::move(provider), std::move(customServices), std::move(time), life);
  auto finished = Finish(std::move(work), life);
  // Work that never suspends has already gone through Finish by now, which emptied the field.
  // Storing the task regardless would leave Initializing() true after the end.
  if (state.life == life && state.initializing) state.initializing = finished;
  started.Complete();
  return finished;
}

bool Engine::Initialized() { return State().initialized; }
bool Engine::Initializing() { return State().initializing.has_value(); }

Event<>& Engine::OnInitializationFinished() { return Immortal<Event<>>(); }

void Engine::Reset() {
  // The copy keeps the services alive and the iterators valid even if one of them calls Destroy
  // while it is reset.
  const Services services = State().services;
  for (auto service = services.rbegin(); service != services.rend(); ++service) (*service)->ResetService();
}

void Engine::Destroy() {
  EngineState& state = State();
  // Comes first, so that a suspended initialisation stops at its next check of the life.
  ++state.life;
  // The shared list is empty while the services are destroyed, so GetService finds none of them
  // and a nested Destroy does not destroy them twice.
  const Services services = std::exchange(state.services, {});
  state.initialized = false;
  state.initializing.reset();
  for (auto service = services.rbegin(); service != services.rend(); ++service) (*service)->DestroyService();
  DestroyImmediate(std::exchange(state.root, nullptr));
  state.configuration.reset();
  // A fresh clock, so that neither a host's clock nor a changed time scale carries over into the
  // next life.
  state.time = std::make_shared<ApplicationTime>();
}

Handle<GameObject> Engine::Root() { return State().root; }

Handle<GameObject> Engine::FindObject(std::string_view name) {
  const auto root = State().root;
  if (!root) return nullptr;
  for (const auto& transform : root->GetComponentsInChildren<Transform>(true)) {
    // Names may repeat; the first match in search order is returned.
    if (transform->GetGameObject()->Name() == name) return transform->GetGameObject();
  }
  return nullptr;
}

Configuration& Engine::Config() {
  auto& configuration = State().configuration;
  if (!configuration) throw Error("The story engine has no configuration yet.");
  // The reference points into the shared state, so it must not be kept across a Destroy.
  return *configuration;
}

bool Engine::HasConfig() { return State().configuration.has_value(); }

ITime& Engine::Time() { return *State().time; }

const Engine::Services& Engine::AllServices() { return State().services; }

void Engine::ThrowMissing(const std::type_info& type) {
  throw Error("The story engine has no service '{}'.", Type::Of(type).name);
}

}  // namespace Fablet
