/*
 * Ties a toolkit toggle to the objects that mirror it and to one script callback. Setup runs once,
 * from Awake or from the first call that needs it, and subscribes to the toggle's change event.
 * From then on a change flows from the toggle through HandleValueChanged to the on and off objects
 * and then to the callback. The setters act on the toggle and leave the mirroring to that path,
 * except where no change would occur. OnDestroy undoes the subscription.
 */
#include "client/ui/framework/widgets/ui_toggle.h"

#include "client/services/sound/sound.h"
#include "client/ui/framework/binding/widget_type.h"
#include "framework/base/log.h"
#include "runtime/reflect/reflect.h"
#include "runtime/scene/game_object.h"
#include "runtime/toolkit/controls/toggle.h"

namespace Engine {

using namespace Runtime;

void UIToggle::Initialize() {
  // The flag is raised before any work, because SetToggleGroup below calls Initialize again and
  // must return at once instead of recursing. It also keeps the handler from being added twice.
  if (std::exchange(m_Initialized, true)) return;
  m_Toggle = GetComponent<Toggle>();
  if (!m_Toggle) {
    Framework::Log::Error("UIToggle requires a Toggle component.");
    return;
  }
  m_Toggle->OnValueChanged.Add({this, &UIToggle::HandleValueChanged});
  ShowDisplayObject();
  // The event reports changes from now on, so the state that the toggle already has is copied by
  // hand. The pair is switched only when both objects are set.
  if (m_ToggleOn && m_ToggleOff) {
    m_ToggleOn->SetActive(m_Toggle->IsOn());
    m_ToggleOff->SetActive(!m_Toggle->IsOn());
  }
  if (m_AddToGroup) SetToggleGroup(m_Toggle->GetTransform()->Parent());
}

void UIToggle::ShowDisplayObject() const {
  if (m_displayObject && m_Toggle) m_displayObject->SetActive(!m_Toggle->Interactable());
}

void UIToggle::HandleValueChanged(bool on) {
  if (m_ToggleOn && m_ToggleOff) {
    m_ToggleOn->SetActive(on);
    m_ToggleOff->SetActive(!on);
  }
  m_OnToggleValueChanged(on);
}

void UIToggle::SetToggleState(bool state) {
  if (!m_Toggle) m_Toggle = GetComponent<Toggle>();
  if (m_Toggle) m_Toggle->SetIsOn(state);
}

void UIToggle::SetToggleStateON(bool state) {
  if (!m_Toggle) return;
  // A toggle that is already on has no change to report, so the handler is run directly and the
  // callback still hears true.
  if (m_Toggle->IsOn()) return HandleValueChanged(true);
  m_Toggle->TurnOn(state);
  if (const auto group = m_Toggle->Group()) group->NotifyToggleOn(*m_Toggle, state);
}

void UIToggle::SetToggleDisEnable(bool state) {
  if (!m_Toggle) return;
  // The argument means disabled, hence the inversion: true makes the toggle not interactable and
  // shows m_displayObject.
  m_Toggle->SetInteractable(!state);
  ShowDisplayObject();
}

void UIToggle::SetToggleGroup(Handle<Transform> toggleGroup) {
  Initialize();
  if (!m_Toggle || !toggleGroup) return;
  const auto group = toggleGroup->GetGameObject()->GetComponent<ToggleGroup>();
  // A transform without a ToggleGroup leaves the present group as it is.
  if (group && group != m_Toggle->Group()) m_Toggle->SetGroup(group);
}

bool UIToggle::GetToggleState() {
  // A script may ask before Awake has run. Without a toggle the answer is false.
  Initialize();
  return m_Toggle && m_Toggle->IsOn();
}

// The toggle itself takes the click.
void UIToggle::OnPointerClick(PointerEventData&) {
  if (!m_ClickSoundName.empty()) Sound::PlayUISound(m_ClickSoundName);
}

void UIToggle::OnDestroy() {
  // The same pair of object and method that Initialize added.
  if (m_Toggle) m_Toggle->OnValueChanged.Remove({this, &UIToggle::HandleValueChanged});
  m_OnToggleValueChanged = nullptr;
}

ZUVI_WIDGET_KIND(UIWidgetType::UIToggle, UIToggle)

REFLECT(UIToggle, type) {
  type.Saved("m_ToggleOn", &UIToggle::m_ToggleOn);
  type.Saved("m_ToggleOff", &UIToggle::m_ToggleOff);
  type.Saved("m_displayObject", &UIToggle::m_displayObject);
  type.Saved("m_AddToGroup", &UIToggle::m_AddToGroup);
  type.Saved("m_ClickSoundName", &UIToggle::m_ClickSoundName);
  type.Field("m_ToggleOn", &UIToggle::m_ToggleOn);
  type.Field("m_ToggleOff", &UIToggle::m_ToggleOff);
  type.Field("m_displayObject", &UIToggle::m_displayObject);
  type.Method("SetOnToggleValueChanged", &UIToggle::SetOnToggleValueChanged);
  type.Method("SetToggleState", &UIToggle::SetToggleState, Defaults(true));
  type.Method("SetToggleStateON", &UIToggle::SetToggleStateON, Defaults(true));
  type.Method("SetToggleDisEnable", &UIToggle::SetToggleDisEnable, Defaults(true));
  type.Method("SetToggleGroup", &UIToggle::SetToggleGroup);
  type.Method("GetToggleState", &UIToggle::GetToggleState);
  // The click sound looks at no pointer, so a script may pass none.
  type.Method("OnPointerClick", [](UIToggle& toggle, std::shared_ptr<PointerEventData> event) {
    toggle.OnPointerClick(event ? *event : *PointerEventData::Create());
  });
}

}  // namespace Engine
