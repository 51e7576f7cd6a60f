#pragma once

#include <optional>
#include <string>
#include <vector>

#include "runtime/core/callback.h"
#include "runtime/scene/behaviour.h"
#include "runtime/toolkit/events/handlers.h"

namespace Runtime {
class Dropdown;
}

namespace Engine {

// The choice among texts of forms, beside a toolkit dropdown: its options, its selection with or without the
// callback, its caption's colour, and an opened list that shows the selected option.
class UIDropdown final : public Runtime::Behaviour, public Runtime::IPointerClickHandler {
 public:
  // Nothing for no list; the selection stays.
  void SetOptions(std::optional<std::vector<std::string>> items);
  void SetSelection(int selection, bool notify = false);
  int GetSelection();
  void SetCaptionColor(float r, float g, float b, float a);
  void SetScrollToSelection(bool enable) { m_ScrollToSelection = enable; }

  void OnPointerClick(Runtime::PointerEventData& event) override;

  // The index and the text of the option chosen.
  Runtime::Callback<void(int, std::string)> OnValueChanged;

 private:
  REFLECTED(UIDropdown);

  void Awake() override { TakeDropdown(); }
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override { OnValueChanged = nullptr; }

  bool TakeDropdown();
  void HandleValueChanged(int index);
  Runtime::Routine ScrollListToSelection();

  Runtime::Handle<Runtime::Dropdown> m_Dropdown;
  bool m_ScrollToSelection = false;
};

}  // namespace Engine
