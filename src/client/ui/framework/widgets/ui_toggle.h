#pragma once

#include <string>

#include "runtime/core/callback.h"
#include "runtime/scene/behaviour.h"
#include "runtime/toolkit/events/handlers.h"

namespace Runtime {
class Toggle;
}

namespace Engine {

// The switch of forms, beside a toolkit toggle. An on object and an off object follow its state, another shows while
// it is not interactable, it joins the toggle group of its parent, plays a click sound, and tells scripts its value.
class UIToggle final : public Runtime::Behaviour, public Runtime::IPointerClickHandler {
 public:
  void SetOnToggleValueChanged(Runtime::Callback<void(bool)> onToggleValueChanged) {
    m_OnToggleValueChanged = std::move(onToggleValueChanged);
  }
  void SetToggleState(bool state = true);
  // Switches it on whatever `state` says; `state` only decides whether the others of its group are told.
  void SetToggleStateON(bool state = true);
  void SetToggleDisEnable(bool state = true);
  void SetToggleGroup(Runtime::Handle<Runtime::Transform> toggleGroup);
  bool GetToggleState();

  void OnPointerClick(Runtime::PointerEventData& event) override;

  Runtime::Handle<Runtime::GameObject> m_ToggleOn;
  Runtime::Handle<Runtime::GameObject> m_ToggleOff;
  Runtime::Handle<Runtime::GameObject> m_displayObject;

 private:
  REFLECTED(UIToggle);

  void Awake() override { Initialize(); }
  void OnDestroy() override;

  void Initialize();
  void ShowDisplayObject() const;
  void HandleValueChanged(bool on);

  Runtime::Handle<Runtime::Toggle> m_Toggle;
  Runtime::Callback<void(bool)> m_OnToggleValueChanged;
  bool m_Initialized = false;
  bool m_AddToGroup = true;
  std::string m_ClickSoundName = "UI/tab_1.wav";
};

}  // namespace Engine
