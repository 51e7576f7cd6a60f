#pragma once

#include <memory>

#include "client/services/touch/touch_processor.h"
#include "framework/base/module.h"
#include "runtime/core/object.h"

namespace Engine {

// The zoom operations of the touch module, by which the framework makes it.
class ITouchManager {
 public:
  virtual ~ITouchManager() = default;

  virtual float CurrentZoom() const = 0;
  virtual bool IsZooming() const = 0;
  virtual void SetZoomLimits(float minZoom, float maxZoom) = 0;
  virtual void SetZoomSensitivity(float sensitivity) = 0;
};

// The touch module of the framework's loop. Each frame its processor dispatches the touches, and then it advances the
// game's timer Scheduler, on which every gesture timer runs. The touch component makes it and sets it up; it goes with
// the scene.
class TouchManager final : public Runtime::Object, public Framework::Module, public ITouchManager {
 public:
  // Fires a touch event with pooled arguments, and answers the ShouldRoute flag that its handlers left. An error in a
  // handler goes to the console, and the others still run. Nothing is taken from the pool without handlers.
  static bool TryFireEvent(const TouchEvent& handler, const Runtime::Value& sender, TouchPoint point);
  static bool TryFireEvent(const TouchEvent& handler, const Runtime::Value& sender, TouchPoint point1,
                           TouchPoint point2);
  static TouchPool<TouchEventArgs>& Pool();

  // Builds the pipeline over the input's fingers.
  void Initialize();

  // Made on first read. One set later reaches only a processor that SetTouchProvider builds.
  std::shared_ptr<ITouchDelegate> Delegate();
  void SetDelegate(std::shared_ptr<ITouchDelegate> touchDelegate) { m_Delegate = std::move(touchDelegate); }
  const std::shared_ptr<ScreenTouchable>& GetScreenTouchable() const { return ScreenTouchable; }
  Runtime::Handle<ITouchable> Touching() const;
  bool IsTouchingScreen() const;
  TouchPoint Point1() const;
  TouchPoint Point2() const;

  float CurrentZoom() const override;
  bool IsZooming() const override;
  // A minimum above the maximum is taken as it is, and the zoom is not clamped again.
  void SetZoomLimits(float minZoom, float maxZoom) override;
  void SetZoomSensitivity(float sensitivity) override;
  void ResetZoom();
  void SetZoom(float zoom);

  void SetTouchEffect(Runtime::Handle<Runtime::Transform> root, Runtime::Handle<Runtime::GameObject> prefab);
  void SetDragEffect(Runtime::Handle<Runtime::Transform> root, Runtime::Handle<Runtime::GameObject> prefab);
  void PlayTouchEffect(Runtime::Vector3 position);
  void SetMultiTouchEnabled(bool enabled);
  // A new table and processor over that source; touch and drag effects stay off until they are set again.
  void SetTouchProvider(std::shared_ptr<ITouchProvider> provider);

  Runtime::Event<Runtime::Vector2> TouchedUI;
  Runtime::Event<> TouchedOutUI;
  // Silences this manager's TouchedUI; the processor has a flag of its own.
  bool DisableTouchUI = false;
  Runtime::Event<float, float> OnZoomChanged;
  Runtime::Event<float> OnZoomStarted;
  Runtime::Event<float> OnZoomEnded;

 protected:
  void OnModuleUpdate(float seconds, float realSeconds) override;
  void OnShutdown() override;

 private:
  REFLECTED(TouchManager);

  void BuildProcessor();
  void RaiseTouchedUI(Runtime::Vector2 position) {
    if (!DisableTouchUI) TouchedUI.RaiseGuarded(position);
  }
  void RaiseTouchedOutUI() { TouchedOutUI.RaiseGuarded(); }
  void RaiseZoomChanged(float zoom, float rate) { OnZoomChanged.RaiseGuarded(zoom, rate); }
  void RaiseZoomStarted(float zoom) { OnZoomStarted.RaiseGuarded(zoom); }
  void RaiseZoomEnded(float zoom) { OnZoomEnded.RaiseGuarded(zoom); }

  std::shared_ptr<ITouchProvider> m_TouchProvider;
  std::shared_ptr<TouchDataProvider> m_TouchDataProvider;
  std::shared_ptr<TouchProcessor> m_TouchProcessor;
  std::shared_ptr<ZoomManager> m_ZoomManager;
  std::shared_ptr<Engine::ScreenTouchable> ScreenTouchable;
  std::shared_ptr<ITouchDelegate> m_Delegate;
};

}  // namespace Engine
