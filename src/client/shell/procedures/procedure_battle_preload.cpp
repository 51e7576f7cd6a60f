/*
 * Supplies the last step of the battle preload, the change to ProcedureBattleSim. That procedure
 * does no loading itself: on entry and on leaving it calls its base and reports BattleSim to the
 * scripts.
 */
#include "client/shell/procedures/procedure_battle_preload.h"

#include "client/foundation/game_enums.h"
#include "framework/fsm/fsm.h"
#include "runtime/reflect/reflect.h"

namespace GamePlay {

using namespace Runtime;

void ProcedureBattlePreload::EnterNext(Framework::Fsm& owner) { owner.ChangeState<ProcedureBattleSim>(); }

void ProcedureBattleSim::OnEnter(Framework::Fsm& owner) {
  GameProcedure::OnEnter(owner);
  m_Owner = &owner;
  ReportEnter(EnumName(ProcedureType::BattleSim));
}

void ProcedureBattleSim::OnLeave(Framework::Fsm& owner, bool isShutdown) {
  GameProcedure::OnLeave(owner, isShutdown);
  ReportLeave(EnumName(ProcedureType::BattleSim));
}

REFLECT(ProcedureBattlePreload, type) {}
REFLECT(ProcedureBattleSim, type) {}

}  // namespace GamePlay
