#pragma once

#include <vector>

#include "runtime/reflect/saved_event.h"
#include "runtime/toolkit/controls/selectable.h"

namespace Runtime {

class ToggleGroup;

// A switch that a click turns on or off.
class Toggle : public Selectable, public IPointerClickHandler {
 public:
  bool IsOn() const { return m_IsOn; }
  void SetIsOn(bool on) { Set(on, true); }
  // Nor are the others of its group notified when it turns them off.
  void SetIsOnWithoutNotify(bool on) { Set(on, false); }
  // Notifies its own change, and those of the others of its group only when asked.
  void TurnOn(bool notifyOthers) { Set(true, true, notifyOthers); }

  // Faded in while it is on.
  Handle<Graphic> Checkmark() const { return m_Checkmark; }
  void SetCheckmark(Handle<Graphic> graphic);
  Handle<ToggleGroup> Group() const { return m_Group; }
  void SetGroup(Handle<ToggleGroup> group);

  void OnPointerClick(PointerEventData& event) override;

  SavedEvent<bool> OnValueChanged;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  REFLECTED(Toggle);

  void Set(bool on, bool notify) { Set(on, notify, notify); }
  void Set(bool on, bool notify, bool notifyOthers);
  void JoinGroup();
  void LeaveGroup();
  void ShowCheckmark(float seconds);

  bool m_IsOn = false;
  Handle<Graphic> m_Checkmark;
  Handle<ToggleGroup> m_Group;
};

// Keeps at most one of its enabled toggles on.
class ToggleGroup final : public Behaviour {
 public:
  // Whether the one that is on may be turned off, other than by turning another on.
  bool AllowsSwitchOff() const { return m_AllowSwitchOff; }
  void SetAllowSwitchOff(bool allows) { m_AllowSwitchOff = allows; }

  Handle<Toggle> ActiveToggle() const;
  // Turns the others off.
  void NotifyToggleOn(Toggle& toggle, bool notify = true) { TurnOffAllBut(&toggle, notify); }
  void SetAllTogglesOff(bool notify = true);

 private:
  REFLECTED(ToggleGroup);
  friend Toggle;

  void TurnOffAllBut(Handle<Toggle> kept, bool notify);

  bool m_AllowSwitchOff = false;

  std::vector<Handle<Toggle>> m_Toggles;
};

}  // namespace Runtime
