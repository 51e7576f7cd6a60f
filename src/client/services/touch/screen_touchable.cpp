/*
 * Recognizes gestures from touches and fires them as events through TouchManager::TryFireEvent.
 * ScreenTouchable is the entry: it holds the gesture in charge in m_Touchable, switches it as
 * fingers come and go, and forwards each call to it. DragTappable tells taps, drags, long presses
 * and flicks apart by the time since the touch began and the farthest distance from its start,
 * with a timer to end a long press. Its OnTouchBegan must come first, since all later decisions
 * rest on the start that it records.
 */
#include "client/services/touch/screen_touchable.h"

#include "client/foundation/scheduler.h"
#include "client/services/touch/touch_manager.h"
#include "runtime/reflect/reflect.h"
#include "runtime/scene/time.h"

namespace Engine {

using namespace Runtime;

// The scheduled callback holds a bare this, so the timer must not outlive the object.
DragTappable::~DragTappable() { CancelLongPressTimer(); }

// shared_from_this needs a shared_ptr owner, so a gesture has to be made with make_shared, as
// ScreenTouchable does, and cannot fire from its destructor.
void DragTappable::Fire(const TouchEvent& event, TouchPoint touchPoint) {
  TouchManager::TryFireEvent(event, Instance::Of(shared_from_this()), touchPoint);
}

float DragTappable::DistanceFromStart(TouchPoint touchPoint) const {
  return Vector2::Distance(touchPoint.Position2D(), m_StartPos);
}

float DragTappable::SinceStart() const { return static_cast<float>(Time::Now()) - m_StartTime; }

bool DragTappable::OnTouchBegan(TouchPoint touchPoint) {
  m_StartPos = touchPoint.Position2D();
  m_StartTime = static_cast<float>(Time::Now());
  // A touch that ended unseen (canceled, or consumed by a touchable) leaves neither its timer nor its drag behind.
  CancelLongPressTimer();
  m_LongPressing = m_Dragging = m_LongPressEndedFired = false;
  m_MaxDist = 0;
  return true;
}

// A long press starts only from a move report: by then at least 0.3 s must have passed with the
// touch never more than 16 from its start. Past 16 it is a drag, and since m_MaxDist never falls
// within a touch, it cannot become a long press later. Once the timer has ended a long press, no
// second one starts, but moving out of range still begins a drag.
bool DragTappable::OnTouchMoved(TouchPoint touchPoint) {
  if (m_LongPressing) {
    Fire(LongPressing, touchPoint);
    return true;
  }
  m_MaxDist = std::max(m_MaxDist, DistanceFromStart(touchPoint));
  if (SinceStart() >= LongPressStartFrom && m_MaxDist <= LongPressMaxRange && !m_LongPressEndedFired) {
    StartLongPress(touchPoint);
  } else if (m_MaxDist > MaxRangeForTap) {
    // The move that leaves the range only begins the drag. Every later one drags, even back near the start.
    Fire(std::exchange(m_Dragging, true) ? Dragging : DraggingBegan, touchPoint);
  }
  return true;
}

void DragTappable::StartLongPress(TouchPoint touchPoint) {
  m_LongPressing = true;
  if (m_Dragging) Fire(DraggingEnded, touchPoint);
  Fire(LongPressingBegan, touchPoint);
  CancelLongPressTimer();
  // The timer is bound to a weak pointer, so it does not keep the gesture alive. touchPoint is
  // captured by value: a long press ended by the timer reports the point where it began.
  m_LongPressTimer = Scheduler::ScheduleOnce(
      LongPressMinDuration, {weak_from_this(), [this, touchPoint] { EndLongPressByTimer(touchPoint); }});
}

void DragTappable::EndLongPressByTimer(TouchPoint touchPoint) {
  m_LongPressTimer = nullptr;
  // Set before firing, and kept until the touch ends, so that the release adds no second ending,
  // tap or flick.
  m_LongPressEndedFired = true;
  m_LongPressing = false;
  Fire(LongPressingEnded, touchPoint);
}

bool DragTappable::OnTouchEnded(TouchPoint touchPoint) {
  if (m_LongPressing) {
    m_LongPressing = false;
    // Released before 0.3 + 0.5 = 0.8 s, the touch ends as a tap although LongPressingBegan was
    // fired: at 0.6 s it is Tapped. The timer counts from the first move report after 0.3 s, so a
    // release just past 0.8 s can come before it and must fire the ending here.
    if (!m_LongPressEndedFired)
      Fire(SinceStart() >= LongPressStartFrom + LongPressMinDuration ? LongPressingEnded : Tapped, touchPoint);
  } else {
    if (std::exchange(m_Dragging, false)) Fire(DraggingEnded, touchPoint);
    const float distance = DistanceFromStart(touchPoint);
    m_MaxDist = std::max(m_MaxDist, distance);
    // The tap goes by the farthest the touch went, the flick by where it ended.
    if (!m_LongPressEndedFired && m_MaxDist <= MaxRangeForTap) {
      Fire(Tapped, touchPoint);
    } else if (!m_LongPressEndedFired && distance > MinRangeForJump && SinceStart() <= MaxDeltaTimeForJump) {
      Fire(Flicked, touchPoint);
    }
  }
  CancelLongPressTimer();
  m_LongPressEndedFired = false;
  return true;
}

// The first finger lifts while the second stays. The event is sent whether or not a drag had
// begun, so listeners have to accept an ending without a beginning.
bool DragTappable::OnTouchEnded(TouchPoint touchPoint1, TouchPoint) {
  Fire(DraggingEnded, touchPoint1);
  return true;
}

void DragTappable::CancelLongPressTimer() {
  // The member is emptied before the timer is unscheduled, so a second call finds nothing to do.
  if (const auto timer = std::exchange(m_LongPressTimer, nullptr)) Scheduler::Unschedule(timer);
}

bool PinchTouchable::Fire(const TouchEvent& event, TouchPoint touchPoint1, TouchPoint touchPoint2) {
  TouchManager::TryFireEvent(event, Instance::Of(shared_from_this()), touchPoint1, touchPoint2);
  return true;
}

bool PinchTouchable::OnTouchBegan(TouchPoint touchPoint1, TouchPoint touchPoint2) {
  return Fire(PinchBegan, touchPoint1, touchPoint2);
}
bool PinchTouchable::OnTouchEnded(TouchPoint touchPoint1, TouchPoint touchPoint2) {
  return Fire(PinchEnded, touchPoint1, touchPoint2);
}
bool PinchTouchable::OnSecondTouchBegan(TouchPoint touchPoint1, TouchPoint touchPoint2) {
  return Fire(PinchBegan, touchPoint1, touchPoint2);
}
bool PinchTouchable::OnSecondTouchMoved(TouchPoint touchPoint1, TouchPoint touchPoint2) {
  return Fire(Pinching, touchPoint1, touchPoint2);
}
bool PinchTouchable::OnSecondTouchEnded(TouchPoint touchPoint1, TouchPoint touchPoint2) {
  return Fire(PinchEnded, touchPoint1, touchPoint2);
}

// A new single touch goes to the one-finger gesture, whichever gesture was in charge before.
bool ScreenTouchable::OnTouchBegan(TouchPoint touchPoint) {
  m_Touchable = m_DraggingAndTap;
  return m_Touchable->OnTouchBegan(touchPoint);
}

bool ScreenTouchable::OnTouchMoved(TouchPoint touchPoint) {
  // Until a first touch has begun there is no gesture, and the touch is reported as not taken.
  return m_Touchable && m_Touchable->OnTouchMoved(touchPoint);
}

bool ScreenTouchable::OnTouchEnded(TouchPoint touchPoint) {
  return m_Touchable && m_Touchable->OnTouchEnded(touchPoint);
}

bool ScreenTouchable::OnTouchBegan(TouchPoint touchPoint1, TouchPoint touchPoint2) {
  m_Touchable = m_Pinch;
  // Two fingers that begin together enter by the second-touch call, which fires the same
  // PinchBegan as the two-point OnTouchBegan.
  return m_Pinch->OnSecondTouchBegan(touchPoint1, touchPoint2);
}

bool ScreenTouchable::OnTouchMoved(TouchPoint touchPoint1, TouchPoint touchPoint2) {
  return m_Touchable && m_Touchable->OnTouchMoved(touchPoint1, touchPoint2);
}

// The finger that stays goes to the dummy, so the rest of its movement does not turn into a drag
// or a tap.
bool ScreenTouchable::OnTouchEnded(TouchPoint touchPoint1, TouchPoint touchPoint2) {
  if (m_Touchable) m_Touchable->OnTouchEnded(touchPoint1, touchPoint2);
  m_Touchable = m_Dummy;
  return m_Dummy->OnTouchBegan(touchPoint2);
}

bool ScreenTouchable::OnSecondTouchBegan(TouchPoint touchPoint1, TouchPoint touchPoint2) {
  // The gesture does not change when a second finger joins: a drag stays in charge and ignores
  // that finger.
  return m_Touchable && m_Touchable->OnSecondTouchBegan(touchPoint1, touchPoint2);
}

bool ScreenTouchable::OnSecondTouchMoved(TouchPoint touchPoint1, TouchPoint touchPoint2) {
  if (touchPoint1.Phase == TouchPhase::Ended && m_Touchable == m_DraggingAndTap) return true;
  return m_Touchable && m_Touchable->OnSecondTouchMoved(touchPoint1, touchPoint2);
}

// The one-finger gesture stays in charge when the second finger lifts. Any other gesture is ended
// and replaced by it, and the result is then false.
bool ScreenTouchable::OnSecondTouchEnded(TouchPoint touchPoint1, TouchPoint touchPoint2) {
  if (!m_Touchable) return false;
  if (m_Touchable == m_DraggingAndTap) return m_Touchable->OnSecondTouchEnded(touchPoint1, touchPoint2);
  m_Touchable->OnSecondTouchEnded(touchPoint1, touchPoint2);
  m_Touchable = m_DraggingAndTap;
  return false;
}

namespace {

// The one- and two-point operations that scripts may call on a gesture.
template <class T>
void DescribeGesture(Descriptor<T>& type) {
  // Overloaded picks the one- or two-point version, as the bare address of an overloaded method
  // would be ambiguous.
  type.Method("OnTouchBegan", Overloaded<TouchPoint>(&T::OnTouchBegan));
  type.Method("OnTouchBegan", Overloaded<TouchPoint, TouchPoint>(&T::OnTouchBegan));
  type.Method("OnTouchMoved", Overloaded<TouchPoint>(&T::OnTouchMoved));
  type.Method("OnTouchMoved", Overloaded<TouchPoint, TouchPoint>(&T::OnTouchMoved));
  type.Method("OnTouchEnded", Overloaded<TouchPoint>(&T::OnTouchEnded));
  type.Method("OnTouchEnded", Overloaded<TouchPoint, TouchPoint>(&T::OnTouchEnded));
  type.Method("OnSecondTouchBegan", &T::OnSecondTouchBegan);
  type.Method("OnSecondTouchMoved", &T::OnSecondTouchMoved);
  type.Method("OnSecondTouchEnded", &T::OnSecondTouchEnded);
  type.Method("OnLostFocused", &T::OnLostFocused);
  type.Method("GetPriority", &T::GetPriority);
}

}  // namespace

REFLECT(DragTappable, type) {
  DescribeGesture(type);
  type.Field("DraggingBegan", &DragTappable::DraggingBegan);
  type.Field("Dragging", &DragTappable::Dragging);
  type.Field("DraggingEnded", &DragTappable::DraggingEnded);
  type.Field("LongPressingBegan", &DragTappable::LongPressingBegan);
  type.Field("LongPressing", &DragTappable::LongPressing);
  type.Field("LongPressingEnded", &DragTappable::LongPressingEnded);
  type.Field("Tapped", &DragTappable::Tapped);
  type.Field("Flicked", &DragTappable::Flicked);
}

REFLECT(PinchTouchable, type) {
  DescribeGesture(type);
  type.Field("PinchBegan", &PinchTouchable::PinchBegan);
  type.Field("Pinching", &PinchTouchable::Pinching);
  type.Field("PinchEnded", &PinchTouchable::PinchEnded);
}

REFLECT(ScreenTouchable, type) {
  DescribeGesture(type);
  type.Property("DraggingAndTap", &ScreenTouchable::DraggingAndTap);
  type.Property("Pinch", &ScreenTouchable::Pinch);
}

}  // namespace Engine
