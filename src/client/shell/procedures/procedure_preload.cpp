/*
 * Runs the preload as one chain of coroutines. Chain wraps Steps and decides the end: Finish moves
 * on, Halt shows the error panel, and a failure flagged inside Steps leads to neither a second
 * panel nor a finish. Within Steps a Start method clears its ready flag and makes a request, whose
 * callback raises the flag, while Await looks at it once a frame. Because the procedure may be
 * left during a wait, the routines are static, hold a handle and test it after each wait.
 */
#include "client/shell/procedures/procedure_preload.h"

#include <optional>
#include <string>

#include "client/foundation/constants.h"
#include "client/net/gateway/message_process_component.h"
#include "client/scripting/lua_component.h"
#include "client/services/device_tier/device_tier_component.h"
#include "client/services/images/atlas_component.h"
#include "client/services/localisation/loc.h"
#include "client/shell/builtin_data_component.h"
#include "client/shell/custom_data_table_component.h"
#include "client/shell/game_main.h"
#include "client/shell/global_data_component.h"
#include "client/shell/loading/loading_manager.h"
#include "client/shell/preload_resource_component.h"
#include "client/shell/procedures/procedure_login.h"
#include "client/story/fablet_component.h"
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

void ProcedurePreload::OnEnter(Framework::Fsm& owner) {
  GameProcedure::OnEnter(owner);
  m_Owner = &owner;
  Log::Info("Preloading resources...");
  m_Failed = false;
  // Before the chain: its first step may build the scripts' environment at once, and scripts that arrive with the
  // preload hear only of its end.
  ReportEnter(Name);
  m_LoadingCoroutine = GameMain::Base->StartRoutine(Chain(this));
}

// A step that throws would otherwise end the chain in silence, and leave the login screen waiting for ever.
Routine ProcedurePreload::Chain(Handle<ProcedurePreload> self) {
  std::optional<std::string> failure;
  try {
    co_await Steps(self);
  } catch (const std::exception& error) {
    // Kept as a copy, since the exception is gone once the handler ends; Halt is called below,
    // after the procedure's handle was tested.
    failure = error.what();
  }
  if (!self) co_return;
  if (failure) {
    self->Halt(*failure);
  } else if (!self->m_Failed) {
    // Steps also returns normally after a Halt, so m_Failed has to be asked before going on.
    self->Finish();
  }
}

Routine ProcedurePreload::Steps(Handle<ProcedurePreload> self) {
  Log::Info("Starting preload sequence...");
  self->StartScripts();
  co_await Await(self, &ProcedurePreload::m_ScriptsReady);
  // Await ends on failure as well as on success; without the test on m_Failed the core systems
  // would start without their scripts.
  if (!self || self->m_Failed) co_return;
  Stages()->RemoveLoading(LoadingType::Script);
  Log::Info("Scripts loading completed");

  self->StartCoreSystems();
  co_await Await(self, &ProcedurePreload::m_DictionaryReady);
  if (!self) co_return;
  Log::Info("Core systems initialized");

  Log::Info("Initializing audio system...");
  // Nothing is awaited for audio: the stage opens and closes in one go.
  Stages()->StartLoading(LoadingType::Audio);
  Stages()->RemoveLoading(LoadingType::Audio);
  Log::Info("Audio system initialized");

  self->StartDataTables();
  co_await Await(self, &ProcedurePreload::m_DataTablesReady);
  if (!self) co_return;
  // The tables are in by now, and the asset requests are made before AwaitAssetLoads, which would
  // otherwise find nothing of theirs to wait for.
  self->PreloadSharedAssets();
  co_await AwaitAssetLoads(self);
  if (!self) co_return;
  Stages()->RemoveLoading(LoadingType::Resource);

  // A derived procedure that answers false ends its steps here, and Chain then reaches its
  // EnterNext through Finish.
  if (self->LoadsDeviceTierAndStories()) {
    if (GameMain::DeviceTier) {
      self->StartDeviceTier();
      co_await Await(self, &ProcedurePreload::m_DeviceTierReady);
      if (!self) co_return;
    }

    self->StartStoryEngine();
    co_await Await(self, &ProcedurePreload::m_StoryEngineReady);
    if (!self) co_return;
    Stages()->RemoveLoading(LoadingType::ScriptPlayer);
    Log::Info("Script Player initialized");
  }
}

Routine ProcedurePreload::Await(Handle<ProcedurePreload> self, bool ProcedurePreload::* flag) {
  while (self && !((*self).*flag) && !self->m_Failed) co_await Wait::NextFrame();
}

// Ends when the count of waiting tasks reaches 0, at once if it is 0 already, or when the
// procedure or the resource component goes.
Routine ProcedurePreload::AwaitAssetLoads(Handle<ProcedurePreload> self) {
  while (self && GameMain::Resource && GameMain::Resource->LoadWaitingTaskCount() > 0) co_await Wait::NextFrame();
}

void ProcedurePreload::StartScripts() {
  Log::Info("Loading Scripts...");
  // Cleared before Init, so that a callback made during the call still counts.
  m_ScriptsReady = false;
  Stages()->StartLoading(LoadingType::Script);
  GameMain::Lua->Init({this, [this] { m_ScriptsReady = true; }}, {this, &ProcedurePreload::OnScriptsFailed});
}

// The scripts have said why.
void ProcedurePreload::OnScriptsFailed() { Halt("the scripts could not be loaded."); }

// Waiting would hold the login screen for ever; a restart runs the road again, which may fetch what was spoilt.
void ProcedurePreload::Halt(std::string_view reason) {
  // Ends a running Await at its next look, and keeps Chain from calling Finish.
  m_Failed = true;
  Log::Error("Preload stopped: {}", reason);
  if (GameMain::Builtin)
    GameMain::Builtin->ShowNetworkError(Engine::Loc::GetString("connectionerror4"), &GameMain::Restart);
}

void ProcedurePreload::StartCoreSystems() {
  Log::Info("Initializing core systems...");
  m_DictionaryReady = false;
  GameMain::MsgProcessor->Init();
  GameMain::GlobalData->Init();
  // A dictionary that failed to load leaves the built-in texts.
  Engine::Loc::Instance()->Load({this, [this](bool) { m_DictionaryReady = true; }});
}

void ProcedurePreload::StartDataTables() {
  Log::Info("Loading data tables...");
  m_DataTablesReady = false;
  // This stage covers the shared assets too; Steps closes it only after AwaitAssetLoads.
  Stages()->StartLoading(LoadingType::Resource);
  GameMain::DataTable->Initialize({this, [this] { m_DataTablesReady = true; }});
}

// Requested only: the chain waits for every asset load, not for these in particular.
void ProcedurePreload::PreloadSharedAssets() {
  Log::Info("Preloading atlases...");
  if (GameMain::Atlas) {
    for (const char* atlas :
         {Constants::AtlasName::Common, Constants::AtlasName::CommonCard, Constants::AtlasName::CommonNew}) {
      GameMain::Atlas->PreloadAtlas(atlas, nullptr);
    }
  }
  GameMain::PreloadResource->Init();
  // Counted after the requests above: 12 tasks waiting at this point add 12 to the stage.
  Stages()->AddLoading(LoadingType::Resource, GameMain::Resource->LoadWaitingTaskCount());
}

void ProcedurePreload::StartDeviceTier() {
  Log::Info("Loading device tier config...");
  m_DeviceTierReady = false;
  // The result is ignored: a configuration that did not load lets the chain go on as well.
  GameMain::DeviceTier->TryLoadConfig({this, [this](bool) { m_DeviceTierReady = true; }});
}

void ProcedurePreload::StartStoryEngine() {
  Log::Info("Initializing Script Player...");
  m_StoryEngineReady = false;
  Stages()->StartLoading(LoadingType::ScriptPlayer);
  GameMain::Fablet->Initialize({this, [this] { m_StoryEngineReady = true; }},
                               {this, [this] { Halt("the story engine could not start."); }});
}

void ProcedurePreload::Finish() {
  Log::Info("Preload sequence completed!");
  // Dropped before the change of state: OnLeave stops whatever handle it finds, and this code runs
  // inside that very routine.
  m_LoadingCoroutine = nullptr;
  EnterNext(*m_Owner);
}

void ProcedurePreload::EnterNext(Framework::Fsm& owner) { owner.ChangeState<ProcedureLogin>(); }

void ProcedurePreload::OnLeave(Framework::Fsm& owner, bool isShutdown) {
  std::exchange(m_LoadingCoroutine, nullptr).Stop();
  GameProcedure::OnLeave(owner, isShutdown);
  ReportLeave(Name);
}

REFLECT(ProcedurePreload, type) { type.Constant("Name", std::string(ProcedurePreload::Name)); }

}  // namespace GamePlay
