#pragma once

#include <memory>

#include "client/services/touch/screen_touchable.h"
#include "client/services/touch/touch_delegate.h"
#include "client/services/touch/touch_effect.h"
#include "client/services/touch/touch_provider.h"
#include "client/services/touch/zoom_manager.h"

namespace Engine {

// Once a frame, decides for the tracked touches whether they land on the interface, on a touchable of the scene or on
// the bare screen, and calls the touchables, the screen gestures and the pinch zoom in a fixed order. Every step may be
// overridden.
class TouchProcessor {
 public:
  TouchProcessor(std::shared_ptr<TouchDataProvider> dataProvider, std::shared_ptr<ScreenTouchable> screenTouchable,
                 std::shared_ptr<ITouchDelegate> touchDelegate, std::shared_ptr<ZoomManager> zoomManager);
  virtual ~TouchProcessor() = default;

  virtual void ProcessTouch();

  void SetTouchEffect(Runtime::Handle<Runtime::Transform> root, Runtime::Handle<Runtime::GameObject> prefab);
  void SetDragEffect(Runtime::Handle<Runtime::Transform> root, Runtime::Handle<Runtime::GameObject> prefab);
  void PlayTouchEffect(Runtime::Vector2 position) { m_Effect.CreateEffectAtPosition(position); }

  // What the current touch picked when it began; none between touches.
  Runtime::Handle<ITouchable> Touching() const { return m_Touchable; }
  bool IsTouchingScreen() const { return m_TouchingScreen; }

  // A touch began over the interface, at that point; or outside it.
  Runtime::Event<Runtime::Vector2> TouchedUI;
  Runtime::Event<> TouchedOutUI;
  // Silences TouchedUI.
  bool DisableTouchUI = false;
  bool MultiTouchEnabled = true;

 protected:
  virtual void HandleSingleTouch();
  virtual void HandleMultiTouch();
  // Changes nothing here.
  virtual void DetermineSecondTouchIndex(TouchPoint point1, TouchPoint point2);
  virtual void HandleMultiTouchLogic(TouchPoint point1, TouchPoint point2);
  virtual void HandleTouchBegan(TouchPoint touchPoint);
  virtual void HandleTouchMoved(TouchPoint touchPoint);
  virtual void HandleTouchEnded(TouchPoint touchPoint);
  virtual void HandleTouchCanceled();
  virtual void HandleSecondTouchBegan(TouchPoint point1, TouchPoint point2);
  virtual void HandleSecondTouchEnded(TouchPoint point1, TouchPoint point2);
  virtual void HandleSecondTouchMoved(TouchPoint point1, TouchPoint point2);
  // The first ancestor that accepts the begin; the picked touchable keeps the rest of the touch.
  virtual bool OnTouchBeganOnParents(Runtime::Handle<ITouchable> touchable, TouchPoint touchPoint);

  Runtime::Handle<IMultiTouchable> MultiTouchable() const { return m_Touchable.As<IMultiTouchable>(); }

  Runtime::Handle<ITouchable> m_Touchable;
  std::shared_ptr<ScreenTouchable> m_ScreenTouchable;
  std::shared_ptr<ITouchDelegate> m_Delegate;
  std::shared_ptr<TouchDataProvider> m_DataProvider;
  std::shared_ptr<ZoomManager> m_ZoomManager;
  bool m_TouchingScreen = false;
  TouchEffect m_Effect;
};

}  // namespace Engine
