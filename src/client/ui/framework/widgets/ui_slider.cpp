/*
 * Keeps a whole-number count, the toolkit slider, the count text and the fill in step, and can
 * animate progress across several levels. Drags and button steps both end in SetValue, which
 * writes the toolkit slider without notification so that the change does not come back. The
 * animation instead writes the slider with notification, so its frames pass through SetValue too
 * and move the count; the value to end on is therefore held separately. Awake connects the events
 * and reads the initial range.
 */
#include "client/ui/framework/widgets/ui_slider.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "client/ui/framework/binding/widget_type.h"
#include "client/ui/framework/widgets/ui_button.h"
#include "client/ui/framework/widgets/ui_text.h"
#include "framework/base/log.h"
#include "runtime/core/numbers.h"
#include "runtime/reflect/reflect.h"
#include "runtime/scene/game_object.h"
#include "runtime/scene/rect_transform.h"
#include "runtime/scene/time.h"
#include "runtime/toolkit/controls/slider.h"
#include "runtime/toolkit/graphics/image.h"

namespace Engine {

using namespace Runtime;

void UISlider::Awake() {
  if (!m_Slider) m_Slider = GetComponent<Slider>();
  if (!m_Slider) {
    Framework::Log::Error("UISlider on '{}' has no Slider: assign one in its template.", GetGameObject()->Name());
    return;
  }
  m_Slider->SetWholeNumbers(true);
  m_Slider->OnValueChanged.Add({this, &UISlider::OnSliderChanged});
  // The buttons hold a handle rather than a bare pointer, so a click after the slider is gone does
  // nothing. The step is read at the click, so a later change to it counts.
  if (m_AddButton)
    m_AddButton->OnClicked = [slider = Handle<UISlider>(this)](Handle<UIButton>) {
      if (slider) slider->StepUp(slider->m_Step);
    };
  if (m_DecButton)
    m_DecButton->OnClicked = [slider = Handle<UISlider>(this)](Handle<UIButton>) {
      if (slider) slider->StepDown(slider->m_Step);
    };
  m_MinValue = ToInteger(m_Slider->MinValue());
  m_MaxValue = ToInteger(m_Slider->MaxValue());
}

void UISlider::OnDestroy() {
  if (m_Slider) m_Slider->OnValueChanged.Remove({this, &UISlider::OnSliderChanged});
  if (m_AddButton) m_AddButton->OnClicked = nullptr;
  if (m_DecButton) m_DecButton->OnClicked = nullptr;
  OnValueChanged = nullptr;
  m_callBack = nullptr;
}

bool UISlider::TakeSlider() {
  if (!m_Slider) m_Slider = GetComponent<Slider>();
  return bool(m_Slider);
}

void UISlider::OnSliderChanged(float value) { SetValue(ToInteger(value)); }

void UISlider::StepUp(int amount) {
  // Near the end the step is shortened: from 8 with a step of 5 and a maximum of 10 the count goes
  // to 10. At the maximum nothing is reported.
  if (m_Count < m_MaxValue) SetValue(std::min(m_Count + amount, m_MaxValue));
}

void UISlider::StepDown(int amount) {
  if (m_Count > m_MinValue) SetValue(std::max(m_Count - amount, m_MinValue));
}

void UISlider::SetRange(int min, int max) {
  if (!m_Slider) return;
  // The toolkit's range and the integer copy that the steps and ShowFill use have to change
  // together.
  m_Slider->SetMinValue(static_cast<float>(min));
  m_Slider->SetMaxValue(static_cast<float>(max));
  m_MinValue = min;
  m_MaxValue = max;
}

void UISlider::SetValue(int val) {
  if (!TakeSlider()) return;
  // While scripts run, m_Count still holds the old value. The new one is stored after them, so a
  // value set from inside the callback is overwritten.
  if (val != m_Count) OnValueChanged(val);
  m_Count = val;
  if (m_TxtCount) m_TxtCount->SetText(std::to_string(val));
  m_Slider->SetValueWithoutNotify(static_cast<float>(val));
  ShowFill();
}

void UISlider::ShowFill() {
  // A range of one value above 0 is a bar that is full for good, with nothing to drag.
  const bool fixed = m_MinValue > 0 && m_MinValue == m_MaxValue;
  // A range of 5 to 5 shows full, 0 to 0 shows empty, and any wider range shows the slider's
  // normalized position.
  if (m_Progress) m_Progress->SetFillAmount(fixed ? 1 : m_MinValue == m_MaxValue ? 0 : m_Slider->NormalizedValue());
  if (const auto handle = m_Slider->HandleRect()) handle->GetGameObject()->SetActive(!fixed);
}

void UISlider::SetValueWithoutNotify(float val) {
  // Moves the toolkit slider alone; count, text and fill stay as they were.
  if (m_Slider) m_Slider->SetValueWithoutNotify(val);
}

void UISlider::SetInteractable(bool interactable) {
  if (TakeSlider()) m_Slider->SetInteractable(interactable);
}

void UISlider::SetSliderValue(int nowValue, int maxValue) {
  if (!m_Slider) return;
  m_Slider->SetMaxValue(static_cast<float>(maxValue));
  m_Slider->SetValue(static_cast<float>(nowValue));
  if (!m_TxtCount) m_TxtCount = GetComponentInChildren<UIText>();
  // Written after the slider's value, whose notification puts the plain number into the same text.
  if (m_TxtCount) m_TxtCount->SetText(fmt::format("{}/{}", nowValue, maxValue));
}

void UISlider::DoSliderUpAnimation(int upLv, int nowValue, std::vector<int> maxValue, float duration,
                                   ProgressCallback playCallBack) {
  if (!m_Slider) return;
  m_callBack = std::move(playCallBack);
  m_Count = nowValue;
  m_EndValue = nowValue;
  m_MaxValueList = std::move(maxValue);
  m_MaxLv = upLv;
  if (upLv <= 0) {
    m_MaxValue = CeilToInt(m_Slider->MaxValue());
    m_goValue = nowValue;
  } else if (m_MaxValueList.empty()) {
    Framework::Log::Warning("UISlider.DoSliderUpAnimation: maxValue list is empty while upLv > 0, skipping animation.");
    m_MaxValue = CeilToInt(m_Slider->MaxValue());
    m_Slider->SetMaxValue(static_cast<float>(m_MaxValue));
    m_Slider->SetValue(static_cast<float>(m_Count));
    // Calls a local copy, because the callback may start another animation and so replace
    // m_callBack while it is still running.
    if (const auto callback = m_callBack) callback(m_Count, m_MaxLv, true);
    return;
  } else {
    m_MaxValue = m_MaxValueList.back();
    // The goal counts across all levels: with capacities 100, 150 and 200 and an end value of 30
    // it is 30 + 100 + 150 = 280. The last capacity is left out, as that level is only partly
    // filled.
    m_goValue = std::accumulate(m_MaxValueList.begin(), m_MaxValueList.end() - 1, nowValue);
  }
  StopAllRoutines();
  // Set before the routine starts: with a duration of 0 it reaches Finish without waiting a frame,
  // and Finish has to leave the flag false.
  m_Animating = true;
  StartRoutine(Progress(this, duration));
}

UISlider::Segment UISlider::SegmentOf(int cumulative) const {
  int before = 0;
  for (size_t i = 0; i < m_MaxValueList.size(); ++i) {
    const int capacity = m_MaxValueList[i];
    // With capacities 100, 150 and 200, a value of 280 falls in index 2 at 30, and exactly 100 is
    // already index 1 at 0. The last level takes whatever exceeds the total.
    if (cumulative < before + capacity || i + 1 == m_MaxValueList.size())
      return {static_cast<int>(i), std::max(cumulative - before, 0), capacity};
    before += capacity;
  }
  return {0, cumulative, m_MaxValue};
}

void UISlider::ShowProgress(int cumulative) {
  if (m_MaxValueList.empty()) return SetSliderValue(cumulative, m_MaxValue);
  const auto segment = SegmentOf(cumulative);
  m_addLv = segment.index;
  SetSliderValue(segment.value, segment.capacity);
}

Routine UISlider::Progress(Handle<UISlider> slider, float duration) {
  if (!slider->m_Slider) co_return;
  const float start = slider->m_Slider->GetValue();
  float elapsed = 0;
  while (elapsed < duration) {
    // Taken before the frame's time is added, so the first frame shows the starting value. The
    // exact end is left to Finish.
    const float t = std::clamp(elapsed / duration, 0.0f, 1.0f);
    elapsed += Time::Delta();
    const int cumulative = CeilToInt(start + t * static_cast<float>(slider->m_goValue - start));
    slider->ShowProgress(cumulative);
    if (const auto callback = slider->m_callBack) callback(cumulative, slider->m_addLv, false);
    co_await Wait::NextFrame();
  }
  slider->Finish();
}

void UISlider::Finish() {
  m_Animating = false;
  m_Slider->SetMaxValue(static_cast<float>(m_MaxValue));
  m_Slider->SetValue(static_cast<float>(m_EndValue));
  if (const auto callback = m_callBack) callback(CeilToInt(m_Slider->GetValue()), m_MaxLv, true);
}

void UISlider::StopAnimation() {
  if (!m_Slider) return;
  const bool animating = std::exchange(m_Animating, false);
  StopAllRoutines();
  m_Slider->SetMaxValue(static_cast<float>(m_MaxValue));
  // During an animation m_Count holds some value from along the way, so the stored end value is
  // used; otherwise the count is already right.
  m_Slider->SetValue(static_cast<float>(animating ? m_EndValue : m_Count));
  if (const auto callback = m_callBack) callback(CeilToInt(m_Slider->GetValue()), m_MaxLv, true);
}

ZUVI_WIDGET_KIND(UIWidgetType::Slider, UISlider)

REFLECT(UISlider, type) {
  type.Saved("m_Slider", &UISlider::m_Slider);
  type.Saved("m_Progress", &UISlider::m_Progress);
  type.Saved("m_TxtCount", &UISlider::m_TxtCount);
  type.Saved("m_AddButton", &UISlider::m_AddButton);
  type.Saved("m_DecButton", &UISlider::m_DecButton);
  type.Saved("m_Step", &UISlider::m_Step);
  type.Method("SetRange", &UISlider::SetRange);
  type.Method("SetValue", &UISlider::SetValue);
  type.Method("SetValueWithoutNotify", &UISlider::SetValueWithoutNotify);
  type.Method("SetInteractable", &UISlider::SetInteractable);
  type.Method("SetSliderValue", &UISlider::SetSliderValue);
  type.Method("DoSliderUpAnimation", &UISlider::DoSliderUpAnimation);
  type.Method("StopAnimation", &UISlider::StopAnimation);
  type.Field("m_Slider", &UISlider::m_Slider);
  type.Field("m_Progress", &UISlider::m_Progress);
  type.Field("m_TxtCount", &UISlider::m_TxtCount);
  type.Field("m_AddButton", &UISlider::m_AddButton);
  type.Field("m_DecButton", &UISlider::m_DecButton);
  type.Field("OnValueChanged", &UISlider::OnValueChanged);
  type.Field("m_Step", &UISlider::m_Step);
  type.Field("m_addLv", &UISlider::m_addLv);
  type.Field("m_MaxLv", &UISlider::m_MaxLv);
}

}  // namespace Engine
