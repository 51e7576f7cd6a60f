#pragma once

#include "client/shell/procedures/game_procedure.h"
#include "runtime/reflect/value.h"

namespace GamePlay {

// The home screen. The scripts start a battle from here, with what the battle's procedures need in the procedure data.
class ProcedureMain : public GameProcedure {
 public:
  void EnterBattle(int cfgId, Runtime::Value param, bool willOpenUI);

 protected:
  void OnEnter(Framework::Fsm& owner) override;
  void OnLeave(Framework::Fsm& owner, bool isShutdown) override;

 private:
  Runtime::Handle<Framework::Fsm> m_Owner;
};

}  // namespace GamePlay
