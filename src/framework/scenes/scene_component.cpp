/*
 * Keeps one map entry for each scene name, from the request to load until the unload is finished,
 * and the state in that entry is what the queries read. LoadScene adds the entry and asks the
 * resource component for the asset; the answer goes to OnLoaded, which makes the instance, or to
 * the failure handler, which drops the entry. UnloadScene only marks the entry, and the next
 * module update destroys the instance and hands the asset back. Events are fired after the map has
 * changed, so a handler finds the new state.
 */
#include "framework/scenes/scene_component.h"

#include "framework/base/entry.h"
#include "framework/base/log.h"
#include "framework/events/event_component.h"
#include "framework/resources/resource_component.h"
#include "runtime/reflect/reflect.h"
#include "runtime/scene/scenes.h"

namespace Framework {

using namespace Runtime;

namespace {

// Logs a name that is not.
bool IsSceneName(const std::string& name) {
  // Only the prefix is tested, and with case: "Assets/A" passes, "assets/A" is logged and refused.
  if (name.starts_with("Assets/")) return true;
  Log::Error("Scene asset name '{}' is invalid.", name);
  return false;
}

// Clear empties only userData, so a caller has to fill duration or errorMessage itself before
// firing.
template <class Arguments>
std::shared_ptr<Arguments> About(const std::string& name, const Value& userData) {
  auto arguments = ReferencePool::Acquire<Arguments>();
  arguments->sceneAssetName = name;
  arguments->userData = userData;
  return arguments;
}

}  // namespace

void SceneComponent::LoadScene(const std::string& sceneAssetName, int priority, Value userData) {
  if (!IsSceneName(sceneAssetName)) return;
  const auto resources = Entry::Require<ResourceComponent>();
  // The new entry starts as Loading, so SceneIsLoading holds at once. A name present in any state
  // is refused. Coming after Require, a throw there would leave no entry behind.
  if (!m_Scenes.try_emplace(sceneAssetName).second) throw Error("Scene '{}' is already there.", sceneAssetName);

  const auto onFailure = [this](const std::string& name, LoadResourceStatus, const std::string& error,
                                const Value& userData) {
    // Dropped before the event, so that a handler can ask for the same scene again.
    m_Scenes.erase(name);
    Log::Warning("Load scene failure, scene asset name '{}', error message '{}'.", name, error);
    const auto arguments = About<LoadSceneFailureEventArgs>(name, userData);
    arguments->errorMessage = error;
    FireEvent(this, arguments);
  };
  resources->LoadAsset(sceneAssetName, &TypeOf<GameObject>(), priority,
                       {{this, &SceneComponent::OnLoaded}, {this, onFailure}}, std::move(userData));
}

void SceneComponent::UnloadScene(const std::string& sceneAssetName, Value userData) {
  if (!IsSceneName(sceneAssetName)) return;
  // Scenes still loading or already unloading throw too, so a second call cannot replace the user
  // data of the first.
  if (!SceneIsLoaded(sceneAssetName)) throw Error("Scene '{}' is not loaded.", sceneAssetName);
  Scene& scene = m_Scenes.at(sceneAssetName);
  scene.state = State::Unloading;
  scene.unloadUserData = std::move(userData);
}

void SceneComponent::OnLoaded(const std::string& name, const Value& asset, float duration, const Value& userData) {
  const auto instance = Create<ExtraScene>(*asset.AsObject<GameObject>());
  // A hook of the scene may have shut the framework down.
  if (IsShutDown()) return Destroy(instance);
  // The asset is kept beside its instance because FinishUnload has to give it back.
  m_Scenes[name] = {State::Loaded, asset, instance};
  const auto arguments = About<LoadSceneSuccessEventArgs>(name, userData);
  arguments->duration = duration;
  FireEvent(this, arguments);
}

void SceneComponent::OnModuleUpdate(float, float) {
  // The names are copied first, because FinishUnload takes entries out of the map and the hooks it
  // runs may change it further. A scene marked during this pass waits for the next update.
  std::vector<std::string> unloading;
  for (const auto& [name, scene] : m_Scenes) {
    if (scene.state == State::Unloading) unloading.push_back(name);
  }
  for (const std::string& name : unloading) FinishUnload(name);
}

void SceneComponent::FinishUnload(const std::string& name) {
  // Taken out first: the scene's destroy hooks may do anything.
  const auto entry = m_Scenes.extract(name);
  // The name can be gone by now, for instance when a hook of an earlier scene led to OnShutdown,
  // which empties the map.
  if (!entry) return;
  DestroyImmediate(entry.mapped().instance);
  // The instance goes before the asset it was made from. The component is looked up again, and may
  // be absent, since the hooks have just run.
  if (const auto resources = Entry::GetComponent<ResourceComponent>()) resources->UnloadAsset(entry.mapped().asset);
  FireEvent(this, About<UnloadSceneSuccessEventArgs>(name, entry.mapped().unloadUserData));
}

void SceneComponent::OnShutdown() {
  // The map is emptied before the loop, which walks the old contents, so hooks cannot disturb it.
  // No unload event is fired here.
  for (const auto& [name, scene] : std::exchange(m_Scenes, {})) Destroy(scene.instance);
}

bool SceneComponent::IsIn(const std::string& name, State state) const {
  const auto found = m_Scenes.find(name);
  return found != m_Scenes.end() && found->second.state == state;
}

REFLECT(SceneReport, type) {
  type.ReadOnly("SceneAssetName", &SceneReport::sceneAssetName);
  type.ReadOnly("UserData", &SceneReport::userData);
}

REFLECT(LoadSceneSuccessEventArgs, type) {
  type.StaticProperty("EventId", &LoadSceneSuccessEventArgs::EventId);
  type.ReadOnly("Duration", &LoadSceneSuccessEventArgs::duration);
}

REFLECT(LoadSceneFailureEventArgs, type) {
  type.StaticProperty("EventId", &LoadSceneFailureEventArgs::EventId);
  type.ReadOnly("ErrorMessage", &LoadSceneFailureEventArgs::errorMessage);
}

REFLECT(UnloadSceneSuccessEventArgs, type) { type.StaticProperty("EventId", &UnloadSceneSuccessEventArgs::EventId); }

REFLECT(SceneComponent, type) {
  // These defaults repeat those of the header and must change with them.
  type.Method("LoadScene", &SceneComponent::LoadScene, Defaults(0, nullptr));
  type.Method("UnloadScene", &SceneComponent::UnloadScene, Defaults(nullptr));
  type.Method("SceneIsLoading", &SceneComponent::SceneIsLoading);
  type.Method("SceneIsLoaded", &SceneComponent::SceneIsLoaded);
  type.Method("SceneIsUnloading", &SceneComponent::SceneIsUnloading);
}

}  // namespace Framework
