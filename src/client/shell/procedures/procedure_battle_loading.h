#pragma once

#include "client/shell/procedures/game_procedure.h"
#include "runtime/reflect/value.h"

namespace Framework {
struct LoadSceneSuccessEventArgs;
struct UnloadSceneSuccessEventArgs;
struct ShowEntitySuccessEventArgs;
}  // namespace Framework

namespace GamePlay {

// Loads the scene that the scripts choose for a battle, shows the battle's entity in it, and then starts the battle.
// Nothing leads back from here: a battle that cannot be set up leaves the game waiting, for the scripts to handle.
class ProcedureBattleLoading : public GameProcedure {
 protected:
  void OnEnter(Framework::Fsm& owner) override;
  void OnLeave(Framework::Fsm& owner, bool isShutdown) override;

 private:
  template <class Visit>
  static void ForEachHandler(Visit visit);
  void SetupScene();
  void OnLoadSceneSuccess(const Framework::LoadSceneSuccessEventArgs& event);
  void OnUnloadSceneSuccess(const Framework::UnloadSceneSuccessEventArgs& event);
  void OnShowEntitySuccess(const Framework::ShowEntitySuccessEventArgs& event);

  Runtime::Handle<Framework::Fsm> m_Owner;
  int m_ConfigId = 0;
  Runtime::Value m_Params;
  std::string m_ScenePath;
};

}  // namespace GamePlay
