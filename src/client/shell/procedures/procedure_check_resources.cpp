/*
 * Runs the resource check and then a chain of waits: login asset preloaded, splash gone, login
 * screen open. Only the last link raises m_CheckResourcesComplete, and OnUpdate, which polls it,
 * then picks the next procedure from the check's result. The counts are kept in members meanwhile
 * and handed to the download as procedure data.
 */
#include "client/shell/procedures/procedure_check_resources.h"

#include "client/shell/game_main.h"
#include "client/shell/loading/loading_manager.h"
#include "client/shell/procedures/procedure_preload.h"
#include "client/shell/procedures/procedure_update_resources.h"
#include "client/shell/splash_component.h"
#include "framework/base/base_component.h"
#include "framework/base/log.h"
#include "framework/resources/resource_component.h"
#include "runtime/reflect/reflect.h"

namespace GamePlay {

using namespace Runtime;
namespace Log = Framework::Log;

void ProcedureCheckResources::OnEnter(Framework::Fsm& owner) {
  GameProcedure::OnEnter(owner);
  Log::Info("Checking resources...");
  // Cleared before the check starts, so that a second entry cannot act on the result of the first.
  m_CheckResourcesComplete = m_NeedUpdateResources = false;
  m_UpdateResourceCount = 0;
  m_UpdateResourceTotalCompressedLength = 0;
  GameMain::Resource->CheckResources({this, &ProcedureCheckResources::OnCheckResourcesComplete});
  ReportEnter(Name);
}

void ProcedureCheckResources::OnCheckResourcesComplete(int, int, int updateCount, int64_t,
                                                       int64_t updateTotalCompressedLength) {
  m_UpdateResourceCount = updateCount;
  // With 12 resources to update the download follows; with 0 the preload does.
  m_NeedUpdateResources = updateCount > 0;
  m_UpdateResourceTotalCompressedLength = updateTotalCompressedLength;
  Log::Info("Check resources complete, '{}' resources need to update", updateCount);
  LoadingManager::PreloadLoginAsset();
  // Kept so that OnLeave can stop the wait.
  m_WaitForLoginAssetCoroutine = GameMain::Base->StartRoutine(WaitForLoginAsset(this));
}

// The login screen then opens without a gap after the splash.
Routine ProcedureCheckResources::WaitForLoginAsset(Handle<ProcedureCheckResources> self) {
  while (!LoadingManager::IsLoginAssetPreloaded()) co_await Wait::NextFrame();
  // Frames have passed since the start, so the procedure may be gone by now.
  if (!self) co_return;
  // The routine is about to end by itself, so OnLeave has nothing left to stop.
  self->m_WaitForLoginAssetCoroutine = nullptr;
  GameMain::Splash->Play(false, {self, &ProcedureCheckResources::OnSplashGone});
}

void ProcedureCheckResources::OnSplashGone() {
  LoadingManager::ShowLoadingScene(m_NeedUpdateResources, {this, &ProcedureCheckResources::OnLoginScreenOpen});
}

void ProcedureCheckResources::OnUpdate(Framework::Fsm& owner, float seconds, float realSeconds) {
  GameProcedure::OnUpdate(owner, seconds, realSeconds);
  // Despite its name, the flag means that the login screen is open; the check itself ended
  // earlier.
  if (!m_CheckResourcesComplete) return;
  if (!m_NeedUpdateResources) {
    // No download will report progress, so its part is taken out of the loading.
    LoadingManager::Instance()->RemoveLoading(LoadingType::Update);
    return owner.ChangeState<ProcedurePreload>();
  }
  // Stored before the state changes, so that the download finds both values on entry.
  owner.SetData<int>(UpdateResourceCount, m_UpdateResourceCount);
  owner.SetData<int64_t>(UpdateResourceTotalCompressedLength, m_UpdateResourceTotalCompressedLength);
  owner.ChangeState<ProcedureUpdateResources>();
}

void ProcedureCheckResources::OnLeave(Framework::Fsm& owner, bool isShutdown) {
  // Leaving during the wait must stop the routine, or it would still play the splash and open the
  // login screen.
  std::exchange(m_WaitForLoginAssetCoroutine, nullptr).Stop();
  GameProcedure::OnLeave(owner, isShutdown);
  ReportLeave(Name);
}

REFLECT(ProcedureCheckResources, type) { type.Constant("Name", std::string(ProcedureCheckResources::Name)); }

}  // namespace GamePlay
