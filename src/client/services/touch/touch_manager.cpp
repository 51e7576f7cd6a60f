/*
 * Joins the parts of touch handling and is their single front. Initialize chains the input source,
 * the touch table, the processor and the zoom manager, and hooks the events of the last two so
 * that this manager raises them again as its own. Each module update runs the processor and then
 * the timers. Until Initialize has run, queries answer with neutral values and the settings passed
 * on to those parts are dropped, not remembered.
 */
#include "client/services/touch/touch_manager.h"

#include "client/foundation/scheduler.h"
#include "runtime/reflect/reflect.h"
#include "runtime/scene/transform.h"

namespace Engine {

using namespace Runtime;

namespace {

constexpr int kTrackedTouches = 2;

// Room for a handler that fires another event while it runs.
constexpr int kPooledArguments = 4;

bool Fire(const TouchEvent& handler, const Value& sender, TouchPoint point1, TouchPoint point2) {
  if (handler.Count() == 0) return false;
  auto& pool = TouchManager::Pool();
  // While the handlers run, these arguments are off the stack, so an event fired from inside a
  // handler gets a different object.
  auto arguments = pool.Acquire();
  arguments->TouchPoint = point1;
  arguments->TouchPoint2 = point2;
  handler.RaiseGuarded(sender, *arguments);
  // Read before the release: the move empties this pointer, and the next Acquire of the object
  // clears the flag.
  const bool routed = arguments->ShouldRoute;
  pool.Release(std::move(arguments));
  return routed;
}

}  // namespace

TouchPool<TouchEventArgs>& TouchManager::Pool() {
  // Made on first use and never destroyed, so events fired late in the program's exit still find
  // it. The reset runs only on reused objects, as new ones start with the flag false. It leaves
  // the points alone because Fire overwrites both.
  static auto* const s_TouchPool =
      new TouchPool<TouchEventArgs>(kPooledArguments, [](TouchEventArgs& arguments) { arguments.ShouldRoute = false; });
  return *s_TouchPool;
}

bool TouchManager::TryFireEvent(const TouchEvent& handler, const Value& sender, TouchPoint point) {
  // A handler can tell a one-point event by its second point, whose FingerId is -1.
  return Fire(handler, sender, point, TouchPoint::NullValue());
}

bool TouchManager::TryFireEvent(const TouchEvent& handler, const Value& sender, TouchPoint point1, TouchPoint point2) {
  return Fire(handler, sender, point1, point2);
}

void TouchManager::Initialize() {
  m_TouchProvider = std::make_shared<DefaultTouchProvider>();
  // Each part is handed to those built after it, so the order matters: the table needs the source,
  // and the processor needs the table, the screen gestures and the zoom manager.
  m_TouchDataProvider = std::make_shared<TouchDataProvider>(m_TouchProvider, kTrackedTouches);
  ScreenTouchable = std::make_shared<Engine::ScreenTouchable>();
  m_ZoomManager = std::make_shared<ZoomManager>();
  m_TouchProcessor = std::make_shared<TouchProcessor>(m_TouchDataProvider, ScreenTouchable, Delegate(), m_ZoomManager);
  m_TouchProcessor->TouchedUI.Add({this, &TouchManager::RaiseTouchedUI});
  m_TouchProcessor->TouchedOutUI.Add({this, &TouchManager::RaiseTouchedOutUI});
  m_ZoomManager->OnZoomChanged.Add({this, &TouchManager::RaiseZoomChanged});
  m_ZoomManager->OnZoomStarted.Add({this, &TouchManager::RaiseZoomStarted});
  m_ZoomManager->OnZoomEnded.Add({this, &TouchManager::RaiseZoomEnded});
}

std::shared_ptr<ITouchDelegate> TouchManager::Delegate() {
  // Setting a null delegate therefore brings back the default on the next read.
  if (!m_Delegate) m_Delegate = std::make_shared<BaseTouchDelegate>();
  return m_Delegate;
}

Handle<ITouchable> TouchManager::Touching() const { return m_TouchProcessor ? m_TouchProcessor->Touching() : nullptr; }

bool TouchManager::IsTouchingScreen() const { return m_TouchProcessor && m_TouchProcessor->IsTouchingScreen(); }

TouchPoint TouchManager::Point1() const {
  return m_TouchDataProvider ? m_TouchDataProvider->Point1() : TouchPoint::NullValue();
}

TouchPoint TouchManager::Point2() const {
  return m_TouchDataProvider ? m_TouchDataProvider->Point2() : TouchPoint::NullValue();
}

// Without a zoom manager the factor is 1, which leaves a size as it is.
float TouchManager::CurrentZoom() const { return m_ZoomManager ? m_ZoomManager->CurrentZoom() : 1; }

bool TouchManager::IsZooming() const { return m_ZoomManager && m_ZoomManager->IsZooming(); }

void TouchManager::SetZoomLimits(float minZoom, float maxZoom) {
  if (!m_ZoomManager) return;
  m_ZoomManager->MinZoom = minZoom;
  m_ZoomManager->MaxZoom = maxZoom;
}

void TouchManager::SetZoomSensitivity(float sensitivity) {
  if (m_ZoomManager) m_ZoomManager->ZoomSensitivity = sensitivity;
}

void TouchManager::ResetZoom() {
  if (m_ZoomManager) m_ZoomManager->ResetZoom();
}

void TouchManager::SetZoom(float zoom) {
  if (m_ZoomManager) m_ZoomManager->SetZoom(zoom);
}

void TouchManager::SetTouchEffect(Handle<Transform> root, Handle<GameObject> prefab) {
  if (m_TouchProcessor) m_TouchProcessor->SetTouchEffect(root, prefab);
}

void TouchManager::SetDragEffect(Handle<Transform> root, Handle<GameObject> prefab) {
  if (m_TouchProcessor) m_TouchProcessor->SetDragEffect(root, prefab);
}

void TouchManager::PlayTouchEffect(Vector3 position) {
  // Only x and y count; the effect sets its own depth.
  if (m_TouchProcessor) m_TouchProcessor->PlayTouchEffect({position.x, position.y});
}

void TouchManager::SetMultiTouchEnabled(bool enabled) {
  // The processor holds this flag, so one built later by SetTouchProvider starts with multi-touch
  // on.
  if (m_TouchProcessor) m_TouchProcessor->MultiTouchEnabled = enabled;
}

void TouchManager::SetTouchProvider(std::shared_ptr<ITouchProvider> provider) {
  // A null source is ignored, and the present one stays in use.
  if (!provider) return;
  m_TouchProvider = std::move(provider);
  m_TouchDataProvider = std::make_shared<TouchDataProvider>(m_TouchProvider, kTrackedTouches);
  // The processor that this replaces is dropped as it is. It still calls back into this manager until it goes.
  m_TouchProcessor = std::make_shared<TouchProcessor>(m_TouchDataProvider, ScreenTouchable, Delegate(), m_ZoomManager);
  // Only the processor is new, so only its events are hooked again. The zoom manager is carried
  // over with its zoom, its limits and its hooks; adding those a second time would raise each zoom
  // event twice.
  m_TouchProcessor->TouchedUI.Add({this, &TouchManager::RaiseTouchedUI});
  m_TouchProcessor->TouchedOutUI.Add({this, &TouchManager::RaiseTouchedOutUI});
}

void TouchManager::OnModuleUpdate(float seconds, float) {
  try {
    // Touches come before the timers, so a timer that fires in this frame finds the frame's
    // touches already handled.
    if (m_TouchProcessor) m_TouchProcessor->ProcessTouch();
  } catch (const std::exception&) {
    // The gesture timers run on, whatever failed.
    Scheduler::TickAll(seconds);
    // Thrown on to the caller once the timers have run. This path leaves here, so the call below
    // does not advance them twice in one frame.
    throw;
  }
  Scheduler::TickAll(seconds);
}

void TouchManager::OnShutdown() {
  // The processor and the zoom manager are shared and may outlive this manager, so the callbacks
  // bound to it are taken off. Either may be null if Initialize never ran.
  if (m_TouchProcessor) {
    m_TouchProcessor->TouchedUI.Remove({this, &TouchManager::RaiseTouchedUI});
    m_TouchProcessor->TouchedOutUI.Remove({this, &TouchManager::RaiseTouchedOutUI});
  }
  if (m_ZoomManager) {
    m_ZoomManager->OnZoomChanged.Remove({this, &TouchManager::RaiseZoomChanged});
    m_ZoomManager->OnZoomStarted.Remove({this, &TouchManager::RaiseZoomStarted});
    m_ZoomManager->OnZoomEnded.Remove({this, &TouchManager::RaiseZoomEnded});
  }
}

REFLECT(TouchManager, type) {
  using Self = TouchManager;
  // Both overloads go by one name, and the parameter list picks which function is meant, since the
  // bare address would be ambiguous.
  type.Static("TryFireEvent", Overloaded<const TouchEvent&, const Value&, TouchPoint>(&Self::TryFireEvent));
  type.Static("TryFireEvent", Overloaded<const TouchEvent&, const Value&, TouchPoint, TouchPoint>(&Self::TryFireEvent));
  type.Method("Initialize", &Self::Initialize);
  type.Property("Delegate", &Self::Delegate, &Self::SetDelegate);
  // With no setter given, this can only be read, as can the state properties that follow.
  type.Property("ScreenTouchable", &Self::GetScreenTouchable);
  // Handed out as a Behaviour instead of the ITouchable interface that C++ callers get.
  type.Property("Touching", [](const Self& self) { return self.Touching().As<Behaviour>(); });
  type.Property("IsTouchingScreen", &Self::IsTouchingScreen);
  type.Property("Point1", &Self::Point1);
  type.Property("Point2", &Self::Point2);
  type.Property("CurrentZoom", &Self::CurrentZoom);
  type.Property("IsZooming", &Self::IsZooming);
  type.Method("SetZoomLimits", &Self::SetZoomLimits);
  type.Method("SetZoomSensitivity", &Self::SetZoomSensitivity);
  type.Method("ResetZoom", &Self::ResetZoom);
  type.Method("SetZoom", &Self::SetZoom);
  type.Method("SetTouchEffect", &Self::SetTouchEffect);
  type.Method("SetDragEffect", &Self::SetDragEffect);
  type.Method("PlayTouchEffect", &Self::PlayTouchEffect);
  type.Method("SetMultiTouchEnabled", &Self::SetMultiTouchEnabled);
  type.Method("SetTouchProvider", &Self::SetTouchProvider);
  type.Field("TouchedUI", &Self::TouchedUI);
  type.Field("TouchedOutUI", &Self::TouchedOutUI);
  type.Field("DisableTouchUI", &Self::DisableTouchUI);
  type.Field("OnZoomChanged", &Self::OnZoomChanged);
  type.Field("OnZoomStarted", &Self::OnZoomStarted);
  type.Field("OnZoomEnded", &Self::OnZoomEnded);
}

}  // namespace Engine
