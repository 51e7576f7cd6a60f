#pragma once

#include "client/shell/procedures/game_procedure.h"
#include "runtime/scene/routine.h"

namespace GamePlay {

// The battle simulation's preload: the scripts, the core systems, audio, and the data tables with the shared atlases
// and assets, as in the start scene's preload; then the simulation. Scripts that cannot be loaded stop the chain with
// the network-error panel, whose retry restarts.
class ProcedureBattlePreload final : public GameProcedure {
 public:
  static constexpr char Name[] = "Preload";

 private:
  REFLECTED(ProcedureBattlePreload);

  void OnEnter(Framework::Fsm& owner) override;
  void OnLeave(Framework::Fsm& owner, bool isShutdown) override;

  static Runtime::Routine Chain(Runtime::Handle<ProcedureBattlePreload> self);
  static Runtime::Routine Await(Runtime::Handle<ProcedureBattlePreload> self, bool ProcedureBattlePreload::* flag);
  void OnScriptsFailed();

  Runtime::Handle<Framework::Fsm> m_Owner;
  Runtime::RoutineHandle m_LoadingCoroutine;
  bool m_ScriptsReady = false;
  bool m_DictionaryReady = false;
  bool m_DataTablesReady = false;
  bool m_Failed = false;
};

// Tells the scripts that the simulation has begun; they do the rest.
class ProcedureBattleSim final : public GameProcedure {
 private:
  REFLECTED(ProcedureBattleSim);

  void OnEnter(Framework::Fsm& owner) override;
  void OnLeave(Framework::Fsm& owner, bool isShutdown) override;

  Runtime::Handle<Framework::Fsm> m_Owner;
};

}  // namespace GamePlay
