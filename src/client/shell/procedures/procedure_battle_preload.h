#pragma once

#include "client/shell/procedures/procedure_preload.h"

namespace GamePlay {

// The battle simulation's preload: the start scene's chain without the device tier and the story engine, then the
// simulation.
class ProcedureBattlePreload final : public ProcedurePreload {
 private:
  REFLECTED(ProcedureBattlePreload);

  bool LoadsDeviceTierAndStories() const override { return false; }
  void EnterNext(Framework::Fsm& owner) override;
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
