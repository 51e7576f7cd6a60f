#pragma once

#include "client/shell/procedures/game_procedure.h"

namespace GamePlay {

// A battle: its two forms are open over the battle's scene. Leaving unloads the scene and cleans up after the battle.
class ProcedureBattle : public GameProcedure {
 public:
  // Once: later calls, until the next battle, do nothing.
  void BackToMain();

 protected:
  void OnEnter(Framework::Fsm& owner) override;
  void OnLeave(Framework::Fsm& owner, bool isShutdown) override;

 private:
  Runtime::Handle<Framework::Fsm> m_Owner;
  std::string m_ScenePath;
  bool m_BackToMainStarted = false;
};

// The procedure data that a battle leaves behind.
namespace BattleProcedureData {
void Release(Framework::Fsm* owner);
}  // namespace BattleProcedureData

}  // namespace GamePlay
