#pragma once

#include "client/shell/procedures/game_procedure.h"

namespace GamePlay {

// Opens the bundles of the application package, uncovers the screen and opens the login screen; the preload follows.
class ProcedureInitResources final : public GameProcedure {
 public:
  static constexpr char Name[] = "InitResources";

 private:
  REFLECTED(ProcedureInitResources);

  void OnEnter(Framework::Fsm& owner) override;
  void OnUpdate(Framework::Fsm& owner, float seconds, float realSeconds) override;
  void OnLeave(Framework::Fsm& owner, bool isShutdown) override;

  void OnInitResourcesComplete();
  void OnSplashGone();

  bool m_InitResourcesComplete = false;
};

}  // namespace GamePlay
