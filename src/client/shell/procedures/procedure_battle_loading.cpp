/*
 * Takes a battle from its config id to the running battle by a chain of events. OnEnter reads the
 * id and parameters and lets SetupScene ask the scripts for a scene and load it; the scene's
 * success event shows the battle entity, and the entity's success event changes to
 * ProcedureBattle. The handlers recognise their own scene and entity by m_ScenePath and the logic
 * name, and do nothing once m_Owner is cleared.
 */
#include "client/shell/procedures/procedure_battle_loading.h"

#include "client/foundation/constants.h"
#include "client/foundation/game_enums.h"
#include "client/foundation/utils/paths.h"
#include "client/scripting/entity_ext.h"
#include "client/scripting/lua_component.h"
#include "client/shell/default_id_issuer.h"
#include "client/shell/game_main.h"
#include "client/shell/loading/loading_manager.h"
#include "client/shell/procedures/procedure_battle.h"
#include "client/ui/framework/forms/zuvi_ui_manager.h"
#include "framework/base/log.h"
#include "framework/entities/entity_component.h"
#include "framework/events/event_component.h"
#include "framework/scenes/scene_component.h"
#include "runtime/core/console.h"
#include "runtime/lua/call.h"
#include "runtime/lua/environment.h"
#include "runtime/reflect/reflect.h"

namespace GamePlay {

using namespace Runtime;
using namespace Framework;
namespace Key = Constants::ProcedureDataKey;

namespace {
// Given to the entity when it is shown and compared when it appears; both must use the same name.
constexpr char kBattleEntity[] = "BattleEntity";
}  // namespace

// The single list of handlers, used to subscribe and to unsubscribe, so the two cannot drift
// apart. The visitor must be generic, as each handler has its own type.
template <class Visit>
void ProcedureBattleLoading::ForEachHandler(Visit visit) {
  visit(&ProcedureBattleLoading::OnLoadSceneSuccess);
  visit(&ProcedureBattleLoading::OnUnloadSceneSuccess);
  visit(&ProcedureBattleLoading::OnShowEntitySuccess);
}

void ProcedureBattleLoading::OnEnter(Fsm& owner) {
  // Subscribed before SetupScene starts the load, so that its success event cannot be missed.
  ForEachHandler([this](auto handler) { GameMain::Event->Subscribe(this, handler); });
  m_Owner = &owner;
  // Read without a HasData test: whoever enters this procedure must have set both keys.
  m_ConfigId = owner.GetData<int>(Key::BattleCfgId);
  m_Params = owner.GetData<Value>(Key::BattleParam);
  SetupScene();
  LoadingManager::ShowLoading();
  ReportEnter(EnumName(ProcedureType::BattleLoading));
}

void ProcedureBattleLoading::SetupScene() {
  const auto scripts = GameMain::Lua ? GameMain::Lua->GetLuaEnv() : nullptr;
  const auto battleManager = scripts ? scripts->Globals().Get<Lua::Table>("BattleManager") : Lua::Table();
  const auto setupScene = battleManager ? battleManager.Get<Lua::Function>("setupScene") : Lua::Function();
  // One that raises has chosen no scene either; the entry goes on, so that the scripts still hear of it.
  Values results;
  // The table goes in as the first argument, as in the Lua call BattleManager:setupScene(id). The
  // first result must be a string, the scene's short name; no result or another type ends in the
  // error below.
  if (setupScene) Guarded([&] { results = setupScene.Call<Values>(battleManager, m_ConfigId); });
  const auto* scene = results.empty() ? nullptr : results[0].If<std::string>();
  if (!scene) return Log::Error("BattleManager setup scene error. stage {} is invalid.", m_ConfigId);
  m_ScenePath = Engine::Utils::GetSceneAsset(*scene);
  GameMain::Scene->LoadScene(m_ScenePath);
  // ProcedureBattle reads this path to know which scene to unload.
  m_Owner->SetData<std::string>(Key::BattleScenePath, m_ScenePath);
}

void ProcedureBattleLoading::OnLoadSceneSuccess(const LoadSceneSuccessEventArgs& event) {
  // Other scenes may finish loading meanwhile; only the chosen one moves the battle on.
  if (event.sceneAssetName != m_ScenePath || !m_Owner) return;
  if (m_Owner->HasData(Key::BattleSceneLoadCallBack)) {
    if (const Action loaded = m_Owner->GetData<Action>(Key::BattleSceneLoadCallBack)) loaded();
    // Removed after its call, so the callback runs for one load only.
    m_Owner->RemoveData(Key::BattleSceneLoadCallBack);
  }
  auto param = std::make_shared<Engine::LuaEntityLogic::Param>();
  param->LogicName = kBattleEntity;
  param->ParamDict->emplace("stageId", m_ConfigId);
  param->ParamDict->emplace("data", m_Params);
  EntityExt::ShowEntity(Engine::DefaultIdIssuer::GetNewId(), Constants::BattleConfigAssetPath, EntityExt::DefaultGroup,
                        std::move(param));
}

void ProcedureBattleLoading::OnShowEntitySuccess(const ShowEntitySuccessEventArgs& event) {
  const auto logic = event.entity ? event.entity->Logic().As<Engine::LuaEntityLogic>() : nullptr;
  // Every entity shown raises this event, so the logic type and name are checked before the state
  // changes.
  if (logic && logic->LogicName == kBattleEntity && m_Owner) m_Owner->ChangeState<ProcedureBattle>();
}

void ProcedureBattleLoading::OnUnloadSceneSuccess(const UnloadSceneSuccessEventArgs& event) {
  // An unload that carries a string sets the path that OnLoadSceneSuccess will then wait for;
  // other unloads leave it alone.
  if (const auto* scene = event.userData.If<std::string>()) m_ScenePath = *scene;
}

void ProcedureBattleLoading::OnLeave(Fsm&, bool) {
  if (const auto events = GameMain::Event.Get()) {
    ForEachHandler([&](auto handler) {
      // Only handlers still subscribed are taken off.
      if (events->Check(this, handler)) events->Unsubscribe(this, handler);
    });
  }
  if (const auto ui = ZuviUIManager::Instance()) ui->CloseAllLoadedUIForms(ProcedureType::BattleLoading, true);
  ReportLeave(EnumName(ProcedureType::BattleLoading));
  m_Owner = nullptr;
}

REFLECT(ProcedureBattleLoading, type) {}

}  // namespace GamePlay
