/*
 * Opens the two battle forms on entry and takes the scene's path from the procedure data that the
 * loading procedure left. BackToMain unloads that scene and changes to the main procedure; OnLeave
 * then clears entities, forms, data and pools.
 */
#include "client/shell/procedures/procedure_battle.h"

#include "client/foundation/constants.h"
#include "client/foundation/game_enums.h"
#include "client/foundation/utils/paths.h"
#include "client/shell/game_main.h"
#include "client/shell/procedures/procedure_main.h"
#include "client/ui/framework/forms/zuvi_ui_manager.h"
#include "framework/entities/entity_component.h"
#include "framework/pools/object_pool.h"
#include "framework/scenes/scene_component.h"
#include "runtime/reflect/reflect.h"

namespace GamePlay {

using namespace Runtime;
namespace Key = Constants::ProcedureDataKey;

// Without this the next battle could find the path or the load callback of this one. A null owner
// is accepted.
void BattleProcedureData::Release(Framework::Fsm* owner) {
  if (!owner) return;
  for (const char* key : {Key::WillReopenUIForm, Key::BattleCfgId, Key::BattleParam, Key::BattleScenePath,
                          Key::BattleSceneLoadCallBack}) {
    owner->RemoveData(key);
  }
}

void ProcedureBattle::OnEnter(Framework::Fsm& owner) {
  m_BackToMainStarted = false;
  const auto ui = ZuviUIManager::Instance();
  ui->OpenUIForm(Engine::Utils::GetUIAsset("Battle/ui_battle"), "Normal", 0, false);
  ui->OpenUIForm(Engine::Utils::GetUIAsset("Battle/ui_battle_text"), "Battle", 0, false);
  m_Owner = &owner;
  m_ScenePath = owner.HasData(Key::BattleScenePath) ? owner.GetData<std::string>(Key::BattleScenePath) : "";
  ReportEnter(EnumName(ProcedureType::Battle));
}

void ProcedureBattle::BackToMain() {
  // The flag is raised by the first call and lowered only by OnEnter, so a repeated call cannot
  // unload the scene twice.
  if (std::exchange(m_BackToMainStarted, true) || !m_Owner) return;
  GameMain::Scene->UnloadScene(m_ScenePath);
  m_Owner->ChangeState<ProcedureMain>();
}

void ProcedureBattle::OnLeave(Framework::Fsm& owner, bool) {
  // The same steps run on a shutdown, so anything already gone is skipped. Unused pool objects are
  // released after the entities and forms have been dealt with.
  if (GameMain::Entity) GameMain::Entity->HideAllLoadingEntities();
  if (const auto ui = ZuviUIManager::Instance()) ui->CloseAllLoadedUIForms(ProcedureType::Battle, true);
  if (GameMain::Entity) GameMain::Entity->FlushRecycleQueue();
  BattleProcedureData::Release(&owner);
  if (GameMain::ObjectPool) GameMain::ObjectPool->ReleaseAllUnused();
  ReportLeave(EnumName(ProcedureType::Battle));
  m_Owner = nullptr;
}

REFLECT(ProcedureBattle, type) { type.Method("BackToMain", &ProcedureBattle::BackToMain); }

}  // namespace GamePlay
