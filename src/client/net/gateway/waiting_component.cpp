/*
 * Drives a single overlay form through its serial id instead of closing and reopening it. The
 * first show opens the form and stores the id; later shows and hides look the form up by that id
 * and toggle its object. The wanted visibility goes into m_Showing at once, even while the form is
 * still loading, and the open-success event applies whatever was asked for last.
 */
#include "client/net/gateway/waiting_component.h"

#include "client/foundation/utils/paths.h"
#include "client/shell/game_main.h"
#include "client/ui/framework/forms/zuvi_ui_manager.h"
#include "framework/base/entry.h"
#include "framework/events/event_component.h"
#include "framework/forms/ui_component.h"
#include "framework/forms/ui_form.h"
#include "runtime/reflect/reflect.h"
#include "runtime/scene/game_object.h"
#include "runtime/toolkit/canvas/canvas.h"

namespace GamePlay {

using namespace Runtime;
using Framework::UIForm;

void WaitingComponent::Awake() {
  FrameworkComponent::Awake();
  // The UI component rather than the form manager, which must not be made before the event component is there.
  if (const auto canvas = GetGameObject()->GetComponent<Canvas>()) {
    if (const auto ui = Framework::Entry::GetComponent<Framework::UIComponent>())
      canvas->SetWorldCamera(ui->UICamera());
  }
  GetGameObject()->SetActive(false);
}

// The cached handle counts only while its serial id equals m_UiId; otherwise the manager is asked
// again. The result is null while the form is loading, so callers test it.
Handle<UIForm> WaitingComponent::Form() {
  if (!m_UIForm || m_UIForm->SerialId() != m_UiId) m_UIForm = ZuviUIManager::Instance()->GetUIForm(m_UiId);
  return m_UIForm;
}

void WaitingComponent::ShowWaiting(WaitingType type) {
  // The event component may not exist at the first call, so subscribing is retried on each show
  // until it succeeds, and then happens once. It comes before the form is opened so that the
  // success event is heard.
  if (!mInitialized && GameMain::Event) {
    GameMain::Event->Subscribe(this, &WaitingComponent::OnOpenUIFormSuccess);
    mInitialized = true;
  }
  m_Showing = true;

  const auto ui = ZuviUIManager::Instance();
  // The id starts at -1, and a form that the manager no longer has fails the second test. Both
  // cases fall through to a fresh open.
  if (m_UiId > 0 && ui->HasUIForm(m_UiId)) {
    // Still loading, it keeps the type it was opened with.
    if (const auto form = Form()) {
      form->GetGameObject()->SetActive(true);
      form->OnReopen(Value(type));
    }
    return;
  }
  m_UIForm = nullptr;
  // The overlay is itself what shows that something loads.
  ui->SetShowLoading(false);
  m_UiId = ui->OpenUIForm(Engine::Utils::GetUIAsset(WaitingForm), "Error", Value(type));
  ui->SetShowLoading(true);
}

void WaitingComponent::HideWaiting() {
  m_Showing = false;
  // Before the first show there is no form to hide, so only the flag changes.
  if (m_UiId <= 0) return;
  if (const auto form = Form()) form->GetGameObject()->SetActive(false);
}

// A hide asked for while the overlay was loading holds once it is there.
void WaitingComponent::OnOpenUIFormSuccess(const Framework::OpenUIFormSuccessEventArgs& event) {
  // The event is raised for other forms too; only the overlay's own id matters here.
  if (event.serialId != m_UiId) return;
  if (const auto form = Form()) form->GetGameObject()->SetActive(m_Showing);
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
