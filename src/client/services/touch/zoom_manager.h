#pragma once

#include "client/services/touch/touch_point.h"

namespace Engine {

// Turns the distance between two fingers, or the wheel, into a zoom factor within limits, and tells of each change.
// It moves no camera: the home map listens and scales its own by the rate.
class ZoomManager final {
 public:
  static constexpr float WHEEL_ZOOM_COOLDOWN = 0.05f;
  static constexpr float MAX_WHEEL_DELTA = 10;
  static constexpr float WHEEL_DELTA_DECAY = 0.8f;
  static constexpr float MIN_TOUCH_DISTANCE = 10;

  float CurrentZoom() const { return m_CurrentZoom; }
  bool IsZooming() const { return m_IsZooming; }

  // A second finger that comes down while a pinch is recorded ends that one and starts afresh.
  void InitializeZoom(TouchPoint point1, TouchPoint point2);
  void UpdateZoom(TouchPoint point1, TouchPoint point2);
  void EndZoom();
  void HandleMouseWheelZoom(float wheelDelta);
  void HandleMouseWheelZoomSmooth(float wheelDelta);
  // To 1, whatever the limits, and silently.
  void ResetZoom();
  void SetZoom(float zoom);

  // (zoom, rate)
  Runtime::Event<float, float> OnZoomChanged;
  Runtime::Event<float> OnZoomStarted;
  Runtime::Event<float> OnZoomEnded;

  float MinZoom = 0.1f;
  float MaxZoom = 10;
  // Multiplies every step of a pinch.
  float ZoomSensitivity = 1;
  float MouseWheelSensitivity = 0.1f;

 private:
  static constexpr float kLeastChange = 0.001f;
  static constexpr float kLeastWheelDelta = 0.01f;

  float Clamped(float zoom) const;
  // Answers whether the change was big enough to apply.
  bool Apply(float zoom, float rate);

  float m_CurrentZoom = 1;
  bool m_IsZooming = false;
  float m_WheelDeltaAccumulator = 0;
  float m_LastWheelZoomTime = 0;
  float m_LastTouchDistance = 0;
  bool m_IsInitialized = false;
};

}  // namespace Engine
