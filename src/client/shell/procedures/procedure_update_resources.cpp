/*
 * Downloads the resources an earlier check found out of date, once the player agrees, and tries to
 * recover by itself when the download breaks off. Update events keep the progress; the batch
 * callback ends the procedure through m_UpdateResourcesComplete, which OnUpdate reads. Failed
 * files, failed batches and a lost network meet in EnterInterrupted, which pauses and chooses
 * between silent retries, a dialog and giving up. Recovery goes back to downloading through
 * Resume, which counts the cycles held against MaxRecoveryCycles. The methods share flags for
 * pause, batch and dialogs, so the order in which these change matters.
 */
#include "client/shell/procedures/procedure_update_resources.h"

#include <cmath>

#include "client/net/network_readiness.h"
#include "client/platform/platform_component.h"
#include "client/services/localisation/loc.h"
#include "client/shell/builtin_data_component.h"
#include "client/shell/game_main.h"
#include "client/shell/loading/loading_manager.h"
#include "client/shell/procedures/procedure_check_resources.h"
#include "client/shell/procedures/procedure_preload.h"
#include "framework/base/base_component.h"
#include "framework/base/log.h"
#include "framework/events/event_component.h"
#include "framework/resources/resource_component.h"
#include "framework/resources/resource_events.h"
#include "runtime/reflect/reflect.h"

namespace GamePlay {

using namespace Runtime;
using Engine::Loc;
namespace Log = Framework::Log;

namespace {

// The dialog's results for its two buttons; any other value leaves the handlers without a choice.
enum Button { kLeft = 2, kRight = 3 };

std::shared_ptr<LoadingManager> Stages() { return LoadingManager::Instance(); }

void Quit() {
  if (GameMain::Platform) GameMain::Platform->Quit();
}

void CloseDialog() {
  if (GameMain::Builtin) GameMain::Builtin->CloseDialogUI();
}

}  // namespace

std::string ProcedureUpdateResources::GetByteLengthString(int64_t byteLength) {
  // From 1048576 bytes up the size is given in Mb: 1572864 gives "1.5Mb", 524288 gives "512.0Kb"
  // and 0 gives "0.0Kb".
  constexpr int64_t kMegabyte = 1 << 20;
  if (byteLength >= kMegabyte) return fmt::format("{:.1f}Mb", static_cast<float>(byteLength) * (1.0f / kMegabyte));
  return fmt::format("{:.1f}Kb", static_cast<float>(byteLength) * (1.0f / 1024));
}

// ---- Entering, confirming and leaving ----

void ProcedureUpdateResources::OnEnter(Framework::Fsm& owner) {
  GameProcedure::OnEnter(owner);
  Log::Info("Updating resources...");
  m_UpdateResourcesComplete = false;
  // Both values must have been set under these keys before the change of state. They are taken out
  // after reading, so a later visit cannot pick up old ones.
  m_UpdateCount = owner.GetData<int>(ProcedureCheckResources::UpdateResourceCount);
  owner.RemoveData(ProcedureCheckResources::UpdateResourceCount);
  m_UpdateTotalCompressedLength = owner.GetData<int64_t>(ProcedureCheckResources::UpdateResourceTotalCompressedLength);
  owner.RemoveData(ProcedureCheckResources::UpdateResourceTotalCompressedLength);

  m_UpdateSuccessCount = 0;
  m_UpdateLengthData.clear();
  m_RetryDialogShowed = m_DownloadStarted = m_NetworkPaused = m_NetworkInterruptedDialogVisible = false;
  m_BatchGroupActive = false;
  m_AutoResumeAttempts = m_RecoveryCycles = 0;
  m_NetworkWatchdogCoroutine = m_AutoResumeCoroutine = nullptr;

  const auto events = GameMain::Event.Get();
  events->Subscribe(this, &ProcedureUpdateResources::OnResourceUpdateStart);
  events->Subscribe(this, &ProcedureUpdateResources::OnResourceUpdateChanged);
  events->Subscribe(this, &ProcedureUpdateResources::OnResourceUpdateSuccess);
  events->Subscribe(this, &ProcedureUpdateResources::OnResourceUpdateFailure);
  ShowConfirmation();
  ReportEnter(Name);
}

void ProcedureUpdateResources::ShowConfirmation() {
  GameMain::Builtin->ShowDialogUI(
      Loc::GetString("itemtips9"), Loc::GetString("tip_download", {GetByteLengthString(m_UpdateTotalCompressedLength)}),
      Loc::GetString("button_2"), Loc::GetString("button_9"), {this, &ProcedureUpdateResources::OnConfirmation});
}

void ProcedureUpdateResources::OnConfirmation(int button) {
  if (button == kRight) {
    // The total, the stage and its count of files are in place before the download starts, since
    // its events report progress against them.
    Stages()->SetUpdateTotalCompressedLength(m_UpdateTotalCompressedLength);
    Stages()->StartLoading(LoadingType::Update);
    Stages()->AddLoading(LoadingType::Update, m_UpdateCount);
    StartUpdateResources();
    if (GameMain::Platform) GameMain::Platform->TrackEvent("download_click", "");
  } else if (button == kLeft) {
    Quit();
  }
  CloseDialog();
}

void ProcedureUpdateResources::OnUpdate(Framework::Fsm& owner, float seconds, float realSeconds) {
  GameProcedure::OnUpdate(owner, seconds, realSeconds);
  if (m_UpdateResourcesComplete) owner.ChangeState<ProcedurePreload>();
}

void ProcedureUpdateResources::OnLeave(Framework::Fsm& owner, bool isShutdown) {
  // Both routines are stopped before the base class leaves, so neither pauses nor resumes the
  // download for a procedure that is over.
  StopWatchdog();
  StopAutoResume();
  if (const auto events = GameMain::Event.Get()) {
    events->Unsubscribe(this, &ProcedureUpdateResources::OnResourceUpdateStart);
    events->Unsubscribe(this, &ProcedureUpdateResources::OnResourceUpdateChanged);
    events->Unsubscribe(this, &ProcedureUpdateResources::OnResourceUpdateSuccess);
    events->Unsubscribe(this, &ProcedureUpdateResources::OnResourceUpdateFailure);
  }
  GameProcedure::OnLeave(owner, isShutdown);
  ReportLeave(Name);
}

// ---- The update and its progress ----

void ProcedureUpdateResources::StartUpdateResources() {
  Log::Info("Start update resources...");
  m_DownloadStarted = m_BatchGroupActive = true;
  StopWatchdog();
  m_NetworkWatchdogCoroutine = GameMain::Base->StartRoutine(NetworkWatchdog(this));
  GameMain::Resource->UpdateResources({this, &ProcedureUpdateResources::OnUpdateResourcesComplete});
}

void ProcedureUpdateResources::OnUpdateResourcesComplete(Framework::ResourceGroup, bool result) {
  // The batch is over whatever its result, and Resume must not stop it again.
  m_BatchGroupActive = false;
  if (result) {
    m_UpdateResourcesComplete = true;
    Stages()->RemoveLoading(LoadingType::Update);
    Log::Info("Update resources complete with no errors.");
    return;
  }
  Log::Warning("Update resources complete with errors, entering recovery flow.");
  // Put off by a frame, so that the pause is not made from inside the resource component's own
  // callback.
  GameMain::Base->StartRoutine(EnterInterruptedNextFrame(this));
}

Routine ProcedureUpdateResources::EnterInterruptedNextFrame(Handle<ProcedureUpdateResources> self) {
  co_await Wait::NextFrame();
  if (self) self->EnterInterrupted(false);
}

// The pointer leads into the vector, so it holds only until the next entry is added or erased; the
// callers use it at once. An unknown name is logged and gives null.
ProcedureUpdateResources::UpdateLengthData* ProcedureUpdateResources::Find(const std::string& name) {
  const auto found = std::ranges::find(m_UpdateLengthData, name, &UpdateLengthData::Name);
  if (found != m_UpdateLengthData.end()) return &*found;
  Log::Warning("Update resource '{}' is invalid.", name);
  return nullptr;
}

void ProcedureUpdateResources::OnResourceUpdateStart(const Framework::ResourceUpdateStartEventArgs& event) {
  const auto found = std::ranges::find(m_UpdateLengthData, event.name, &UpdateLengthData::Name);
  // A new file starts at 0 and changes nothing in the progress. A name already listed goes back to
  // 0 instead of getting a second entry.
  if (found == m_UpdateLengthData.end()) return m_UpdateLengthData.push_back({event.name, 0});
  Log::Warning("Update resource '{}' is invalid.", event.name);
  found->Length = 0;
  RefreshProgress();
}

void ProcedureUpdateResources::OnResourceUpdateChanged(const Framework::ResourceUpdateChangedEventArgs& event) {
  if (UpdateLengthData* entry = Find(event.name)) {
    entry->Length = event.currentLength;
    RefreshProgress();
  }
}

void ProcedureUpdateResources::OnResourceUpdateSuccess(const Framework::ResourceUpdateSuccessEventArgs& event) {
  // A finished file shows that the download works again, so both limits count only the tries since
  // the last success.
  m_AutoResumeAttempts = m_RecoveryCycles = 0;
  if (UpdateLengthData* entry = Find(event.name)) {
    entry->Length = event.compressedLength;
    ++m_UpdateSuccessCount;
    RefreshProgress();
  }
}

void ProcedureUpdateResources::OnResourceUpdateFailure(const Framework::ResourceUpdateFailureEventArgs& event) {
  std::erase_if(m_UpdateLengthData, [&](const UpdateLengthData& entry) { return entry.Name == event.name; });
  RefreshProgress();
  // While paused, further failures only drop their entries, as the recovery has already begun.
  if (m_UpdateResourcesComplete || m_NetworkPaused) return;
  Log::Warning(
      "Update resource '{}' failure with error message '{}', retry count '{}/{}'. Pausing to prevent cascading "
      "failures.",
      event.name, event.errorMessage, event.retryCount, event.totalRetryCount);
  EnterInterrupted(false);
}

void ProcedureUpdateResources::RefreshProgress() const {
  // The progress counts finished files, in the same unit as m_UpdateCount in OnConfirmation; the
  // lengths in bytes are not passed on.
  Stages()->UpdateProgress(LoadingType::Update, m_UpdateSuccessCount);
}

// ---- Recovery ----

Routine ProcedureUpdateResources::NetworkWatchdog(Handle<ProcedureUpdateResources> self) {
  // Only changes count. For the looks true, false, false, true the second calls OnNetworkLost, the
  // third nothing, and the fourth OnNetworkRestored, provided the update is paused.
  bool wasReachable = NetworkReadiness::IsReachable();
  while (self && !self->m_UpdateResourcesComplete) {
    co_await Wait::RealSeconds(NetworkWatchdogPollIntervalSeconds);
    if (!self || !self->m_DownloadStarted) continue;
    const bool reachable = NetworkReadiness::IsReachable();
    if (wasReachable && !reachable) self->OnNetworkLost();
    if (!wasReachable && reachable && self->m_NetworkPaused) self->OnNetworkRestored();
    wasReachable = reachable;
  }
  if (self) self->m_NetworkWatchdogCoroutine = nullptr;
}

void ProcedureUpdateResources::OnNetworkLost() {
  if (m_NetworkPaused || m_UpdateResourcesComplete) return;
  Log::Warning("Network: watchdog detected network loss");
  EnterInterrupted(true);
}

void ProcedureUpdateResources::OnNetworkRestored() {
  if (!m_NetworkPaused) return;
  // At the limit a returning network no longer resumes by itself; the player has to choose.
  if (m_RecoveryCycles >= MaxRecoveryCycles) return ShowDownloadFailedDialog();
  Log::Info("Network: watchdog detected network restored, resuming update");
  StopAutoResume();
  // The silent tries start again from 0, but m_RecoveryCycles stays, so a network that keeps
  // coming and going still reaches the limit unless a file finishes in between.
  m_AutoResumeAttempts = 0;
  CloseNetworkInterruptedDialog();
  Resume();
}

void ProcedureUpdateResources::EnterInterrupted(bool fromNetworkWatchdog) {
  if (m_UpdateResourcesComplete) return;
  if (!m_NetworkPaused) {
    m_NetworkPaused = true;
    GameMain::Resource->PauseUpdateResources();
    Log::Warning("Network: update paused (download interruption detected)");
  }
  if (m_NetworkInterruptedDialogVisible) return;
  if (m_RecoveryCycles >= MaxRecoveryCycles) {
    Log::Error("Network: auto recovery attempts exhausted, prompting user.");
    return ShowDownloadFailedDialog();
  }
  // A lost network is shown to the player and waits for OnNetworkRestored or a button; other
  // failures are retried silently. A routine still in its 3 second pause goes on by itself, so no
  // second one is started.
  if (fromNetworkWatchdog) return ShowNetworkInterruptedDialog();
  if (!m_AutoResumeCoroutine) m_AutoResumeCoroutine = GameMain::Base->StartRoutine(AutoResume(this));
}

// Each resume that works ends the routine at its next look; a later failure starts another, which counts on.
Routine ProcedureUpdateResources::AutoResume(Handle<ProcedureUpdateResources> self) {
  const auto isOver = [](const ProcedureUpdateResources& procedure) {
    return procedure.m_UpdateResourcesComplete || !procedure.m_NetworkPaused;
  };
  while (self) {
    // The limit is looked at first: after the last try has failed, the player gets the dialog,
    // while a try that worked ends the routine without one.
    if (self->m_AutoResumeAttempts >= MaxAutoResumeAttempts) {
      self->m_AutoResumeCoroutine = nullptr;
      if (!isOver(*self)) self->ShowNetworkInterruptedDialog();
      co_return;
    }
    if (isOver(*self)) break;
    // The wait doubles and stops at 4 seconds: 1, 2, 4, 4 for 0, 1, 2 and 3 attempts made.
    co_await Wait::RealSeconds(std::min(std::exp2(static_cast<float>(self->m_AutoResumeAttempts)), 4.0f));
    if (!self || isOver(*self)) break;
    ++self->m_AutoResumeAttempts;
    Log::Info("Network: silent auto-resume attempt {}/{}", self->m_AutoResumeAttempts, MaxAutoResumeAttempts);
    self->Resume();
    // Gives the resumed batch 3 seconds to fail; if it has paused again by then, the loop tries
    // once more.
    co_await Wait::RealSeconds(3);
  }
  if (self) self->m_AutoResumeCoroutine = nullptr;
}

void ProcedureUpdateResources::Resume() {
  if (m_UpdateResourcesComplete) return;
  // The pause is lifted first, then a batch still open is stopped, so that UpdateResources starts
  // with none running.
  GameMain::Resource->ResumeUpdateResources();
  if (m_BatchGroupActive) GameMain::Resource->StopUpdateResources();
  m_BatchGroupActive = true;
  // Cleared before UpdateResources, so that a failure during the call pauses again instead of
  // being taken for one of the old pause.
  m_NetworkPaused = false;
  ++m_RecoveryCycles;
  GameMain::Resource->UpdateResources({this, &ProcedureUpdateResources::OnUpdateResourcesComplete});
}

void ProcedureUpdateResources::StopWatchdog() { std::exchange(m_NetworkWatchdogCoroutine, nullptr).Stop(); }

void ProcedureUpdateResources::StopAutoResume() { std::exchange(m_AutoResumeCoroutine, nullptr).Stop(); }

// ---- The two recovery dialogs, which never show together ----

void ProcedureUpdateResources::ShowNetworkInterruptedDialog() {
  if (m_NetworkInterruptedDialogVisible || m_RetryDialogShowed) return;
  m_NetworkInterruptedDialogVisible = true;
  GameMain::Builtin->ShowDialogUI(Loc::GetString("itemtips9"), Loc::GetString("tip_download_interrupted"),
                                  Loc::GetString("button_2"), Loc::GetString("connectionerror3"),
                                  {this, &ProcedureUpdateResources::OnNetworkInterruptedDialog});
}

void ProcedureUpdateResources::OnNetworkInterruptedDialog(int button) {
  if (button == kRight) {
    if (!m_NetworkPaused || m_UpdateResourcesComplete) return;
    if (m_RecoveryCycles >= MaxRecoveryCycles) return ShowDownloadFailedDialog();
    // Stopped so that a silent try does not resume a second time after the player's.
    StopAutoResume();
    m_AutoResumeAttempts = 0;
    m_NetworkInterruptedDialogVisible = false;
    CloseDialog();
    Resume();
  } else if (button == kLeft) {
    m_NetworkInterruptedDialogVisible = false;
    Quit();
    CloseDialog();
  }
}

void ProcedureUpdateResources::CloseNetworkInterruptedDialog() {
  // Closes only when this dialog is the one up, as CloseDialog would take down another just as
  // well.
  if (!std::exchange(m_NetworkInterruptedDialogVisible, false)) return;
  CloseDialog();
}

void ProcedureUpdateResources::ShowDownloadFailedDialog() {
  if (m_RetryDialogShowed) return;
  StopAutoResume();
  // The old dialog is closed before the new one opens; the other way round CloseDialog would take
  // the new one away.
  CloseNetworkInterruptedDialog();
  m_RetryDialogShowed = true;
  GameMain::Builtin->ShowDialogUI(Loc::GetString("itemtips9"), Loc::GetString("tip_download_failed"),
                                  Loc::GetString("button_2"), Loc::GetString("button_retry_update"),
                                  {this, &ProcedureUpdateResources::OnDownloadFailedDialog});
}

void ProcedureUpdateResources::OnDownloadFailedDialog(int button) {
  if (button == kRight) {
    StopWatchdog();
    StopAutoResume();
    Stages()->RemoveLoading(LoadingType::Update);
    GameMain::Restart();
  } else if (button == kLeft) {
    Quit();
  }
  CloseDialog();
  m_RetryDialogShowed = false;
}

REFLECT(ProcedureUpdateResources, type) {
  using Self = ProcedureUpdateResources;
  type.Constant("Name", std::string(Self::Name));
  type.Constant("NetworkWatchdogPollIntervalSeconds", Self::NetworkWatchdogPollIntervalSeconds);
  type.Constant("MaxAutoResumeAttempts", Self::MaxAutoResumeAttempts);
  type.Constant("MaxRecoveryCycles", Self::MaxRecoveryCycles);
  type.Static("GetByteLengthString", &Self::GetByteLengthString);
}

}  // namespace GamePlay
