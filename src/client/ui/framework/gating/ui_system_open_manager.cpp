/*
 * Keeps the systems that have opened and announces each one. Both ways in end in Record, which
 * stores the state before it raises the event, so a listener that asks GetUIState during the event
 * already gets Open.
 */
#include "client/ui/framework/gating/ui_system_open_manager.h"

#include "runtime/reflect/reflect.h"

namespace Engine {

// Open is the one state ever stored, so for an unknown key the caller's fallback decides how the
// entry looks.
UIState UISystemOpenManager::GetUIState(const std::string& key, UIState fallback) const {
  const auto found = m_systemState.find(key);
  return found == m_systemState.end() ? fallback : found->second;
}

void UISystemOpenManager::Record(const std::string& key, bool isSet) {
  m_systemState[key] = UIState::Open;
  OnSystemStateChanged.Raise(key, UIState::Open, isSet);
}

void UISystemOpenManager::InitStates(const std::vector<std::string>& keys) {
  for (const auto& key : keys) Record(key, false);
}

void UISystemOpenManager::SetUIState(const std::string& key) { Record(key, true); }

REFLECT_ENUM(UIState, Hidden, Disabled, Open)

REFLECT(UISystemOpenManager, type) {
  using Self = UISystemOpenManager;
  type.Static("Instance", [] { return Self::Instance(); });
  type.Method("GetUIState", &Self::GetUIState);
  type.Method("InitStates", &Self::InitStates);
  type.Method("SetUIState", &Self::SetUIState);
  type.Field("OnSystemStateChanged", &Self::OnSystemStateChanged);
}

}  // namespace Engine
