/*
 * Turns the begin, move and end of a touch into events: a plain touchable tells clicks, and the
 * long-press one also drags and holds. OnTouchBegan records position and time, and the later calls
 * measure distance and duration against them, so a begin has to come first. Events go out through
 * TouchManager, and their answer decides in most cases whether the touch counts as consumed. Awake
 * hooks each component's own callbacks to its events, so scripts can assign a callback or add a
 * handler to the event itself.
 */
#include "client/services/touch/touchable.h"

#include "client/foundation/scheduler.h"
#include "client/services/touch/touch_manager.h"
#include "runtime/reflect/reflect.h"
#include "runtime/scene/time.h"

namespace Engine {

using namespace Runtime;

namespace {

// Each of a component's own handlers hands the arguments to one of its callbacks.
template <class Self>
TouchEvent::Handler Forward(Self* self, TouchCallback Self::* callback) {
  // The callback is looked up through the member pointer when the event fires, not when the
  // handler is added, so one assigned or replaced after Awake is the one that gets called.
  return {self, [self, callback](const Value&, TouchEventArgs& arguments) { (self->*callback)(arguments); }};
}

float SquaredDistance(Vector3 a, Vector3 b) { return (a - b).SqrMagnitude(); }

}  // namespace

void Touchable::Awake() {
  // A click has its own handler instead of Forward because it must raise the saved event as well
  // as the callback, in that order.
  Clicked.Add({this, &Touchable::HandleClicked});
  TouchStarted.Add(Forward(this, &Touchable::OnTouchStarted));
  TouchMoved.Add(Forward(this, &Touchable::OnTouchMoving));
  TouchEnded.Add(Forward(this, &Touchable::OnTouchEnding));
}

void Touchable::OnDestroy() { Touchable::Reset(); }

void Touchable::HandleClicked(const Value&, TouchEventArgs& arguments) {
  m_OnClick.Raise();
  OnClicked(arguments);
}

// True means that a handler asked for the touch to be routed on. The ITouchable methods answer the
// opposite, whether it was consumed, hence the negations at the callers.
bool Touchable::Fire(const TouchEvent& event, TouchPoint touchPoint) {
  return TouchManager::TryFireEvent(event, Value(this), touchPoint);
}

float Touchable::HeldFor() const { return static_cast<float>(Time::Now()) - m_StartTime; }

bool Touchable::OnTouchBegan(TouchPoint touchPoint) {
  // Recorded before the event goes out, so the range and hold tests have their reference whatever
  // the handlers do.
  m_StartPosition = touchPoint.Position;
  m_StartTime = static_cast<float>(Time::Now());
  return !Fire(TouchStarted, touchPoint);
}

bool Touchable::OnTouchMoved(TouchPoint touchPoint) { return !Fire(TouchMoved, touchPoint); }

bool Touchable::OnTouchEnded(TouchPoint touchPoint) {
  bool routed = false;
  // Squares are compared, which spares a root. An end 12 across and 10 down from the start gives
  // 144 + 100 = 244, a click; 12 and 12 gives 288, none.
  if (SquaredDistance(touchPoint.Position, m_StartPosition) <= kClickRangeSQ) routed = TriggerClick(touchPoint);
  // TriggerEnded stands on the left so that it runs even if the click was routed; the other way
  // round, || would skip it and TouchEnded would not fire.
  routed = TriggerEnded(touchPoint) || routed;
  return !routed;
}

// A touch taken away still gets its end, but no click, however close to the start it is.
void Touchable::OnLostFocused(TouchPoint touchPoint) { TriggerEnded(touchPoint); }

void Touchable::Reset() {
  OnClicked = nullptr;
  OnTouchStarted = nullptr;
  OnTouchMoving = nullptr;
  OnTouchEnding = nullptr;
}

bool Touchable::TriggerClick(TouchPoint touchPoint) { return Fire(Clicked, touchPoint); }

bool Touchable::TriggerEnded(TouchPoint touchPoint) { return Fire(TouchEnded, touchPoint); }

void LongPressDraggable::Awake() {
  Touchable::Awake();
  DragStarted.Add(Forward(this, &LongPressDraggable::OnDragStarted));
  DragMoved.Add(Forward(this, &LongPressDraggable::OnDragMoved));
  DragEnded.Add(Forward(this, &LongPressDraggable::OnDragEnded));
  LongPressStarted.Add(Forward(this, &LongPressDraggable::OnLongPressStarted));
  LongPressEnded.Add(Forward(this, &LongPressDraggable::OnLongPressEnded));
}

void LongPressDraggable::OnDestroy() {
  // A timer left behind would complete a long press of a component that is gone.
  CancelLongPressTimer();
  ClearCallbacks();
}

bool LongPressDraggable::OnTouchBegan(TouchPoint touchPoint) {
  // The flag is tested only at the begin, so turning it off in the middle of a touch leaves that
  // touch running to its end.
  if (!m_TouchEnabled) return false;
  // A timer of an earlier touch that never ended would fire into this one.
  CancelLongPressTimer();
  // m_LongPressFired outlives the end of a touch and is cleared here for the next one; left set,
  // it would suppress that touch's click.
  m_LongPressStarted = m_LongPressFired = m_IsDragging = m_IsLongPressing = false;
  return Touchable::OnTouchBegan(touchPoint);
}

bool LongPressDraggable::OnTouchMoved(TouchPoint touchPoint) {
  // The order of the tests matters. A drag, once begun, stays a drag even if the finger returns to
  // its start, and leaving the range takes precedence over starting a long press on the same move.
  if (m_IsDragging) return !Fire(DragMoved, touchPoint);
  if (SquaredDistance(touchPoint.Position, m_StartPosition) > LongPressMaxRangeSQ) {
    m_IsDragging = true;
    return !Fire(DragStarted, touchPoint);
  }
  // m_LongPressStarted allows one start per touch. The hold is measured when a move arrives, so
  // the start may come later than LongPressStartFrom.
  if (!m_LongPressStarted && HeldFor() >= LongPressStartFrom) {
    StartLongPress(touchPoint);
    // Consumed like every other move, unless a handler routed it on.
    return !Fire(LongPressStarted, touchPoint);
  }
  return !Fire(TouchMoved, touchPoint);
}

void LongPressDraggable::StartLongPress(TouchPoint touchPoint) {
  m_IsLongPressing = m_LongPressStarted = true;
  CancelLongPressTimer();
  // The delay counts from this moment, not from the begin: started at 0.3 s with a duration of 1,
  // it completes at about 1.3 s. The point is captured by value, so the completion reports where
  // the finger was at the start of the press.
  m_LongPressTimer =
      Scheduler::ScheduleOnce(LongPressMinDuration, {this, [this, touchPoint] { CompleteLongPress(touchPoint); }});
}

void LongPressDraggable::CompleteLongPress(TouchPoint touchPoint) {
  // The handle is dropped first because this timer has already run. The fired flag is set before
  // the event, which stops the progress and keeps OnTouchEnded from adding a click or a second
  // completion.
  m_LongPressTimer = nullptr;
  m_LongPressFired = true;
  Fire(LongPressEnded, touchPoint);
}

bool LongPressDraggable::OnTouchEnded(TouchPoint touchPoint) {
  // The flag is cleared before DragEnded goes out, so a handler that asks IsDragging gets false.
  const bool wasDragging = std::exchange(m_IsDragging, false);
  if (wasDragging) Fire(DragEnded, touchPoint);
  m_IsLongPressing = false;
  CancelLongPressTimer();
  if (!wasDragging && !m_LongPressFired &&
      SquaredDistance(touchPoint.Position, m_StartPosition) <= LongPressMaxRangeSQ) {
    // The release can come after the full hold but before the timer. With the default times, a
    // press noticed at 0.5 s has its timer due at 1.5 s; a release at 1.4 s passes the 1.3 s
    // needed and completes the press here. One at 0.8 s counts as a click, although
    // LongPressStarted has fired.
    const bool lastedLongEnough = m_LongPressStarted && HeldFor() >= LongPressMinDuration + LongPressStartFrom;
    Fire(lastedLongEnough ? LongPressEnded : Clicked, touchPoint);
  }
  m_LongPressStarted = false;
  Fire(TouchEnded, touchPoint);
  // The handlers' answers are not used here: the end of a drag is passed on, any other is
  // consumed.
  return !wasDragging;
}

void LongPressDraggable::OnLostFocused(TouchPoint touchPoint) {
  // A drag under way is closed before the touch itself, as in OnTouchEnded.
  if (std::exchange(m_IsDragging, false)) Fire(DragEnded, touchPoint);
  m_IsLongPressing = false;
  Fire(TouchEnded, touchPoint);
}

void LongPressDraggable::Reset() {
  CancelLongPressTimer();
  m_IsDragging = m_IsLongPressing = m_LongPressStarted = m_LongPressFired = false;
  ClearCallbacks();
}

void LongPressDraggable::ClearCallbacks() {
  // The qualified name calls the base version directly. A plain Reset() would reach the override,
  // which calls this method again without end.
  Touchable::Reset();
  OnLongPressStarted = nullptr;
  OnLongPressProgress = nullptr;
  OnLongPressEnded = nullptr;
  OnDragStarted = nullptr;
  OnDragMoved = nullptr;
  OnDragEnded = nullptr;
}

void LongPressDraggable::CancelLongPressTimer() {
  // The handle is emptied as it is taken, so a repeated call finds null and does nothing.
  if (const auto timer = std::exchange(m_LongPressTimer, nullptr)) Scheduler::Unschedule(timer);
}

void LongPressDraggable::Update() {
  if (m_IsDragging || !m_LongPressStarted || m_LongPressFired || !OnLongPressProgress) return;
  // With the default times, a touch held for 0.8 s reports (0.8 - 0.3) / 1 = 0.5. The clamp holds
  // the value at 1 if a frame comes after the full time but before the timer.
  OnLongPressProgress(std::clamp((HeldFor() - LongPressStartFrom) / LongPressMinDuration, 0.0f, 1.0f));
}

REFLECT(Touchable, type) {
  using Self = Touchable;
  type.Field("Clicked", &Self::Clicked);
  type.Field("TouchStarted", &Self::TouchStarted);
  type.Field("TouchEnded", &Self::TouchEnded);
  type.Field("TouchMoved", &Self::TouchMoved);
  // One member under two names: saved as m_OnClick, and readable as OnClickEvent.
  type.Saved("m_OnClick", &Self::m_OnClick);
  type.ReadOnly("OnClickEvent", &Self::m_OnClick);
  type.SavedAndField("Priority", &Self::Priority);
  type.Field("OnClicked", &Self::OnClicked);
  type.Field("OnTouchStarted", &Self::OnTouchStarted);
  type.Field("OnTouchMoving", &Self::OnTouchMoving);
  type.Field("OnTouchEnding", &Self::OnTouchEnding);
  type.Method("OnTouchBegan", &Self::OnTouchBegan);
  type.Method("OnTouchMoved", &Self::OnTouchMoved);
  type.Method("OnTouchEnded", &Self::OnTouchEnded);
  type.Method("OnLostFocused", &Self::OnLostFocused);
  type.Method("GetPriority", &Self::GetPriority);
  type.Method("Reset", &Self::Reset);
  type.Method("TriggerClick", &Self::TriggerClick);
  type.Method("TriggerEnded", &Self::TriggerEnded);
}

REFLECT(LongPressDraggable, type) {
  using Self = LongPressDraggable;
  type.Field("DragStarted", &Self::DragStarted);
  type.Field("DragMoved", &Self::DragMoved);
  type.Field("DragEnded", &Self::DragEnded);
  type.Field("LongPressStarted", &Self::LongPressStarted);
  type.Field("LongPressEnded", &Self::LongPressEnded);
  type.SavedAndField("LongPressMinDuration", &Self::LongPressMinDuration);
  type.SavedAndField("LongPressStartFrom", &Self::LongPressStartFrom);
  type.SavedAndField("LongPressMaxRange", &Self::LongPressMaxRange);
  type.SavedAndField("LongPressMaxRangeSQ", &Self::LongPressMaxRangeSQ);
  type.Saved("m_TouchEnabled", &Self::m_TouchEnabled);
  type.Property("IsDragging", &Self::IsDragging);
  type.Property("IsLongPressing", &Self::IsLongPressing);
  type.Property("TouchEnabled", &Self::TouchEnabled);
  type.Method("SetTouchEnabled", &Self::SetTouchEnabled);
  type.Field("OnLongPressStarted", &Self::OnLongPressStarted);
  type.Field("OnLongPressProgress", &Self::OnLongPressProgress);
  type.Field("OnLongPressEnded", &Self::OnLongPressEnded);
  type.Field("OnDragStarted", &Self::OnDragStarted);
  type.Field("OnDragMoved", &Self::OnDragMoved);
  type.Field("OnDragEnded", &Self::OnDragEnded);
}

}  // namespace Engine
