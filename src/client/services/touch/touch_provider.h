#pragma once

#include <memory>
#include <vector>

#include "client/services/touch/touch_point.h"

namespace Engine {

// Where raw touches come from, by their index in this frame.
class ITouchProvider {
 public:
  virtual ~ITouchProvider() = default;

  virtual int GetTouchCount() = 0;
  virtual Runtime::TouchPhase GetTouchPhase(int index) = 0;
  virtual Runtime::Vector2 GetTouchPosition(int index) = 0;
  virtual int GetTouchFingerId(int index) = 0;
  virtual bool IsMobilePlatform() const = 0;
  virtual float GetMouseWheelDelta() = 0;
};

// The fingers of the input. Away from a phone the position is the pointer's, whatever the index. It keeps no state.
class DefaultTouchProvider final : public ITouchProvider {
 public:
  int GetTouchCount() override;
  Runtime::TouchPhase GetTouchPhase(int index) override;
  Runtime::Vector2 GetTouchPosition(int index) override;
  int GetTouchFingerId(int index) override;
  bool IsMobilePlatform() const override;
  float GetMouseWheelDelta() override { return 0; }
};

// The first few touches, refreshed in place once a frame. A slot beyond this frame's touches reads as ended, finger
// -1, where it last was.
class TouchDataProvider final {
 public:
  TouchDataProvider(std::shared_ptr<ITouchProvider> provider, int maxTouchPoints);

  void UpdateTouchData();
  // The provider's count, which may exceed the slots.
  int TouchCount() const { return m_Provider ? m_Provider->GetTouchCount() : 0; }
  // NullValue for an index outside the slots.
  TouchPoint GetTouchPoint(int index) const;
  TouchPoint Point1() const { return GetTouchPoint(0); }
  TouchPoint Point2() const { return GetTouchPoint(1); }
  void CleanupEndedTouches();

 private:
  std::shared_ptr<ITouchProvider> m_Provider;
  std::vector<TouchPoint> m_TouchPoints;
  int m_MaxTouchPoints;
};

}  // namespace Engine
