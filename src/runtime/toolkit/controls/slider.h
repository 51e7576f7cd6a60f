#pragma once

#include "runtime/reflect/saved_event.h"
#include "runtime/toolkit/controls/selectable.h"

namespace Runtime {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

// A number within a range, set by pressing or dragging. It moves the anchors of its fill and its handle across their
// parents; a fill that is a filled image gets the amount instead.
class Slider : public Selectable, public IDragHandler {
 public:
  float GetValue() const { return m_Value; }
  void SetValue(float value) { Set(value, true); }
  void SetValueWithoutNotify(float value) { Set(value, false); }
  // From 0 to 1; 0 when the range is empty.
  float NormalizedValue() const { return Maths::InverseLerp(m_MinValue, m_MaxValue, m_Value); }
  void SetNormalizedValue(float fraction) { SetValue(Maths::Lerp(m_MinValue, m_MaxValue, fraction)); }

  // These notify when they change the value.
  float MinValue() const { return m_MinValue; }
  void SetMinValue(float value) { Change(m_MinValue, value); }
  float MaxValue() const { return m_MaxValue; }
  void SetMaxValue(float value) { Change(m_MaxValue, value); }
  bool WholeNumbers() const { return m_WholeNumbers; }
  void SetWholeNumbers(bool whole) { Change(m_WholeNumbers, whole); }

  SliderDirection Direction() const { return m_Direction; }
  void SetDirection(SliderDirection direction) { Change(m_Direction, direction); }
  Handle<RectTransform> FillRect() const { return m_FillRect; }
  void SetFillRect(Handle<RectTransform> fill) { Change(m_FillRect, fill); }
  Handle<RectTransform> HandleRect() const { return m_HandleRect; }
  void SetHandleRect(Handle<RectTransform> handle) { Change(m_HandleRect, handle); }

  void OnPointerDown(PointerEventData& event) override;
  void OnDrag(PointerEventData& event) override;

  SavedEvent<float> OnValueChanged;

 protected:
  void OnEnable() override;
  void OnAnimated() override;

 private:
  REFLECTED(Slider);

  template <class T>
  void Change(T& setting, T value) {
    if (Assign(setting, value)) Set(m_Value, true);
  }
  int Axis() const { return m_Direction >= SliderDirection::BottomToTop ? 1 : 0; }
  // Between a fraction of the range and one of the track.
  float Mirrored(float fraction) const;
  // The fraction of the range under the pointer, which may lie outside it.
  std::optional<float> FractionAt(const PointerEventData& event) const;
  void Set(float value, bool notify);
  void ShowValue();
  void Span(RectTransform& part, float from, float to) const;

  float m_Value = 0;
  float m_MinValue = 0;
  float m_MaxValue = 1;
  bool m_WholeNumbers = false;
  SliderDirection m_Direction = SliderDirection::LeftToRight;
  Handle<RectTransform> m_FillRect;
  Handle<RectTransform> m_HandleRect;

  float m_GrabOffset = 0;
};

}  // namespace Runtime
