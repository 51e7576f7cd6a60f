#pragma once

#include "runtime/scene/behaviour.h"

namespace Engine {
class UIDropdown;
}

namespace GamePlay {

// The built-in panel that switches between the production and the staging server and restarts. The start scene
// hides it, and no player control opens it.
class UIDebug final : public Runtime::Behaviour {
 public:
  static constexpr int OptionProduction = 0;
  static constexpr int OptionStaging = 1;

  void Open();
  void SyncCurrentServer();
  // Hides the panel when the chosen server is the current one; otherwise the restart takes it away.
  void OnSwitch();
  // Any index but 1 means Production. Answers whether it switched and restarted.
  static bool TrySwitchServerAndRestart(int index);

 private:
  REFLECTED(UIDebug);

  Runtime::Handle<Engine::UIDropdown> m_Dropdown;
};

}  // namespace GamePlay
