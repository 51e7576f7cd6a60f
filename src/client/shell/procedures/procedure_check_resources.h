#pragma once

#include <cstdint>

#include "client/shell/procedures/game_procedure.h"
#include "runtime/scene/routine.h"

namespace GamePlay {

// Compares the stored bundles with the version list. Once the login form's asset is there it uncovers the screen and
// opens the login screen, and then goes on to the download, or to the preload when nothing is missing.
class ProcedureCheckResources final : public GameProcedure {
 public:
  static constexpr char Name[] = "CheckResources";
  // The procedure data that it leaves for the download.
  static constexpr char UpdateResourceCount[] = "UpdateResourceCount";
  static constexpr char UpdateResourceTotalCompressedLength[] = "UpdateResourceTotalCompressedLength";

 private:
  REFLECTED(ProcedureCheckResources);

  void OnEnter(Framework::Fsm& owner) override;
  void OnUpdate(Framework::Fsm& owner, float seconds, float realSeconds) override;
  void OnLeave(Framework::Fsm& owner, bool isShutdown) override;

  void OnCheckResourcesComplete(int movedCount, int removedCount, int updateCount, int64_t updateTotalLength,
                                int64_t updateTotalCompressedLength);
  static Runtime::Routine WaitForLoginAsset(Runtime::Handle<ProcedureCheckResources> self);
  void OnSplashGone();
  void OnLoginScreenOpen() { m_CheckResourcesComplete = true; }

  bool m_CheckResourcesComplete = false;
  bool m_NeedUpdateResources = false;
  int m_UpdateResourceCount = 0;
  int64_t m_UpdateResourceTotalCompressedLength = 0;
  Runtime::RoutineHandle m_WaitForLoginAssetCoroutine;
};

}  // namespace GamePlay
