#pragma once

#include <map>
#include <string>

#include "framework/base/framework_component.h"
#include "framework/events/event_args.h"
#include "runtime/reflect/value.h"

namespace Runtime {
class ExtraScene;
}

namespace Framework {

// What every event of a scene says.
struct SceneReport {
  std::string sceneAssetName;
  Runtime::Value userData;
};

template <class Self>
struct SceneEventArgs : EventArgsOf<Self>, SceneReport {
  void Clear() override { userData = {}; }
};

struct LoadSceneSuccessEventArgs : SceneEventArgs<LoadSceneSuccessEventArgs> {
  float duration = 0;
};
struct LoadSceneFailureEventArgs : SceneEventArgs<LoadSceneFailureEventArgs> {
  std::string errorMessage;
};
struct UnloadSceneSuccessEventArgs : SceneEventArgs<UnloadSceneSuccessEventArgs> {};

// Loads scenes of the resource component beside the start scene, and unloads them. Both end in a later frame, with one
// of the events above.
class SceneComponent final : public FrameworkComponent {
 public:
  int Priority() const override { return ModulePriority::kScenes; }

  // A name that is no scene's is logged. Loading a scene that is there in any state throws, as does unloading one that
  // is not loaded.
  void LoadScene(const std::string& sceneAssetName, int priority = 0, Runtime::Value userData = {});
  void UnloadScene(const std::string& sceneAssetName, Runtime::Value userData = {});

  bool SceneIsLoading(const std::string& sceneAssetName) const { return IsIn(sceneAssetName, State::Loading); }
  bool SceneIsLoaded(const std::string& sceneAssetName) const { return IsIn(sceneAssetName, State::Loaded); }
  bool SceneIsUnloading(const std::string& sceneAssetName) const { return IsIn(sceneAssetName, State::Unloading); }

 private:
  enum class State { Loading, Loaded, Unloading };

  struct Scene {
    State state = State::Loading;
    Runtime::Value asset;
    Runtime::Handle<Runtime::ExtraScene> instance;
    Runtime::Value unloadUserData;
  };

  void OnModuleUpdate(float seconds, float realSeconds) override;
  void OnShutdown() override;

  void OnLoaded(const std::string& name, const Runtime::Value& asset, float duration, const Runtime::Value& userData);
  void FinishUnload(const std::string& name);
  bool IsIn(const std::string& name, State state) const;

  std::map<std::string, Scene> m_Scenes;
};

}  // namespace Framework
