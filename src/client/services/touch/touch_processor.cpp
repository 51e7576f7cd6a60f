/*
 * Turns the touch table into calls, once per ProcessTouch: the number of touches chooses the
 * one-finger or the two-finger path, and the phase chooses the step. HandleTouchBegan decides whom
 * a touch belongs to and stores that in m_Touchable and m_TouchingScreen. Later frames only read
 * these two, so a finger that slides onto the interface keeps its first target.
 */
#include "client/services/touch/touch_processor.h"

#include "framework/base/log.h"
#include "runtime/input/input.h"
#include "runtime/scene/game_object.h"
#include "runtime/scene/transform.h"

namespace Engine {

using namespace Runtime;

TouchProcessor::TouchProcessor(std::shared_ptr<TouchDataProvider> dataProvider,
                               std::shared_ptr<ScreenTouchable> screenTouchable,
                               std::shared_ptr<ITouchDelegate> touchDelegate, std::shared_ptr<ZoomManager> zoomManager)
    : m_ScreenTouchable(std::move(screenTouchable)),
      m_Delegate(std::move(touchDelegate)),
      m_DataProvider(std::move(dataProvider)),
      m_ZoomManager(std::move(zoomManager)) {}

void TouchProcessor::SetTouchEffect(Handle<Transform> root, Handle<GameObject> prefab) {
  m_Effect.InitializeTouchEffect(root, prefab);
}

void TouchProcessor::SetDragEffect(Handle<Transform> root, Handle<GameObject> prefab) {
  m_Effect.InitializeDragEffect(root, prefab);
}

void TouchProcessor::ProcessTouch() {
  // Ahead of the early returns, so effects also run out in frames without a touch.
  m_Effect.Tick();
  if (!m_DataProvider) return;
  m_DataProvider->UpdateTouchData();
  const int count = m_DataProvider->TouchCount();
  if (count == 0) return;
  // With multi-touch off, two fingers are handled as the first one alone. Three or more dispatch
  // nothing, but their ended touches are still cleaned up.
  if (count == 2 && MultiTouchEnabled) {
    HandleMultiTouch();
  } else if (count <= 2) {
    HandleSingleTouch();
  }
  // Last, because the handlers above must still see a touch in its Ended phase.
  m_DataProvider->CleanupEndedTouches();
}

void TouchProcessor::HandleSingleTouch() {
  const TouchPoint touch = m_DataProvider->Point1();
  switch (touch.Phase) {
    case TouchPhase::Began:
      return HandleTouchBegan(touch);
    case TouchPhase::Moved:
      return HandleTouchMoved(touch);
    case TouchPhase::Ended:
      return HandleTouchEnded(touch);
    case TouchPhase::Canceled:
      return HandleTouchCanceled();
    case TouchPhase::Stationary:
      return;
  }
}

void TouchProcessor::HandleTouchBegan(TouchPoint touchPoint) {
  // Before the interface test, so a tap on the interface shows the effect too.
  m_Effect.CreateEffectAtPosition(touchPoint.Position2D());
  if (m_Delegate && m_Delegate->IsPointerOverUI()) {
    // What an earlier touch left behind, when its end was never delivered, must not drag the world under the UI.
    m_Touchable = nullptr;
    // With both cleared, the moves and the end of this touch reach neither a touchable nor the
    // screen gestures.
    m_TouchingScreen = false;
    if (!DisableTouchUI) TouchedUI.RaiseGuarded(touchPoint.Position2D());
    return;
  }
  TouchedOutUI.RaiseGuarded();

  m_Touchable = TouchDetector::GetHitTouchable(touchPoint.Position, true);
  if (m_Touchable && !m_Touchable->OnTouchBegan(touchPoint)) OnTouchBeganOnParents(m_Touchable, touchPoint);
  // The screen gestures hear every begin outside the interface, even one that a touchable
  // accepted. Moves and ends reach them only when the touchable does not consume them.
  if (m_ScreenTouchable) m_ScreenTouchable->OnTouchBegan(touchPoint);
  m_TouchingScreen = true;
}

bool TouchProcessor::OnTouchBeganOnParents(Handle<ITouchable> touchable, TouchPoint touchPoint) {
  const auto behaviour = touchable.As<Behaviour>();
  if (!behaviour) return false;
  // Starts at the parent, because the touchable itself has already refused.
  for (auto place = behaviour->GetTransform()->Parent(); place; place = place->Parent()) {
    const auto ancestor = place->GetGameObject()->GetComponent<ITouchable>();
    if (ancestor && ancestor->OnTouchBegan(touchPoint)) return true;
  }
  return false;
}

void TouchProcessor::HandleTouchMoved(TouchPoint touchPoint) {
  const bool consumed = m_Touchable && m_Touchable->OnTouchMoved(touchPoint);
  if (!consumed && m_TouchingScreen && m_ScreenTouchable) m_ScreenTouchable->OnTouchMoved(touchPoint);
  // The drag effect follows the finger whoever consumed the move, also after a begin on the
  // interface.
  m_Effect.UpdateDragEffectPosition(touchPoint.Position2D());
}

void TouchProcessor::HandleTouchEnded(TouchPoint touchPoint) {
  // Emptied before the call, so Touching already answers none inside the handler, and an exception
  // there cannot leave the old target behind.
  const auto touchable = std::exchange(m_Touchable, nullptr);
  const bool consumed = touchable && touchable->OnTouchEnded(touchPoint);
  if (!consumed && m_TouchingScreen && m_ScreenTouchable) m_ScreenTouchable->OnTouchEnded(touchPoint);
  // Cleared only now, since the test above still needs it.
  m_TouchingScreen = false;
  m_Effect.HideDragEffect();
}

void TouchProcessor::HandleTouchCanceled() {
  m_TouchingScreen = false;
  m_Effect.HideDragEffect();
}

void TouchProcessor::HandleMultiTouch() {
  const TouchPoint point1 = m_DataProvider->Point1();
  const TouchPoint point2 = m_DataProvider->Point2();
  DetermineSecondTouchIndex(point1, point2);
  HandleMultiTouchLogic(point1, point2);
}

void TouchProcessor::DetermineSecondTouchIndex(TouchPoint, TouchPoint) {}

void TouchProcessor::HandleMultiTouchLogic(TouchPoint point1, TouchPoint point2) {
  if (m_Delegate && m_Delegate->IsPointerOverUI(point2.Position2D())) {
    // A second finger on the interface does not pinch; the first goes on as a single touch.
    HandleSingleTouch();
    Framework::Log::Info("Touching On UI Return");
    return;
  }
  if (point2.Phase == TouchPhase::Began) return HandleSecondTouchBegan(point1, point2);
  if (point2.Phase == TouchPhase::Ended) return HandleSecondTouchEnded(point1, point2);
  // A resting second finger comes here as well, so a move of the first finger alone still reaches
  // the zoom.
  HandleSecondTouchMoved(point1, point2);
}

void TouchProcessor::HandleSecondTouchBegan(TouchPoint point1, TouchPoint point2) {
  // The zoom goes first in all three steps, so a touchable that asks for it finds this frame's
  // state. When the picked touchable takes no second finger, or none was picked, only the zoom is
  // told.
  if (m_ZoomManager) m_ZoomManager->InitializeZoom(point1, point2);
  if (const auto multi = MultiTouchable()) multi->OnSecondTouchBegan(point1, point2);
}

void TouchProcessor::HandleSecondTouchMoved(TouchPoint point1, TouchPoint point2) {
  if (m_ZoomManager) m_ZoomManager->UpdateZoom(point1, point2);
  if (const auto multi = MultiTouchable()) multi->OnSecondTouchMoved(point1, point2);
}

void TouchProcessor::HandleSecondTouchEnded(TouchPoint point1, TouchPoint point2) {
  if (m_ZoomManager) m_ZoomManager->EndZoom();
  if (const auto multi = MultiTouchable()) multi->OnSecondTouchEnded(point1, point2);
}

}  // namespace Engine
