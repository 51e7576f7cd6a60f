#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "client/shell/procedures/game_procedure.h"
#include "framework/resources/update_callbacks.h"
#include "runtime/scene/routine.h"

namespace Framework {
struct ResourceUpdateChangedEventArgs;
struct ResourceUpdateFailureEventArgs;
struct ResourceUpdateStartEventArgs;
struct ResourceUpdateSuccessEventArgs;
}  // namespace Framework

namespace GamePlay {

// Downloads what the resource check found missing, once the player has agreed to its size, and shows the progress as
// the update stage of the login screen. A failed download pauses the whole update and resumes it silently, after 1, 2
// and 4 s; a lost network, or three silent attempts in vain, ask the player with the network-interrupted dialog; eight
// resumes without a resource that succeeded end at the download-failed dialog, whose confirmation restarts.
class ProcedureUpdateResources final : public GameProcedure {
 public:
  static constexpr char Name[] = "UpdateResources";
  static constexpr float NetworkWatchdogPollIntervalSeconds = 0.5f;
  static constexpr int MaxAutoResumeAttempts = 3;
  static constexpr int MaxRecoveryCycles = 8;

  // "1024.0Kb" below 2^20 bytes, "1.0Mb" from there on.
  static std::string GetByteLengthString(int64_t byteLength);

 private:
  REFLECTED(ProcedureUpdateResources);

  struct UpdateLengthData {
    std::string Name;
    int Length = 0;
  };

  void OnEnter(Framework::Fsm& owner) override;
  void OnUpdate(Framework::Fsm& owner, float seconds, float realSeconds) override;
  void OnLeave(Framework::Fsm& owner, bool isShutdown) override;

  void ShowConfirmation();
  void OnConfirmation(int button);
  void StartUpdateResources();
  void OnUpdateResourcesComplete(Framework::ResourceGroup group, bool result);
  static Runtime::Routine EnterInterruptedNextFrame(Runtime::Handle<ProcedureUpdateResources> self);

  void OnResourceUpdateStart(const Framework::ResourceUpdateStartEventArgs& event);
  void OnResourceUpdateChanged(const Framework::ResourceUpdateChangedEventArgs& event);
  void OnResourceUpdateSuccess(const Framework::ResourceUpdateSuccessEventArgs& event);
  void OnResourceUpdateFailure(const Framework::ResourceUpdateFailureEventArgs& event);
  UpdateLengthData* Find(const std::string& name);
  void RefreshProgress() const;

  static Runtime::Routine NetworkWatchdog(Runtime::Handle<ProcedureUpdateResources> self);
  void OnNetworkLost();
  void OnNetworkRestored();
  void EnterInterrupted(bool fromNetworkWatchdog);
  static Runtime::Routine AutoResume(Runtime::Handle<ProcedureUpdateResources> self);
  void Resume();

  void ShowNetworkInterruptedDialog();
  void OnNetworkInterruptedDialog(int button);
  void CloseNetworkInterruptedDialog();
  void ShowDownloadFailedDialog();
  void OnDownloadFailedDialog(int button);
  void StopWatchdog();
  void StopAutoResume();

  bool m_UpdateResourcesComplete = false;
  int m_UpdateCount = 0;
  int64_t m_UpdateTotalCompressedLength = 0;
  int m_UpdateSuccessCount = 0;
  std::vector<UpdateLengthData> m_UpdateLengthData;
  bool m_RetryDialogShowed = false;
  bool m_DownloadStarted = false;
  bool m_NetworkPaused = false;
  bool m_NetworkInterruptedDialogVisible = false;
  bool m_BatchGroupActive = false;
  int m_AutoResumeAttempts = 0;
  int m_RecoveryCycles = 0;
  Runtime::RoutineHandle m_NetworkWatchdogCoroutine;
  Runtime::RoutineHandle m_AutoResumeCoroutine;
};

}  // namespace GamePlay
