/*
 * Keeps one zoom factor and changes it by pinch, wheel or direct setting. Each of these clamps its
 * new value and hands it to Apply, which decides whether the change is large enough, stores it and
 * tells the listeners; only ResetZoom goes round it. A pinch runs from InitializeZoom through
 * UpdateZoom to EndZoom, and updates outside that span are ignored.
 */
#include "client/services/touch/zoom_manager.h"

#include <cmath>

#include "runtime/reflect/reflect.h"
#include "runtime/scene/time.h"

namespace Engine {

using namespace Runtime;

namespace {

float DistanceBetween(TouchPoint point1, TouchPoint point2) {
  return Vector2::Distance(point1.Position2D(), point2.Position2D());
}

}  // namespace

float ZoomManager::Clamped(float zoom) const {
  if (zoom < MinZoom) return MinZoom;
  if (zoom > MaxZoom) return MaxZoom;
  return zoom;
}

bool ZoomManager::Apply(float zoom, float rate) {
  // The negated form also refuses NaN, for which every such comparison is false; a plain <= test
  // would let it through into the stored zoom.
  if (!(std::abs(zoom - m_CurrentZoom) > kLeastChange)) return false;
  // Stored before the event, so a listener that reads CurrentZoom sees the new value.
  m_CurrentZoom = zoom;
  OnZoomChanged.RaiseGuarded(zoom, rate);
  return true;
}

void ZoomManager::InitializeZoom(TouchPoint point1, TouchPoint point2) {
  // The second finger of that pinch was lifted unseen, over the interface.
  if (m_IsInitialized) EndZoom();
  m_IsInitialized = true;
  m_LastTouchDistance = DistanceBetween(point1, point2);
  m_IsZooming = true;
  OnZoomStarted.RaiseGuarded(m_CurrentZoom);
}

void ZoomManager::UpdateZoom(TouchPoint point1, TouchPoint point2) {
  if (!m_IsInitialized) return;
  if (point1.IsOver() || point2.IsOver()) return EndZoom();
  if (point1.Phase != TouchPhase::Moved && point2.Phase != TouchPhase::Moved) return;
  const float distance = DistanceBetween(point1, point2);
  // Fingers this close would turn a tiny movement into a large ratio. The last distance is kept
  // for when they part again.
  if (distance < MIN_TOUCH_DISTANCE) return;
  // Fingers that began on one point give no ratio to go by yet.
  if (m_LastTouchDistance <= 0) {
    m_LastTouchDistance = distance;
    return;
  }
  // With sensitivity 1, going from 100 to 110 apart gives a step of 1.1: zoom 2 becomes 2.2 and
  // 110 is the next base. At the upper limit a wider spread changes nothing, so the base stays 100
  // and the zoom shrinks only once the fingers are closer than that.
  const float step = distance / m_LastTouchDistance * ZoomSensitivity;
  // Below the least change nothing is recorded, so that small moves add up.
  if (Apply(Clamped(m_CurrentZoom * step), step)) m_LastTouchDistance = distance;
}

void ZoomManager::EndZoom() {
  // A second call finds the flag down, so OnZoomEnded is raised once for a pinch.
  if (!m_IsZooming) return;
  m_IsZooming = false;
  m_IsInitialized = false;
  OnZoomEnded.RaiseGuarded(m_CurrentZoom);
}

void ZoomManager::HandleMouseWheelZoom(float wheelDelta) {
  if (std::abs(wheelDelta) < kLeastWheelDelta) return;
  const float now = static_cast<float>(Time::Now());
  // Turns of the wheel too soon after an applied change are saved up, and the next one past the
  // cooldown spends them all.
  if (now - m_LastWheelZoomTime < WHEEL_ZOOM_COOLDOWN) {
    m_WheelDeltaAccumulator += wheelDelta;
    return;
  }
  float step = wheelDelta;
  if (std::abs(m_WheelDeltaAccumulator) > kLeastWheelDelta) step += std::exchange(m_WheelDeltaAccumulator, 0.0f);
  // The exponential makes equal turns forth and back cancel out while no limit is hit. At the
  // default sensitivity a step of 2 gives exp(0.02), about 1.02.
  const float factor = std::exp(MouseWheelSensitivity * std::clamp(step, -MAX_WHEEL_DELTA, MAX_WHEEL_DELTA) * 0.1f);
  if (Apply(Clamped(m_CurrentZoom * factor), factor)) m_LastWheelZoomTime = now;
  m_WheelDeltaAccumulator *= WHEEL_DELTA_DECAY;
}

void ZoomManager::HandleMouseWheelZoomSmooth(float wheelDelta) {
  if (std::abs(wheelDelta) < kLeastWheelDelta) return;
  // Linear and without cooldown: at the default sensitivity a delta of 4 gives 1 + 4 * 0.1 * 0.5 =
  // 1.2. The outer clamp keeps the factor positive when the sensitivity is raised.
  const float factor = std::clamp(
      1 + std::clamp(wheelDelta, -MAX_WHEEL_DELTA, MAX_WHEEL_DELTA) * MouseWheelSensitivity * 0.5f, 0.5f, 2.0f);
  Apply(Clamped(m_CurrentZoom * factor), factor);
}

void ZoomManager::ResetZoom() {
  // A pinch under way is dropped too, so its further updates do nothing until InitializeZoom is
  // called again.
  m_IsZooming = m_IsInitialized = false;
  m_WheelDeltaAccumulator = m_LastWheelZoomTime = 0;
  m_CurrentZoom = 1;
}

void ZoomManager::SetZoom(float zoom) {
  const float previous = m_CurrentZoom;
  const float clamped = Clamped(zoom);
  // The rate comes from the clamped value: asking for 20 at zoom 4 with a limit of 10 sends 10 and
  // 2.5.
  Apply(clamped, clamped / previous);
}

REFLECT(ZoomManager, type) {
  using Self = ZoomManager;
  type.Field("OnZoomChanged", &Self::OnZoomChanged);
  type.Field("OnZoomStarted", &Self::OnZoomStarted);
  type.Field("OnZoomEnded", &Self::OnZoomEnded);
  type.Property("CurrentZoom", &Self::CurrentZoom);
  type.Property("IsZooming", &Self::IsZooming);
  type.Field("MinZoom", &Self::MinZoom);
  type.Field("MaxZoom", &Self::MaxZoom);
  type.Field("ZoomSensitivity", &Self::ZoomSensitivity);
  type.Field("MouseWheelSensitivity", &Self::MouseWheelSensitivity);
  type.Method("InitializeZoom", &Self::InitializeZoom);
  type.Method("UpdateZoom", &Self::UpdateZoom);
  type.Method("EndZoom", &Self::EndZoom);
  type.Method("HandleMouseWheelZoom", &Self::HandleMouseWheelZoom);
  type.Method("HandleMouseWheelZoomSmooth", &Self::HandleMouseWheelZoomSmooth);
  type.Method("ResetZoom", &Self::ResetZoom);
  type.Method("SetZoom", &Self::SetZoom);
}

}  // namespace Engine
