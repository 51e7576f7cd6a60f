/*
 * Scrolls a content rectangle by changing its anchored position, one axis at a time. Drag and
 * wheel events move it at once, while LateUpdate measures its speed during a drag, or otherwise
 * lets it coast or spring back, and then reports any change. Measure puts view and content into
 * the viewport's space, and Overshoot tells from that how far the content must return. The
 * velocity is shared: a drag builds it up, Coast uses it up, and the wheel or a new drag clears
 * it.
 */
#include "runtime/toolkit/controls/scroll_rect.h"

#include "runtime/reflect/reflect.h"
#include "runtime/scene/time.h"
#include "runtime/toolkit/canvas/rect_utility.h"
#include "runtime/toolkit/layout/layout.h"

namespace Runtime {
namespace {

// Below these, in units and in units a second, the content counts as home and at rest.
constexpr float kHomeDistance = 0.01f;
// Coast also uses this as a distance when it decides whether the rubber band has arrived.
constexpr float kRestSpeed = 1;
// How quickly the measured speed follows the finger, per second.
constexpr float kSpeedResponse = 20;
// The share of a very small pull that the content follows; a larger value makes the band give
// more.
constexpr float kRubberStiffness = 0.55f;

// How far the content follows a pull past its end: ever less, and never as far as the view is long.
float RubberBand(float pull, float viewLength) {
  // Also catches NaN, and keeps an empty view from dividing zero by zero. For a view of 200 and a
  // pull of 100 the stretch is 55 and the result 200 * 55 / 255, about 43.
  if (!(viewLength > 0)) return 0;
  const float stretch = std::abs(pull) * kRubberStiffness;
  return Maths::Sign(pull) * viewLength * stretch / (viewLength + stretch);
}

}  // namespace

// Negative when the content must move left or down, positive for right or up. Measure makes the
// content at least as large as the view, so there cannot be a real gap at both ends. With a view
// of 0 to 100 and content of 10 to 210 the result is -10.
float ScrollRect::Extents::Overshoot(int axis, float shift) const {
  const float gapBefore = content.Min()[axis] + shift - view.Min()[axis];
  const float gapAfter = view.Max()[axis] - content.Max()[axis] - shift;
  if (gapBefore > kHomeDistance) return -gapBefore;
  return gapAfter > kHomeDistance ? gapAfter : 0;
}

ScrollRect::Extents ScrollRect::Measure() const {
  const RectTransform& viewport = *Viewport();
  const Rect view = viewport.GetRect();
  // Takes the enclosing box, so scaled or turned content is measured by the room it takes up in
  // the viewport.
  const Rect content = RectUtility::Enclose(m_Content->GetRect(), RectUtility::RelativeMatrix(viewport, *m_Content));
  // Gives small content a single place of rest, set by its pivot. In a view of 100, content of 60
  // lacks 40: a pivot of 0.5 adds 20 at each side, and a pivot of 1 adds all 40 before it, so it
  // rests against the top or right.
  const Vector2 lack = Vector2::Max(view.Size() - content.Size(), {});
  return {view, Rect::FromSize(content.Min() - lack * m_Content->Pivot(), content.Size() + lack)};
}

float ScrollRect::NormalizedAlong(int axis) const {
  if (!m_Content) return 0;
  const auto [view, content] = Measure();
  // How far the content can move in all. Content of 300 in a view of 100 can travel 200, and with
  // its start 50 before the view's the position is 50 / 200 = 0.25.
  const float travel = (content.Size() - view.Size())[axis];
  const float passed = (view.Min() - content.Min())[axis];
  if (travel > kHomeDistance) return passed / travel;
  return passed > kHomeDistance ? 1 : 0;
}

void ScrollRect::SetNormalizedPosition(Vector2 position) {
  for (const int axis : {0, 1}) SetNormalizedAlong(axis, position[axis]);
}

// Does not ask Scrolls, so code can also place an axis that the user cannot drag. The position is
// not clamped to 0 to 1.
void ScrollRect::SetNormalizedAlong(int axis, float position) {
  if (!m_Content) return;
  const auto [view, content] = Measure();
  // Wanted is a content start lying position * travel before the view's start. With a travel of
  // 200 and 50 already passed, position 1 gives 50 - 200 = -150.
  const float shift = (view.Min() - content.Min())[axis] - position * (content.Size() - view.Size())[axis];
  // Written as a negation so that NaN returns as well. A move too small to matter leaves the
  // velocity alone.
  if (!(std::abs(shift) > kHomeDistance)) return;
  MoveAlong(axis, shift);
  m_Velocity[axis] = 0;
}

// The moves made in this class pass through here, so an infinite or NaN shift never reaches the
// content's position.
void ScrollRect::MoveAlong(int axis, float shift) {
  if (shift == 0 || !std::isfinite(shift)) return;
  Vector2 position = m_Content->AnchoredPosition();
  position[axis] += shift;
  m_Content->SetAnchoredPosition(position);
}

void ScrollRect::OnBeginDrag(PointerEventData& event) {
  if (event.button != MouseButton::Left || !m_Content || !IsActiveAndEnabled()) return;
  const auto point = RectUtility::ScreenPointToLocalPoint(*Viewport(), event.position, event.PressEventCamera());
  if (!point) return;
  // A second finger takes over from the first.
  m_Drag = Drag{event.pointerId, *point, m_Content->AnchoredPosition(), m_Content->AnchoredPosition()};
  // Speed left from coasting must not mix with what TrackDragSpeed is about to measure.
  m_Velocity = {};
}

void ScrollRect::OnDrag(PointerEventData& event) {
  if (!m_Drag || m_Drag->pointerId != event.pointerId || !m_Content) return;
  const auto point = RectUtility::ScreenPointToLocalPoint(*Viewport(), event.position, event.PressEventCamera());
  if (!point) return;
  // Counted from the start of the drag and not from the last event, so what the rubber band holds
  // back does not add up, and the content meets the finger again when it returns.
  const Vector2 wanted = m_Drag->contentStart + *point - m_Drag->pointerStart - m_Content->AnchoredPosition();
  const Extents extents = Measure();
  for (const int axis : {0, 1}) {
    if (!Scrolls(axis)) continue;
    // Back cancels the whole overshoot and give returns part of it. If wanted is 100 and all of it
    // lies past the end of a view of 200, the content moves 100 - 100 + 43; when clamped it does
    // not move.
    const float back = m_MovementType == ScrollMovement::Unrestricted ? 0 : extents.Overshoot(axis, wanted[axis]);
    const float give = m_MovementType == ScrollMovement::Elastic ? RubberBand(-back, extents.view.Size()[axis]) : 0;
    MoveAlong(axis, wanted[axis] + back + give);
  }
}

void ScrollRect::OnEndDrag(PointerEventData& event) {
  // Velocity is kept, so Coast carries on at the speed of the drag. The end of another pointer's
  // drag is ignored.
  if (m_Drag && m_Drag->pointerId == event.pointerId) m_Drag.reset();
}

void ScrollRect::OnScroll(PointerEventData& event) {
  if (!m_Content) return;
  // Negated because turning the wheel up should move the content down: at a sensitivity of 60, a
  // delta of 1 shifts it by -60.
  Vector2 shift = -event.scrollDelta * m_ScrollSensitivity;
  // Most wheels only turn one way.
  if (m_Horizontal && !m_Vertical && shift.x == 0) shift.x = -shift.y;
  const Extents extents = Measure();
  for (const int axis : {0, 1}) {
    if (!Scrolls(axis)) continue;
    // The wheel gets no give, so even elastic content stops at its end. With 5 units left, a shift
    // of 60 gets -55 back.
    const float back = m_MovementType == ScrollMovement::Unrestricted ? 0 : extents.Overshoot(axis, shift[axis]);
    MoveAlong(axis, shift[axis] + back);
  }
  m_Velocity = {};
}

void ScrollRect::OnDisable() {
  m_Drag.reset();
  // Forgetting the last report makes the next LateUpdate rebuild the layout and raise the event
  // again.
  m_Reported.reset();
  m_Velocity = {};
}

void ScrollRect::LateUpdate() {
  if (!m_Content) return;
  // The first report, and the first step, should see the content as layout makes it.
  if (!m_Reported) Layout::RebuildDirty();
  // TrackDragSpeed divides by this time, so a frame of zero length is skipped. Unscaled time keeps
  // scrolling alive when the game's time scale is zero.
  if (const float seconds = Time::UnscaledDelta(); seconds > 0) {
    if (m_Drag) {
      TrackDragSpeed(seconds);
    } else {
      for (const int axis : {0, 1}) Coast(axis, seconds);
    }
  }
  ReportChange();
}

void ScrollRect::TrackDragSpeed(float seconds) {
  const Vector2 position = m_Content->AnchoredPosition();
  // Measured on the content and not the pointer, so the drag of the rubber band is included. The
  // last position is renewed even without inertia.
  const Vector2 speed = (position - std::exchange(m_Drag->lastPosition, position)) / seconds;
  if (m_Inertia) m_Velocity = Vector2::Lerp(m_Velocity, speed, seconds * kSpeedResponse);
}

void ScrollRect::Coast(int axis, float seconds) {
  float& speed = m_Velocity[axis];
  if (!Scrolls(axis) || !std::isfinite(speed)) speed = 0;
  if (!Scrolls(axis)) return;
  const Extents extents = Measure();

  // Comes before the inertia test, so elastic content springs back even with inertia off.
  // SmoothDamp updates speed through the reference, which carries the motion into the next frame.
  if (const float back = extents.Overshoot(axis); back != 0 && m_MovementType == ScrollMovement::Elastic) {
    const float step = Maths::SmoothDamp(0, back, speed, m_Elasticity, Maths::Infinity, seconds);
    // Covers the last stretch in one step once it is both near and slow, or the band would creep
    // on for many frames.
    const bool arrives = std::abs(speed) < kRestSpeed && std::abs(back - step) < kRestSpeed;
    if (arrives) speed = 0;
    return MoveAlong(axis, arrives ? back : step);
  }

  // The power makes the decay independent of frame rate: at a rate of 0.135, a speed of 1000 falls
  // to about 367 after half a second and 135 after one.
  speed = m_Inertia ? speed * std::pow(Maths::Clamp01(m_DecelerationRate), seconds) : 0;
  if (std::abs(speed) < kRestSpeed) speed = 0;
  const float step = speed * seconds;
  // Only clamped content is stopped at the end. Elastic content may run past it, and the branch
  // above takes over in the next frame.
  const float back = m_MovementType == ScrollMovement::Clamped ? extents.Overshoot(axis, step) : 0;
  if (back != 0) speed = 0;
  MoveAlong(axis, step + back);
}

void ScrollRect::ReportChange() {
  // The content's own size is kept too, since Measure pads small content: growing from 60 to 80 in
  // a view of 100 can leave the extents unchanged.
  const std::pair now(Measure(), m_Content->GetRect().Size());
  // The new state is stored before listeners run, so content moved by a listener is reported in
  // the next frame. An empty m_Reported differs from any state, which gives the first report.
  if (std::exchange(m_Reported, now) != now) OnValueChanged.Raise(NormalizedPosition());
}

REFLECT_ENUM(ScrollMovement, Unrestricted, Elastic, Clamped)

REFLECT(ScrollRect, type) {
  type.Saved("m_Content", &ScrollRect::m_Content);
  type.Saved("m_Viewport", &ScrollRect::m_Viewport);
  type.Saved("m_Horizontal", &ScrollRect::m_Horizontal);
  type.Saved("m_Vertical", &ScrollRect::m_Vertical);
  type.Saved("m_MovementType", &ScrollRect::m_MovementType);
  type.Saved("m_Elasticity", &ScrollRect::m_Elasticity);
  type.Saved("m_Inertia", &ScrollRect::m_Inertia);
  type.Saved("m_DecelerationRate", &ScrollRect::m_DecelerationRate);
  type.Saved("m_ScrollSensitivity", &ScrollRect::m_ScrollSensitivity);
  type.Property("Content", &ScrollRect::Content, &ScrollRect::SetContent);
  type.Property("Viewport", &ScrollRect::Viewport, &ScrollRect::SetViewport);
  type.Property("Horizontal", &ScrollRect::IsHorizontal, &ScrollRect::SetHorizontal);
  type.Property("Vertical", &ScrollRect::IsVertical, &ScrollRect::SetVertical);
  type.Property("MovementType", &ScrollRect::MovementType, &ScrollRect::SetMovementType);
  type.Property("Elasticity", &ScrollRect::Elasticity, &ScrollRect::SetElasticity);
  type.Property("Inertia", &ScrollRect::HasInertia, &ScrollRect::SetInertia);
  type.Property("DecelerationRate", &ScrollRect::DecelerationRate, &ScrollRect::SetDecelerationRate);
  type.Property("ScrollSensitivity", &ScrollRect::ScrollSensitivity, &ScrollRect::SetScrollSensitivity);
  type.Property("Velocity", &ScrollRect::Velocity, &ScrollRect::SetVelocity);
  type.Property("NormalizedPosition", &ScrollRect::NormalizedPosition, &ScrollRect::SetNormalizedPosition);
  type.Property("HorizontalNormalizedPosition", &ScrollRect::HorizontalNormalizedPosition,
                &ScrollRect::SetHorizontalNormalizedPosition);
  type.Property("VerticalNormalizedPosition", &ScrollRect::VerticalNormalizedPosition,
                &ScrollRect::SetVerticalNormalizedPosition);
  type.SavedAndField("OnValueChanged", &ScrollRect::OnValueChanged);
  type.Property("IsDragging", &ScrollRect::IsDragging);
  type.Method("StopMovement", &ScrollRect::StopMovement);
  type.Method("OnBeginDrag", &ScrollRect::OnBeginDrag);
  type.Method("OnDrag", &ScrollRect::OnDrag);
  type.Method("OnEndDrag", &ScrollRect::OnEndDrag);
}

}  // namespace Runtime
