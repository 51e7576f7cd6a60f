#pragma once

#include "client/shell/procedures/game_procedure.h"

namespace GamePlay {

// The entrance of the start scene: fills GameMain, sets the language and the device tier, reads the configuration,
// starts the platform, fits the UI groups to the safe area and covers the screen with the splash. Then the resource
// mode picks the road on: the version check, the package's resources, or straight to the preload.
class ProcedureLaunch final : public GameProcedure {
 public:
  static constexpr char Name[] = "Launch";

  // Also for the battle simulation's launch, which shares these steps.
  static void ApplyLanguage();
  static void FitUIGroupsToSafeArea(bool andBuiltInRoot = true);

 private:
  REFLECTED(ProcedureLaunch);

  void OnEnter(Framework::Fsm& owner) override;
  void OnLeave(Framework::Fsm& owner, bool isShutdown) override;

  void Initialize();
  void OnPostInitialize();
  void OnEditorSplashGone();

  Runtime::Handle<Framework::Fsm> m_Owner;
};

}  // namespace GamePlay
