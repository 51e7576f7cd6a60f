#include "client/shell/procedures/procedure_main.h"

#include "client/foundation/constants.h"
#include "client/foundation/game_enums.h"
#include "client/foundation/var_action.h"
#include "client/scripting/lua_component.h"
#include "client/shell/game_main.h"
#include "client/shell/procedures/procedure_battle_loading.h"
#include "client/ui/framework/forms/zuvi_ui_manager.h"
#include "runtime/reflect/reflect.h"

namespace GamePlay {

using namespace Runtime;
namespace Key = Constants::ProcedureDataKey;

void ProcedureMain::OnEnter(Framework::Fsm& owner) {
  m_Owner = &owner;
  // The forms of an earlier visit are still on record after a battle, and come back by themselves.
  const auto ui = ZuviUIManager::Instance();
  if (ui && !ui->IsAlreadyOpenUI(ProcedureType::Main) && GameMain::Lua) {
    if (const auto manager = GameMain::Lua->GetLuaManager()) manager.OnEnterHome();
  }
  ReportEnter(EnumName(ProcedureType::Main));
}

void ProcedureMain::EnterBattle(int cfgId, Value param, bool willOpenUI) {
  if (!m_Owner) throw Error("The main procedure is not the current one.");
  m_Owner->SetData<bool>(Key::WillReopenUIForm, willOpenUI);
  m_Owner->SetData<int>(Key::BattleCfgId, cfgId);
  m_Owner->SetData<Value>(Key::BattleParam, std::move(param));
  m_Owner->SetVariable(Key::BattleSceneLoadCallBack, VarAction::Create(Action([] {})));
  m_Owner->ChangeState<ProcedureBattleLoading>();
}

void ProcedureMain::OnLeave(Framework::Fsm&, bool) {
  // The records stay, so that coming back from a battle reopens the same forms.
  if (const auto ui = ZuviUIManager::Instance()) ui->CloseAllLoadedUIForms(ProcedureType::Main, false);
  ReportLeave(EnumName(ProcedureType::Main));
  m_Owner = nullptr;
}

REFLECT(ProcedureMain, type) { type.Method("EnterBattle", &ProcedureMain::EnterBattle); }

}  // namespace GamePlay
