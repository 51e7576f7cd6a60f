#include "client/net/gateway/waiting_component.h"

#include "runtime/reflect/reflect.h"
#include "runtime/scene/game_object.h"

namespace GamePlay {

void WaitingComponent::Awake() {
  FrameworkComponent::Awake();
  GetGameObject()->SetActive(false);
}

void WaitingComponent::ShowConnecting() {
  m_Reconnecting = false;
  ShowWaiting(WaitingType::Normal);
}

void WaitingComponent::ShowReconnecting() {
  m_Reconnecting = true;
  ShowWaiting(WaitingType::Reconnecting);
}

void WaitingComponent::Hide() {
  m_Reconnecting = false;
  HideWaiting();
}

REFLECT_ENUM(WaitingComponent::WaitingType, Normal, Reconnecting)

REFLECT(WaitingComponent, type) {
  type.Method("ShowWaiting", &WaitingComponent::ShowWaiting);
  type.Method("ShowConnecting", &WaitingComponent::ShowConnecting);
  type.Method("ShowReconnecting", &WaitingComponent::ShowReconnecting);
  type.Method("HideWaiting", &WaitingComponent::HideWaiting);
  type.Method("Hide", &WaitingComponent::Hide);
  type.Property("IsShowing", &WaitingComponent::IsShowing);
  type.Property("IsReconnecting", &WaitingComponent::IsReconnecting);
}

}  // namespace GamePlay
