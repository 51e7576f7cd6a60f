/*
 * Turns presses and drags into a number within the slider's limits and shows it through the
 * anchors of its parts. FractionAt makes a share of the track out of the pointer's position, and
 * the result goes through SetNormalizedValue to Set, which limits, stores, shows and then reports
 * it. A press leaves the grab offset that the drags after it subtract, so it has to be handled
 * before them.
 */
#include "runtime/toolkit/controls/slider.h"

#include "runtime/reflect/reflect.h"
#include "runtime/toolkit/canvas/rect_utility.h"
#include "runtime/toolkit/graphics/image.h"

namespace Runtime {

void Slider::OnPointerDown(PointerEventData& event) {
  if (!Accepts(event)) return;
  Selectable::OnPointerDown(event);
  const auto fraction = FractionAt(event);
  if (!fraction) return;
  // A handle that is taken off centre does not jump.
  const bool grabbed =
      m_HandleRect && RectUtility::ContainsScreenPoint(*m_HandleRect, event.position, event.PressEventCamera());
  // With a range of 0 to 1 and a value of 0.5, taking the handle at 0.53 keeps an offset of 0.03,
  // and a drag to 0.63 then sets 0.6. A press beside the handle clears the offset, so the value
  // follows the pointer itself.
  m_GrabOffset = grabbed ? *fraction - NormalizedValue() : 0;
  if (!grabbed) SetNormalizedValue(*fraction);
}

void Slider::OnDrag(PointerEventData& event) {
  const auto fraction = FractionAt(event);
  if (fraction && Accepts(event)) SetNormalizedValue(*fraction - m_GrabOffset);
}

void Slider::OnEnable() {
  Selectable::OnEnable();
  // The saved fields are bound to the members and bypass the setters, so the value may not fit its
  // limits yet. Listeners are not told of this correction.
  Set(m_Value, false);
}

void Slider::OnAnimated() {
  Selectable::OnAnimated();
  Set(m_Value, false);
}

float Slider::Mirrored(float fraction) const {
  const bool reversed = m_Direction == SliderDirection::RightToLeft || m_Direction == SliderDirection::TopToBottom;
  // The mapping is its own inverse, so it serves both for reading the pointer and for placing the
  // parts: 0.25 becomes 0.75, and 0.75 becomes 0.25.
  return reversed ? 1 - fraction : fraction;
}

std::optional<float> Slider::FractionAt(const PointerEventData& event) const {
  const Handle<RectTransform> part = m_HandleRect ? m_HandleRect : m_FillRect;
  const Handle<RectTransform> track = part ? part->Parent().As<RectTransform>() : GetRectTransform();
  if (!track) return std::nullopt;
  const auto point = RectUtility::ScreenPointToLocalPoint(*track, event.position, event.PressEventCamera());
  const Rect area = track->GetRect();
  // Written as a negated comparison so that a NaN size is refused along with an empty one, before
  // the division.
  if (!point || !(area.Size()[Axis()] > 0)) return std::nullopt;
  // On a track that starts at -100 and is 200 long, a point at 50 gives 150 / 200 = 0.75, or 0.25
  // when reversed.
  return Mirrored((*point - area.Min())[Axis()] / area.Size()[Axis()]);
}

void Slider::Set(float value, bool notify) {
  value = std::isnan(value) ? m_MinValue : Maths::Clamp(value, m_MinValue, m_MaxValue);
  const bool changed = Assign(m_Value, m_WholeNumbers ? RoundHalfEven(value) : value);
  // Runs even when the value is the same, because Change relies on it to show a new limit,
  // direction or part. It precedes the event, so listeners find the parts already moved.
  ShowValue();
  if (changed && notify) OnValueChanged.Raise(m_Value);
}

void Slider::ShowValue() {
  const float start = Mirrored(0);
  const float end = Mirrored(NormalizedValue());
  if (m_FillRect) {
    const auto image = m_FillRect->GetComponent<Image>();
    if (image && image->GetImageType() == ImageType::Filled) {
      image->SetFillAmount(NormalizedValue());
    } else {
      // A reversed slider at 0.25 has its start at 1 and its end at 0.75, so the two are ordered
      // to keep the lower anchor first.
      Span(*m_FillRect, std::min(start, end), std::max(start, end));
    }
  }
  if (m_HandleRect) Span(*m_HandleRect, end, end);
}

void Slider::Span(RectTransform& part, float from, float to) const {
  Vector2 min = part.AnchorMin();
  Vector2 max = part.AnchorMax();
  // Just the sliding axis is replaced; the anchors across it stay as they were laid out.
  min[Axis()] = from;
  max[Axis()] = to;
  part.SetAnchors(min, max);
}

REFLECT_ENUM(SliderDirection, LeftToRight, RightToLeft, BottomToTop, TopToBottom)

REFLECT(Slider, type) {
  type.Saved("m_Value", &Slider::m_Value);
  type.Saved("m_MinValue", &Slider::m_MinValue);
  type.Saved("m_MaxValue", &Slider::m_MaxValue);
  type.Saved("m_WholeNumbers", &Slider::m_WholeNumbers);
  type.Saved("m_Direction", &Slider::m_Direction);
  type.Saved("m_FillRect", &Slider::m_FillRect);
  type.Saved("m_HandleRect", &Slider::m_HandleRect);
  type.Property("Value", &Slider::GetValue, &Slider::SetValue);
  type.Property("MinValue", &Slider::MinValue, &Slider::SetMinValue);
  type.Property("MaxValue", &Slider::MaxValue, &Slider::SetMaxValue);
  type.Property("WholeNumbers", &Slider::WholeNumbers, &Slider::SetWholeNumbers);
  type.Property("Direction", &Slider::Direction, &Slider::SetDirection);
  type.Property("FillRect", &Slider::FillRect, &Slider::SetFillRect);
  type.Property("HandleRect", &Slider::HandleRect, &Slider::SetHandleRect);
  type.Property("NormalizedValue", &Slider::NormalizedValue, &Slider::SetNormalizedValue);
  type.SavedAndField("OnValueChanged", &Slider::OnValueChanged);
  type.Method("SetValueWithoutNotify", &Slider::SetValueWithoutNotify);
}

}  // namespace Runtime
