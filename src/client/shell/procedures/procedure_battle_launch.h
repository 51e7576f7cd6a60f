#pragma once

#include "client/shell/procedures/game_procedure.h"

namespace GamePlay {

// The entrance of the battle-simulation scene: the launch's steps without the splash, the device tier, the SDK and
// the version check, and then straight to the simulation's preload.
class ProcedureBattleLaunch final : public GameProcedure {
 public:
  // Sets the resolution that the "UIPlayerInfoSetting_Resolution" setting asks for, and answers it.
  static std::pair<int, int> ApplyResolution();

 private:
  REFLECTED(ProcedureBattleLaunch);

  void OnEnter(Framework::Fsm& owner) override;
  void OnLeave(Framework::Fsm& owner, bool isShutdown) override;

  Runtime::Handle<Framework::Fsm> m_Owner;
};

}  // namespace GamePlay
