#pragma once

#include "client/services/touch/touch_point.h"
#include "runtime/reflect/saved_event.h"
#include "runtime/scene/behaviour.h"

namespace Engine {

class Timer;

// What receives the touches of the touch module. A true answer consumes the touch; false passes it on: a begin to the
// ancestors of the picked touchable, a move or an end to the screen gestures.
class ITouchable {
 public:
  virtual ~ITouchable() = default;

  virtual bool OnTouchBegan(TouchPoint touchPoint) = 0;
  virtual bool OnTouchMoved(TouchPoint touchPoint) = 0;
  virtual bool OnTouchEnded(TouchPoint touchPoint) = 0;
  virtual void OnLostFocused(TouchPoint touchPoint) = 0;
  virtual int GetPriority() = 0;
};

// One that also hears a second finger.
class IMultiTouchable : public ITouchable {
 public:
  using ITouchable::OnTouchBegan;
  using ITouchable::OnTouchEnded;
  using ITouchable::OnTouchMoved;

  virtual bool OnTouchBegan(TouchPoint touchPoint1, TouchPoint touchPoint2) = 0;
  virtual bool OnTouchMoved(TouchPoint touchPoint1, TouchPoint touchPoint2) = 0;
  virtual bool OnTouchEnded(TouchPoint touchPoint1, TouchPoint touchPoint2) = 0;
  virtual bool OnSecondTouchBegan(TouchPoint touchPoint1, TouchPoint touchPoint2) = 0;
  virtual bool OnSecondTouchMoved(TouchPoint touchPoint1, TouchPoint touchPoint2) = 0;
  virtual bool OnSecondTouchEnded(TouchPoint touchPoint1, TouchPoint touchPoint2) = 0;
};

// A scene object with a 2-D collider that hears the touches which begin on it: their start, moves and end, and a click
// for one that ends within 16 pixels of where it began, however long it took.
class Touchable : public Runtime::Behaviour, public ITouchable {
 public:
  using TouchableEvent = Runtime::SavedEvent<>;
  static constexpr float kClickRangeSQ = 256;

  TouchableEvent& OnClickEvent() { return m_OnClick; }

  bool OnTouchBegan(TouchPoint touchPoint) override;
  bool OnTouchMoved(TouchPoint touchPoint) override;
  bool OnTouchEnded(TouchPoint touchPoint) override;
  void OnLostFocused(TouchPoint touchPoint) override;
  int GetPriority() override { return Priority; }
  // Clears the callbacks; the events keep their handlers.
  virtual void Reset();

  // Each fires its event and answers its ShouldRoute.
  bool TriggerClick(TouchPoint touchPoint);
  bool TriggerEnded(TouchPoint touchPoint);

  TouchEvent Clicked;
  TouchEvent TouchStarted;
  TouchEvent TouchEnded;
  TouchEvent TouchMoved;
  // What the template wires to a click.
  TouchableEvent m_OnClick;
  int Priority = 0;

  TouchCallback OnClicked;
  TouchCallback OnTouchStarted;
  TouchCallback OnTouchMoving;
  TouchCallback OnTouchEnding;

 protected:
  void Awake() override;
  void OnDestroy() override;

  bool Fire(const TouchEvent& event, TouchPoint touchPoint);
  // Since the begin, in game time.
  float HeldFor() const;

  Runtime::Vector3 m_StartPosition;
  float m_StartTime = 0;

 private:
  REFLECTED(Touchable);

  void HandleClicked(const Runtime::Value& sender, TouchEventArgs& arguments);
};

// A touchable that also tells a drag, once the touch leaves its range, from a long press, which starts after a hold and
// completes on a timer, with its progress in between. Scripts add it with Utils.AddLongPressDraggable.
class LongPressDraggable final : public Touchable {
 public:
  bool OnTouchBegan(TouchPoint touchPoint) override;
  bool OnTouchMoved(TouchPoint touchPoint) override;
  bool OnTouchEnded(TouchPoint touchPoint) override;
  void OnLostFocused(TouchPoint touchPoint) override;
  void Reset() override;

  bool IsDragging() const { return m_IsDragging; }
  bool IsLongPressing() const { return m_IsLongPressing; }
  bool TouchEnabled() const { return m_TouchEnabled; }
  void SetTouchEnabled(bool enabled) { m_TouchEnabled = enabled; }

  TouchEvent DragStarted;
  TouchEvent DragMoved;
  TouchEvent DragEnded;
  TouchEvent LongPressStarted;
  TouchEvent LongPressEnded;

  float LongPressMinDuration = 1;
  float LongPressStartFrom = 0.3f;
  // For reference only: the tests use the squared range, and setting one leaves the other be.
  float LongPressMaxRange = 16;
  float LongPressMaxRangeSQ = 256;

  TouchCallback OnLongPressStarted;
  Runtime::Callback<void(float)> OnLongPressProgress;
  TouchCallback OnLongPressEnded;
  TouchCallback OnDragStarted;
  TouchCallback OnDragMoved;
  TouchCallback OnDragEnded;

 private:
  REFLECTED(LongPressDraggable);

  void Awake() override;
  void OnDestroy() override;
  void Update() override;

  void StartLongPress(TouchPoint touchPoint);
  void CompleteLongPress(TouchPoint touchPoint);
  void CancelLongPressTimer();
  void ClearCallbacks();

  bool m_IsDragging = false;
  bool m_IsLongPressing = false;
  bool m_LongPressStarted = false;
  bool m_LongPressFired = false;
  std::shared_ptr<Timer> m_LongPressTimer;
  bool m_TouchEnabled = true;
};

}  // namespace Engine
