#pragma once

#include <string>

#include "client/ui/framework/gating/ui_system_open_manager.h"
#include "runtime/lua/reference.h"
#include "runtime/scene/behaviour.h"

namespace Engine {

class UIAnimationPlayer;

// The gating of one entry, as its form's template gives it.
struct OpenSysData {
  Runtime::Handle<Runtime::GameObject> UiObject;
  // Inside the entry; a button on it shows how to unlock the system.
  Runtime::Handle<Runtime::GameObject> LockObject;
  std::string SystemKey;
  Runtime::Handle<UIAnimationPlayer> UiAnimator;
  UIState CurrentState = UIState::Hidden;
};

// An entry of a form that leads to a system of the game: hidden, greyed with a lock, or open. The scripts' UIHelper
// says how it looks while the system is locked and whether its opening plays the clip "Open"; the manager says
// when the system opens.
class UISystemOpen final : public Runtime::Behaviour {
 private:
  REFLECTED(UISystemOpen);

  void Awake() override;
  void OnDestroy() override;

  void Initialize();
  void Apply(UIState state) const;
  void OnSystemStateChanged(const std::string& key, UIState state, bool isSet);
  void OnLockClicked();

  OpenSysData m_OpenSys;
  Runtime::Lua::Table m_DataTable;
  Runtime::Lua::Table m_Helper;
  bool m_IsInit = false;
};

}  // namespace Engine
