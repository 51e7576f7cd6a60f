#include "client/shell/procedures/procedure_battle_preload.h"

#include "client/foundation/constants.h"
#include "client/foundation/game_enums.h"
#include "client/net/gateway/message_process_component.h"
#include "client/scripting/lua_component.h"
#include "client/services/images/atlas_component.h"
#include "client/services/localisation/loc.h"
#include "client/shell/builtin_data_component.h"
#include "client/shell/custom_data_table_component.h"
#include "client/shell/game_main.h"
#include "client/shell/global_data_component.h"
#include "client/shell/loading/loading_manager.h"
#include "client/shell/preload_resource_component.h"
#include "framework/base/base_component.h"
#include "framework/base/log.h"
#include "framework/resources/resource_component.h"
#include "runtime/reflect/reflect.h"

namespace GamePlay {

using namespace Runtime;
namespace Log = Framework::Log;

namespace {
std::shared_ptr<LoadingManager> Stages() { return LoadingManager::Instance(); }
}  // namespace

void ProcedureBattlePreload::OnEnter(Framework::Fsm& owner) {
  GameProcedure::OnEnter(owner);
  m_Owner = &owner;
  Log::Info("Preloading resources...");
  m_Failed = false;
  m_LoadingCoroutine = GameMain::Base->StartRoutine(Chain(this));
  ReportEnter(Name);
}

Routine ProcedureBattlePreload::Chain(Handle<ProcedureBattlePreload> self) {
  Log::Info("Starting preload sequence...");
  Log::Info("Loading Scripts...");
  Stages()->StartLoading(LoadingType::Script);
  GameMain::Lua->Init({self, [self] { self->m_ScriptsReady = true; }},
                      {self, &ProcedureBattlePreload::OnScriptsFailed});
  co_await Await(self, &ProcedureBattlePreload::m_ScriptsReady);
  if (!self || self->m_Failed) co_return;
  Stages()->RemoveLoading(LoadingType::Script);
  Log::Info("Scripts loading completed");

  Log::Info("Initializing core systems...");
  GameMain::MsgProcessor->Init();
  GameMain::GlobalData->Init();
  Engine::Loc::Instance()->Load({self, [self](bool) { self->m_DictionaryReady = true; }});
  co_await Await(self, &ProcedureBattlePreload::m_DictionaryReady);
  if (!self) co_return;
  Log::Info("Core systems initialized");

  Log::Info("Initializing audio system...");
  Stages()->StartLoading(LoadingType::Audio);
  Stages()->RemoveLoading(LoadingType::Audio);
  Log::Info("Audio system initialized");

  Log::Info("Loading data tables...");
  Stages()->StartLoading(LoadingType::Resource);
  GameMain::DataTable->Initialize({self, [self] { self->m_DataTablesReady = true; }});
  co_await Await(self, &ProcedureBattlePreload::m_DataTablesReady);
  if (!self) co_return;
  Log::Info("Preloading atlases...");
  if (GameMain::Atlas) {
    for (const char* atlas :
         {Constants::AtlasName::Common, Constants::AtlasName::CommonCard, Constants::AtlasName::CommonNew}) {
      GameMain::Atlas->PreloadAtlas(atlas, nullptr);
    }
  }
  GameMain::PreloadResource->Init();
  Stages()->AddLoading(LoadingType::Resource, GameMain::Resource->LoadWaitingTaskCount());
  while (self && GameMain::Resource && GameMain::Resource->LoadWaitingTaskCount() > 0) co_await Wait::NextFrame();
  if (!self) co_return;
  Stages()->RemoveLoading(LoadingType::Resource);

  Log::Info("Preload sequence completed!");
  self->m_LoadingCoroutine = nullptr;
  self->m_Owner->ChangeState<ProcedureBattleSim>();
}

Routine ProcedureBattlePreload::Await(Handle<ProcedureBattlePreload> self, bool ProcedureBattlePreload::* flag) {
  while (self && !((*self).*flag) && !self->m_Failed) co_await Wait::NextFrame();
}

// The scripts have said why. Waiting would hold the login screen for ever.
void ProcedureBattlePreload::OnScriptsFailed() {
  m_Failed = true;
  Log::Error("Preload stopped: the scripts could not be loaded.");
  if (GameMain::Builtin)
    GameMain::Builtin->ShowNetworkError(Engine::Loc::GetString("connectionerror4"), &GameMain::Restart);
}

void ProcedureBattlePreload::OnLeave(Framework::Fsm& owner, bool isShutdown) {
  std::exchange(m_LoadingCoroutine, nullptr).Stop();
  GameProcedure::OnLeave(owner, isShutdown);
  ReportLeave(Name);
}

void ProcedureBattleSim::OnEnter(Framework::Fsm& owner) {
  GameProcedure::OnEnter(owner);
  m_Owner = &owner;
  ReportEnter(EnumName(ProcedureType::BattleSim));
}

void ProcedureBattleSim::OnLeave(Framework::Fsm& owner, bool isShutdown) {
  GameProcedure::OnLeave(owner, isShutdown);
  ReportLeave(EnumName(ProcedureType::BattleSim));
}

REFLECT(ProcedureBattlePreload, type) { type.Constant("Name", std::string(ProcedureBattlePreload::Name)); }
REFLECT(ProcedureBattleSim, type) {}

}  // namespace GamePlay
