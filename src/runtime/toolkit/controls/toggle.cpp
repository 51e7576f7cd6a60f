/*
 * Switches toggles on and off, fades their checkmarks and keeps the toggles of a group exclusive.
 * Changes pass through Toggle::Set, which tells the group, and the group turns the others off
 * through their own setters, so Set runs nested on them. A toggle is in its group's list only
 * while it is enabled.
 */
#include "runtime/toolkit/controls/toggle.h"

#include "runtime/core/scoped.h"
#include "runtime/reflect/reflect.h"
#include "runtime/toolkit/graphics/graphic.h"

namespace Runtime {
namespace {

constexpr float kCheckmarkSeconds = 0.1f;

}  // namespace

void Toggle::SetCheckmark(Handle<Graphic> graphic) {
  m_Checkmark = graphic;
  ShowCheckmark(0);
}

void Toggle::SetGroup(Handle<ToggleGroup> group) {
  // Has to happen while m_Group still names the old group, or the toggle would stay in that
  // group's list.
  LeaveGroup();
  m_Group = group;
  if (IsActiveAndEnabled()) JoinGroup();
}

void Toggle::OnPointerClick(PointerEventData& event) {
  if (Accepts(event)) SetIsOn(!m_IsOn);
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  ShowCheckmark(0);
  JoinGroup();
}

void Toggle::OnDisable() {
  LeaveGroup();
  Selectable::OnDisable();
}

void Toggle::Set(bool on, bool notify, bool notifyOthers) {
  // The new state is stored before the group is told. When B is turned on while A is on, A's own
  // Set then finds B as the active toggle and may go off.
  if (!Assign(m_IsOn, on)) return;
  if (m_Group && m_Group->IsActiveAndEnabled() && IsActiveAndEnabled()) {
    // This toggle already counts as off here, so no active toggle means that it was the last one
    // on. It goes back on without a fade or an event.
    if (!on && !m_Group->AllowsSwitchOff() && !m_Group->ActiveToggle()) {
      m_IsOn = true;
      return;
    }
    if (on) m_Group->NotifyToggleOn(*this, notifyOthers);
  }
  ShowCheckmark(kCheckmarkSeconds);
  // A listener of another toggle may have changed this one again, which has then been reported.
  if (notify && m_IsOn == on) OnValueChanged.Raise(on);
}

void Toggle::JoinGroup() {
  if (!m_Group) return;
  m_Group->m_Toggles.emplace_back(this);
  // A toggle that joins while on wins over those already there, and they are notified as they go
  // off.
  if (m_IsOn && m_Group->IsActiveAndEnabled()) m_Group->NotifyToggleOn(*this);
}

void Toggle::LeaveGroup() {
  if (m_Group) std::erase(m_Group->m_Toggles, Handle<Toggle>(this));
}

void Toggle::ShowCheckmark(float seconds) {
  if (m_Checkmark) m_Checkmark->CrossFadeAlpha(m_IsOn ? 1 : 0, seconds, true);
}

Handle<Toggle> ToggleGroup::ActiveToggle() const {
  const auto found = std::ranges::find_if(m_Toggles, [](const auto& toggle) { return toggle && toggle->IsOn(); });
  return found == m_Toggles.end() ? nullptr : *found;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
  // Toggles ask for this permission in Set; without it the last one on would turn itself back on.
  const ScopedValue allowed(m_AllowSwitchOff, true);
  TurnOffAllBut(nullptr, notify);
}

void ToggleGroup::TurnOffAllBut(Handle<Toggle> kept, bool notify) {
  // Walks a copy, since a listener may enable, disable or regroup toggles and so alter the list.
  // Handles are tested at their turn, because a toggle may be gone by then.
  for (const auto& toggle : std::vector(m_Toggles)) {
    if (toggle && toggle != kept) notify ? toggle->SetIsOn(false) : toggle->SetIsOnWithoutNotify(false);
  }
}

REFLECT(Toggle, type) {
  type.Saved("m_IsOn", &Toggle::m_IsOn);
  type.Saved("m_Checkmark", &Toggle::m_Checkmark);
  type.Saved("m_Group", &Toggle::m_Group);
  type.Property("IsOn", &Toggle::IsOn, &Toggle::SetIsOn);
  type.Property("Checkmark", &Toggle::Checkmark, &Toggle::SetCheckmark);
  type.Property("Group", &Toggle::Group, &Toggle::SetGroup);
  type.SavedAndField("OnValueChanged", &Toggle::OnValueChanged);
  type.Method("SetIsOnWithoutNotify", &Toggle::SetIsOnWithoutNotify);
}

REFLECT(ToggleGroup, type) {
  // The list of toggles is not saved; it fills as they join.
  type.Saved("m_AllowSwitchOff", &ToggleGroup::m_AllowSwitchOff);
  type.Property("AllowSwitchOff", &ToggleGroup::AllowsSwitchOff, &ToggleGroup::SetAllowSwitchOff);
  type.Property("ActiveToggle", &ToggleGroup::ActiveToggle);
  type.Method("NotifyToggleOn", &ToggleGroup::NotifyToggleOn, Defaults(true));
  type.Method("SetAllTogglesOff", &ToggleGroup::SetAllTogglesOff, Defaults(true));
}

}  // namespace Runtime
