/*
 * Starts InitResources and chains its steps by callback: resources ready, splash gone, loading
 * screen shown. Only the last callback raises m_InitResourcesComplete, and OnUpdate then changes
 * to the preload on its next run.
 */
#include "client/shell/procedures/procedure_init_resources.h"

#include "client/shell/game_main.h"
#include "client/shell/loading/loading_manager.h"
#include "client/shell/procedures/procedure_preload.h"
#include "client/shell/splash_component.h"
#include "framework/base/log.h"
#include "framework/resources/resource_component.h"
#include "runtime/reflect/reflect.h"

namespace GamePlay {

using namespace Runtime;
namespace Log = Framework::Log;

void ProcedureInitResources::OnEnter(Framework::Fsm& owner) {
  GameProcedure::OnEnter(owner);
  // Cleared before the call, so that a callback that came at once would not be overwritten.
  m_InitResourcesComplete = false;
  GameMain::Resource->InitResources({this, &ProcedureInitResources::OnInitResourcesComplete});
  ReportEnter(Name);
}

void ProcedureInitResources::OnInitResourcesComplete() {
  Log::Info("Init resources complete.");
  // False lifts the splash, where ProcedureLaunch passes true to cover the screen.
  GameMain::Splash->Play(false, {this, &ProcedureInitResources::OnSplashGone});
}

// So the preload starts as the login screen opens.
void ProcedureInitResources::OnSplashGone() {
  m_InitResourcesComplete = true;
  LoadingManager::ShowLoadingScene(false, nullptr);
}

void ProcedureInitResources::OnUpdate(Framework::Fsm& owner, float seconds, float realSeconds) {
  GameProcedure::OnUpdate(owner, seconds, realSeconds);
  if (m_InitResourcesComplete) owner.ChangeState<ProcedurePreload>();
}

void ProcedureInitResources::OnLeave(Framework::Fsm& owner, bool isShutdown) {
  GameProcedure::OnLeave(owner, isShutdown);
  ReportLeave(Name);
}

REFLECT(ProcedureInitResources, type) { type.Constant("Name", std::string(ProcedureInitResources::Name)); }

}  // namespace GamePlay
