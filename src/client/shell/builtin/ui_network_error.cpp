/*
 * Shows a message with a retry button. Initialize stores the action and activates the object, and
 * a click hides it before running that action.
 */
#include "client/shell/builtin/ui_network_error.h"

#include "runtime/reflect/reflect.h"
#include "runtime/scene/game_object.h"
#include "runtime/toolkit/text/label.h"

namespace GamePlay {

using namespace Runtime;

void UINetworkError::Initialize(Action callback) {
  m_Callback = std::move(callback);
  GetGameObject()->SetActive(true);
}

void UINetworkError::SetDesc(const std::string& desc) {
  if (m_Desc) m_Desc->SetText(desc);
}

void UINetworkError::OnClickRetry() {
  // The local copy made below keeps the running action alive even if it calls Initialize, which
  // replaces m_Callback.
  GetGameObject()->SetActive(false);
  // It stays for the next retry.
  if (const auto retry = m_Callback) retry();
}

REFLECT(UINetworkError, type) {
  type.Saved("m_Desc", &UINetworkError::m_Desc);
  type.Method("Initialize", &UINetworkError::Initialize);
  type.Method("SetDesc", &UINetworkError::SetDesc);
  type.Method("OnClickRetry", &UINetworkError::OnClickRetry);
}

}  // namespace GamePlay
