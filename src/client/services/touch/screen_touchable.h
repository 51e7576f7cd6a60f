/*
 * Declares the gestures for touches on the bare screen, all behind the IMultiTouchable interface
 * so that ScreenTouchable can swap one for another. Calls with one TouchPoint concern a lone
 * finger, those with two concern a pair, and the OnSecondTouch calls tell what the second finger
 * of a pair does. The bool results say whether the touch was taken. Each gesture exposes its
 * TouchEvent members for listeners, and the thresholds that separate the one-finger gestures are
 * constants of DragTappable.
 */
#pragma once

#include <memory>

#include "client/services/touch/touchable.h"

namespace Engine {

// Turns one finger on the bare screen into taps, drags, long presses and flicks. Distances are taken in x and y.
class DragTappable final : public IMultiTouchable, public std::enable_shared_from_this<DragTappable> {
 public:
  // The farthest a touch may get from its start and still be a tap; exactly 16 still counts, and
  // anything beyond is a drag.
  static constexpr float MaxRangeForTap = 16;
  // A flick has to end farther than this from its start, within MaxDeltaTimeForJump seconds of the
  // touch's beginning.
  static constexpr float MinRangeForJump = 320;
  static constexpr float MaxDeltaTimeForJump = 0.5f;
  // Counted on top of LongPressStartFrom, so a long press ends 0.8 s into the touch at the
  // earliest.
  static constexpr float LongPressMinDuration = 0.5f;
  // Equal to MaxRangeForTap, so a touch too far out for a long press is already a drag. If it were
  // smaller, a touch between the two would start neither.
  static constexpr float LongPressMaxRange = 16;
  static constexpr float LongPressStartFrom = 0.3f;

  ~DragTappable() override;

  bool OnTouchBegan(TouchPoint touchPoint) override;
  bool OnTouchMoved(TouchPoint touchPoint) override;
  bool OnTouchEnded(TouchPoint touchPoint) override;
  void OnLostFocused(TouchPoint) override {}
  int GetPriority() override { return 0; }

  // With two points, the first finger goes on as if it were alone.
  bool OnTouchBegan(TouchPoint touchPoint1, TouchPoint) override { return OnTouchBegan(touchPoint1); }
  bool OnTouchMoved(TouchPoint touchPoint1, TouchPoint) override { return OnTouchMoved(touchPoint1); }
  bool OnTouchEnded(TouchPoint touchPoint1, TouchPoint touchPoint2) override;
  // The second finger is accepted and ignored, so it neither disturbs nor ends what the first is
  // doing.
  bool OnSecondTouchBegan(TouchPoint, TouchPoint) override { return true; }
  bool OnSecondTouchMoved(TouchPoint, TouchPoint) override { return true; }
  bool OnSecondTouchEnded(TouchPoint, TouchPoint) override { return true; }

  TouchEvent DraggingBegan;
  TouchEvent Dragging;
  TouchEvent DraggingEnded;
  TouchEvent LongPressingBegan;
  TouchEvent LongPressing;
  TouchEvent LongPressingEnded;
  TouchEvent Tapped;
  TouchEvent Flicked;

 private:
  void Fire(const TouchEvent& event, TouchPoint touchPoint);
  float DistanceFromStart(TouchPoint touchPoint) const;
  float SinceStart() const;
  void StartLongPress(TouchPoint touchPoint);
  void EndLongPressByTimer(TouchPoint touchPoint);
  void CancelLongPressTimer();

  // Where and when the current touch began. Both are overwritten by OnTouchBegan and not cleared
  // at the end.
  Runtime::Vector2 m_StartPos;
  float m_StartTime = 0;
  bool m_LongPressing = false;
  bool m_Dragging = false;
  // The farthest distance from the start so far. It never shrinks during a touch and is not
  // updated during a long press.
  float m_MaxDist = 0;
  // Set when a long press starts, and emptied when the timer fires or is canceled.
  std::shared_ptr<Timer> m_LongPressTimer;
  // True from the timed end of a long press until the touch ends or a new one begins.
  bool m_LongPressEndedFired = false;
};

// Takes whatever it is given, and does nothing with it.
class MultiTouchDummy : public IMultiTouchable {
 public:
  bool OnTouchBegan(TouchPoint) override { return true; }
  bool OnTouchMoved(TouchPoint) override { return true; }
  bool OnTouchEnded(TouchPoint) override { return true; }
  void OnLostFocused(TouchPoint) override {}
  int GetPriority() override { return 0; }
  bool OnTouchBegan(TouchPoint, TouchPoint) override { return true; }
  bool OnTouchMoved(TouchPoint, TouchPoint) override { return true; }
  bool OnTouchEnded(TouchPoint, TouchPoint) override { return true; }
  bool OnSecondTouchBegan(TouchPoint, TouchPoint) override { return true; }
  bool OnSecondTouchMoved(TouchPoint, TouchPoint) override { return true; }
  bool OnSecondTouchEnded(TouchPoint, TouchPoint) override { return true; }
};

// Two fingers as a pinch; it takes everything as the dummy does. Nothing routes two fingers here: the zoom manager
// handles them.
class PinchTouchable final : public MultiTouchDummy, public std::enable_shared_from_this<PinchTouchable> {
 public:
  using MultiTouchDummy::OnTouchBegan;
  using MultiTouchDummy::OnTouchEnded;

  // These overrides would hide the one-point versions of the same name, which the using
  // declarations above keep visible for callers and for the script description.
  bool OnTouchBegan(TouchPoint touchPoint1, TouchPoint touchPoint2) override;
  bool OnTouchEnded(TouchPoint touchPoint1, TouchPoint touchPoint2) override;
  bool OnSecondTouchBegan(TouchPoint touchPoint1, TouchPoint touchPoint2) override;
  bool OnSecondTouchMoved(TouchPoint touchPoint1, TouchPoint touchPoint2) override;
  bool OnSecondTouchEnded(TouchPoint touchPoint1, TouchPoint touchPoint2) override;

  TouchEvent PinchBegan;
  TouchEvent Pinching;
  TouchEvent PinchEnded;

 private:
  // Returns true whatever the listeners do, so that the overrides can return it directly.
  bool Fire(const TouchEvent& event, TouchPoint touchPoint1, TouchPoint touchPoint2);
};

// What the touches that stay with no touchable reach: the touch manager's one set of screen gestures.
class ScreenTouchable final : public IMultiTouchable, public std::enable_shared_from_this<ScreenTouchable> {
 public:
  const std::shared_ptr<DragTappable>& DraggingAndTap() const { return m_DraggingAndTap; }
  const std::shared_ptr<PinchTouchable>& Pinch() const { return m_Pinch; }

  bool OnTouchBegan(TouchPoint touchPoint) override;
  bool OnTouchMoved(TouchPoint touchPoint) override;
  bool OnTouchEnded(TouchPoint touchPoint) override;
  void OnLostFocused(TouchPoint) override {}
  int GetPriority() override { return 0; }

  bool OnTouchBegan(TouchPoint touchPoint1, TouchPoint touchPoint2) override;
  bool OnTouchMoved(TouchPoint touchPoint1, TouchPoint touchPoint2) override;
  bool OnTouchEnded(TouchPoint touchPoint1, TouchPoint touchPoint2) override;
  bool OnSecondTouchBegan(TouchPoint touchPoint1, TouchPoint touchPoint2) override;
  bool OnSecondTouchMoved(TouchPoint touchPoint1, TouchPoint touchPoint2) override;
  bool OnSecondTouchEnded(TouchPoint touchPoint1, TouchPoint touchPoint2) override;

 private:
  // The three gestures live as long as this object, and each keeps its own state while another is
  // in charge.
  std::shared_ptr<DragTappable> m_DraggingAndTap = std::make_shared<DragTappable>();
  std::shared_ptr<PinchTouchable> m_Pinch = std::make_shared<PinchTouchable>();
  std::shared_ptr<MultiTouchDummy> m_Dummy = std::make_shared<MultiTouchDummy>();
  // The gesture in charge: null until the first touch begins, and from then on one of the three
  // above.
  std::shared_ptr<IMultiTouchable> m_Touchable;
};

}  // namespace Engine
