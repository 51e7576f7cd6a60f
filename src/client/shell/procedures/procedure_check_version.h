#pragma once

#include <memory>

#include "client/shell/procedures/game_procedure.h"
#include "runtime/scene/routine.h"

namespace Framework {
struct WebRequestFailureEventArgs;
struct WebRequestSuccessEventArgs;
}  // namespace Framework

namespace GamePlay {

struct VersionInfo;

// Asks the web API for the latest version once the network is there, and goes on to the version list's update or to
// the resource check. A forced update stops the road at a dialog; a failure shows the network-error panel, whose retry
// asks again at once.
class ProcedureCheckVersion final : public GameProcedure {
 public:
  static constexpr char Name[] = "CheckVersion";
  static constexpr char VersionPath[] = "/app/start/version/latest";

  void SendCheckVersionRequest();

 private:
  REFLECTED(ProcedureCheckVersion);

  void OnEnter(Framework::Fsm& owner) override;
  void OnUpdate(Framework::Fsm& owner, float seconds, float realSeconds) override;
  void OnLeave(Framework::Fsm& owner, bool isShutdown) override;

  static Runtime::Routine CheckRoutine(Runtime::Handle<ProcedureCheckVersion> self);
  void OnWebRequestSuccess(const Framework::WebRequestSuccessEventArgs& event);
  void OnWebRequestFailure(const Framework::WebRequestFailureEventArgs& event);
  void ShowForceUpdateDialog();
  void OnForceUpdateDialog(int button) const;
  void ShowRetry(const std::string& message);

  bool m_CheckVersionComplete = false;
  bool m_NeedUpdateVersion = false;
  std::shared_ptr<VersionInfo> m_VersionInfo;
  int m_RequestId = 0;
  Runtime::RoutineHandle m_WaitNetworkCoroutine;
};

// The update prefix for the content server's address: without trailing "/", then "/assets/" and the platform's name.
// Empty, with an error logged, when either is missing.
std::string BuildUpdatePrefixUri(const std::optional<std::string>& cdnUrl, const std::string& platformName);

}  // namespace GamePlay
