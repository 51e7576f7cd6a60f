/*
 * Shows the current server in a dropdown and, on confirmation, switches to the chosen one and
 * restarts the game. Open fills the list and selects the current server, and OnSwitch passes the
 * selected index to TrySwitchServerAndRestart. The server in use is held by the builtin component,
 * not by the panel.
 */
#include "client/shell/builtin/ui_debug.h"

#include "client/shell/builtin_data_component.h"
#include "client/shell/game_main.h"
#include "client/ui/framework/widgets/ui_dropdown.h"
#include "framework/base/log.h"
#include "runtime/reflect/reflect.h"
#include "runtime/scene/game_object.h"

namespace GamePlay {

using namespace Runtime;
namespace Log = Framework::Log;

namespace {

// Without the builtin component the panel shows Production.
ServerType CurrentServer() {
  return GameMain::Builtin ? GameMain::Builtin->CurrentServerType() : ServerType::Production;
}

}  // namespace

void UIDebug::Open() {
  GetGameObject()->SetActive(true);
  if (!m_Dropdown) return;
  // The order has to match OptionProduction and OptionStaging, since the selected index is what
  // picks the server.
  m_Dropdown->SetOptions(std::vector<std::string>{"Production", "Staging"});
  SyncCurrentServer();
}

void UIDebug::SyncCurrentServer() {
  if (m_Dropdown)
    m_Dropdown->SetSelection(CurrentServer() == ServerType::Staging ? OptionStaging : OptionProduction, false);
}

void UIDebug::OnSwitch() {
  // Without a dropdown the index is 0, which asks for Production.
  if (!TrySwitchServerAndRestart(m_Dropdown ? m_Dropdown->GetSelection() : 0)) GetGameObject()->SetActive(false);
}

bool UIDebug::TrySwitchServerAndRestart(int index) {
  const ServerType target = index == OptionStaging ? ServerType::Staging : ServerType::Production;
  const auto builtin = GameMain::Builtin.Get();
  // Nothing to switch, or nothing to switch with: the caller learns that no restart is coming.
  if (!builtin || builtin->CurrentServerType() == target) return false;
  // The switch comes first, so the log names the new server and the restart runs with it in place.
  target == ServerType::Staging ? builtin->SwitchToStaging() : builtin->SwitchToProduction();
  Log::Info("Server switched to {}, restarting...", builtin->GetCurrentServerDisplayName());
  GameMain::Restart();
  return true;
}

REFLECT(UIDebug, type) {
  type.Saved("m_Dropdown", &UIDebug::m_Dropdown);
  type.Constant("OptionProduction", UIDebug::OptionProduction);
  type.Constant("OptionStaging", UIDebug::OptionStaging);
  type.Method("Open", &UIDebug::Open);
  type.Method("SyncCurrentServer", &UIDebug::SyncCurrentServer);
  type.Method("OnSwitch", &UIDebug::OnSwitch);
  type.Static("TrySwitchServerAndRestart", &UIDebug::TrySwitchServerAndRestart);
}

}  // namespace GamePlay
