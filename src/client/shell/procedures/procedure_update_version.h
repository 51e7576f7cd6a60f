#pragma once

#include "client/shell/procedures/game_procedure.h"
#include "framework/resources/update_callbacks.h"

namespace GamePlay {

// Fetches the version list that the version check named, then goes on to the resource check. A failure leaves the
// network-error panel, whose retry restarts the application.
class ProcedureUpdateVersion final : public GameProcedure {
 public:
  static constexpr char Name[] = "UpdateVersion";
  // The procedure data that the version check leaves for it.
  static constexpr char VersionListLength[] = "VersionListLength";
  static constexpr char VersionListHashCode[] = "VersionListHashCode";
  static constexpr char VersionListCompressedLength[] = "VersionListCompressedLength";
  static constexpr char VersionListCompressedHashCode[] = "VersionListCompressedHashCode";

 private:
  REFLECTED(ProcedureUpdateVersion);

  void OnInit(Framework::Fsm& owner) override;
  void OnEnter(Framework::Fsm& owner) override;
  void OnUpdate(Framework::Fsm& owner, float seconds, float realSeconds) override;
  void OnLeave(Framework::Fsm& owner, bool isShutdown) override;

  void OnUpdateVersionListSuccess(const std::string& downloadPath, const std::string& downloadUri);
  void OnUpdateVersionListFailure(const std::string& downloadUri, const std::string& errorMessage);

  bool m_UpdateVersionComplete = false;
  Framework::UpdateVersionListCallbacks m_UpdateVersionListCallbacks;
};

}  // namespace GamePlay
