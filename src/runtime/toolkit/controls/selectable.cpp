/*
 * Tracks whether a control is hovered, pressed, selected and interactable, and fades a graphic to
 * the matching colour. Event handlers change one flag each through Enter, which calls ShowState
 * only on a real change; ShowState asks StateColor for the colour and applies it to TargetGraphic.
 * Setters that change what is tinted, or how, must call ClearTint before they store the new value.
 */
#include "runtime/toolkit/controls/selectable.h"

#include "runtime/reflect/reflect.h"
#include "runtime/toolkit/canvas/canvas_group.h"
#include "runtime/toolkit/events/event_system.h"
#include "runtime/toolkit/graphics/graphic.h"

namespace Runtime {

void Selectable::SetInteractable(bool interactable) {
  // Setting the same value again neither restarts the fade nor touches the selection.
  if (!Assign(m_Interactable, interactable)) return;
  ShowState();
  if (!interactable) Deselect();
}

bool Selectable::IsInteractable() const {
  // The control's own switch is not enough, as canvas groups can also turn it off. Interactable
  // reflects as a separate property from this combined answer.
  return m_Interactable && CanvasGroup::EffectAt(GetTransform().Get()).interactable;
}

// Falls back to a graphic on the same object, looked up on each call and never stored.
Handle<Graphic> Selectable::TargetGraphic() const {
  return m_TargetGraphic ? m_TargetGraphic : GetComponent<Graphic>();
}

void Selectable::SetTargetGraphic(Handle<Graphic> graphic) {
  // Must come before the assignment, because it works on the current target; otherwise the old
  // graphic would keep its state colour.
  ClearTint();
  m_TargetGraphic = graphic;
  ShowState(0);
}

void Selectable::SetTransition(Transition transition) {
  // Has to see the old transition: after a change to None, ClearTint would do nothing and the last
  // tint would stay.
  ClearTint();
  m_Transition = transition;
  ShowState(0);
}

void Selectable::SetColors(const StateColors& colors) {
  m_Colors = colors;
  ShowState(0);
}

void Selectable::Select() {
  if (const auto events = EventSystem::Current()) events->SetSelectedObject(GetGameObject());
}

void Selectable::Deselect() {
  const auto events = EventSystem::Current();
  // Checks that the selection is this object, so that disabling one control does not clear the
  // selection of another.
  if (events && events->SelectedObject() == GetGameObject()) events->SetSelectedObject(nullptr);
}

void Selectable::OnPointerEnter(PointerEventData&) { Enter(m_Hovered, true); }
void Selectable::OnPointerExit(PointerEventData&) { Enter(m_Hovered, false); }
void Selectable::OnSelect() { Enter(m_Selected, true); }
void Selectable::OnDeselect() { Enter(m_Selected, false); }

void Selectable::OnPointerDown(PointerEventData& event) {
  // Other buttons are ignored here and in OnPointerUp alike, so releasing the right button does
  // not end a left press.
  if (event.button == MouseButton::Left) Enter(m_Pressed, true);
}

void Selectable::OnPointerUp(PointerEventData& event) {
  if (event.button == MouseButton::Left) Enter(m_Pressed, false);
}

// The common test for a click that should act; Dropdown uses it before it opens.
bool Selectable::Accepts(const PointerEventData& event) const {
  return event.button == MouseButton::Left && IsActiveAndEnabled() && IsInteractable();
}

void Selectable::OnEnable() { ShowState(0); }

void Selectable::OnDisable() {
  // Cleared directly and not through Enter, so no fade starts, and the control does not come back
  // looking pressed or hovered. As m_Selected is already false, an OnDeselect that follows changes
  // nothing.
  m_Hovered = m_Pressed = m_Selected = false;
  ClearTint();
  Deselect();
}

void Selectable::Enter(bool& state, bool entered) {
  if (Assign(state, entered)) ShowState();
}

// The order of the tests is the priority: a control that is both selected and hovered shows the
// selected colour, and one that is not interactable shows disabled whatever else holds.
Color Selectable::StateColor() const {
  if (!IsInteractable()) return m_Colors.disabled;
  if (m_Pressed) return m_Colors.pressed;
  if (m_Selected) return m_Colors.selected;
  return m_Hovered ? m_Colors.highlighted : m_Colors.normal;
}

void Selectable::ShowState(float seconds) {
  // Flags still change while nothing is shown, so OnEnable and the setters call this again to
  // catch up.
  if (m_Transition == Transition::None || !IsActiveAndEnabled()) return;
  if (const auto graphic = TargetGraphic()) graphic->CrossFadeColor(StateColor(), seconds, true);
}

void Selectable::ClearTint() {
  const auto graphic = TargetGraphic();
  // Without ColorTint the tint does not come from this class, so it is left as it is.
  if (graphic && m_Transition == Transition::ColorTint) graphic->SetTint(Color::White());
}

REFLECT_ENUM(Transition, None, ColorTint)

REFLECT(StateColors, type) {
  type.Constructor<>();
  type.SavedAndField("Normal", &StateColors::normal);
  type.SavedAndField("Highlighted", &StateColors::highlighted);
  type.SavedAndField("Pressed", &StateColors::pressed);
  type.SavedAndField("Selected", &StateColors::selected);
  type.SavedAndField("Disabled", &StateColors::disabled);
  type.SavedAndField("FadeSeconds", &StateColors::fadeSeconds);
}

REFLECT(Selectable, type) {
  type.Saved("m_Interactable", &Selectable::m_Interactable);
  // Saves the field itself, which stays empty when the fallback is used, while the TargetGraphic
  // property below returns the graphic found. The hover, press and selection flags are not
  // registered.
  type.Saved("m_TargetGraphic", &Selectable::m_TargetGraphic);
  type.Saved("m_Transition", &Selectable::m_Transition);
  type.Saved("m_Colors", &Selectable::m_Colors);
  type.Property("Interactable", &Selectable::Interactable, &Selectable::SetInteractable);
  type.Property("TargetGraphic", &Selectable::TargetGraphic, &Selectable::SetTargetGraphic);
  type.Property("Transition", &Selectable::GetTransition, &Selectable::SetTransition);
  type.Property("Colors", &Selectable::Colors, &Selectable::SetColors);
  type.Method("IsInteractable", &Selectable::IsInteractable);
  type.Method("Select", &Selectable::Select);
}

}  // namespace Runtime
