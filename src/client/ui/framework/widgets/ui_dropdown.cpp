/*
 * Wraps a toolkit dropdown, taken from the same node when none is assigned, and passes its value
 * changes on together with the option's text. Choices made in the list and those set with
 * notification both end in HandleValueChanged. A click can also start a routine that scrolls the
 * opened list to the current choice.
 */
#include "client/ui/framework/widgets/ui_dropdown.h"

#include "client/ui/framework/binding/widget_type.h"
#include "runtime/reflect/reflect.h"
#include "runtime/scene/game_object.h"
#include "runtime/toolkit/controls/dropdown.h"
#include "runtime/toolkit/controls/scroll_rect.h"
#include "runtime/toolkit/text/text_mesh.h"

namespace Engine {

using namespace Runtime;

namespace {

// The opened list is found by this name below the dropdown, so it must match the name the list is
// given there.
constexpr char kList[] = "Dropdown List";

}  // namespace

bool UIDropdown::TakeDropdown() {
  if (!m_Dropdown) m_Dropdown = GetComponent<Dropdown>();
  return bool(m_Dropdown);
}

void UIDropdown::SetOptions(std::optional<std::vector<std::string>> items) {
  // Passing no list leaves the options alone, whereas an empty list replaces them.
  if (TakeDropdown() && items) m_Dropdown->SetOptions(std::move(*items));
}

void UIDropdown::SetSelection(int selection, bool notify) {
  if (!TakeDropdown()) return;
  if (!notify) return m_Dropdown->SetValueWithoutNotify(selection);
  // A new value is reported through the dropdown's own event, to which OnEnable subscribes.
  // Setting the value it already has is reported by hand below, so a caller asking for
  // notification gets it in that case too.
  if (selection != m_Dropdown->GetValue()) return m_Dropdown->SetValue(selection);
  m_Dropdown->SetValueWithoutNotify(selection);
  HandleValueChanged(m_Dropdown->GetValue());
}

// 0 stands for the first option as well as for a missing dropdown.
int UIDropdown::GetSelection() { return TakeDropdown() ? m_Dropdown->GetValue() : 0; }

void UIDropdown::SetCaptionColor(float r, float g, float b, float a) {
  if (TakeDropdown() && m_Dropdown->CaptionText()) m_Dropdown->CaptionText()->SetColor({r, g, b, a});
}

// An index that names no option, as in an empty list, is not reported.
void UIDropdown::HandleValueChanged(int index) {
  // The caption is refreshed even when the index is then found to name no option.
  m_Dropdown->RefreshShownValue();
  const auto& options = m_Dropdown->Options();
  if (index < 0 || index >= std::ssize(options)) return;
  OnValueChanged(index, options[index]);
}

void UIDropdown::OnPointerClick(PointerEventData&) {
  if (m_ScrollToSelection && TakeDropdown()) StartRoutine(ScrollListToSelection());
}

// The list opens in the click that shows it; a frame later it is there to be scrolled.
Routine UIDropdown::ScrollListToSelection() {
  co_await Wait::NextFrame();
  // During the frame's wait the dropdown may have been destroyed or its list closed again.
  if (!m_Dropdown || !m_Dropdown->IsExpanded()) co_return;
  const auto list = m_Dropdown->GetTransform()->Find(kList);
  const auto scroll = list ? list->GetGameObject()->GetComponent<ScrollRect>() : nullptr;
  const int count = static_cast<int>(m_Dropdown->Options().size());
  // With fewer than two options there is nothing to scroll, and one option would make the divisor
  // below zero.
  if (!scroll || count < 2) co_return;
  // Position 1 is the top and 0 the bottom: with 5 options, index 1 gives 1 - 1/4 = 0.75 and index
  // 4 gives 0.
  const float position = 1 - static_cast<float>(m_Dropdown->GetValue()) / static_cast<float>(count - 1);
  scroll->SetVerticalNormalizedPosition(Maths::Clamp01(position));
}

void UIDropdown::OnEnable() {
  if (TakeDropdown()) m_Dropdown->OnValueChanged.Add({this, &UIDropdown::HandleValueChanged});
}

void UIDropdown::OnDisable() {
  if (m_Dropdown) m_Dropdown->OnValueChanged.Remove({this, &UIDropdown::HandleValueChanged});
}

ZUVI_WIDGET_KIND(UIWidgetType::Dropdown, UIDropdown)

REFLECT(UIDropdown, type) {
  type.Saved("m_Dropdown", &UIDropdown::m_Dropdown);
  type.Saved("m_ScrollToSelection", &UIDropdown::m_ScrollToSelection);
  type.Field("OnValueChanged", &UIDropdown::OnValueChanged);
  type.Method("SetOptions", &UIDropdown::SetOptions);
  // Scripts that leave out the second argument change the selection silently.
  type.Method("SetSelection", &UIDropdown::SetSelection, Defaults(false));
  type.Method("GetSelection", &UIDropdown::GetSelection);
  type.Method("SetCaptionColor", &UIDropdown::SetCaptionColor);
  type.Method("SetScrollToSelection", &UIDropdown::SetScrollToSelection);
}

}  // namespace Engine
