#pragma once

#include <memory>
#include <vector>

#include "runtime/toolkit/events/pointer_event_data.h"

namespace Engine {

class ITouchable;

// Whether a point of the screen lies on the interface, for the touch module.
class ITouchDelegate {
 public:
  virtual ~ITouchDelegate() = default;

  // At the pointer's position, which on a phone follows the first finger.
  virtual bool IsPointerOverUI() = 0;
  virtual bool IsPointerOverUI(Runtime::Vector2 position) = 0;
};

// Counts the graphics of the "UI" layer under the point, but not those tagged "IgnoreTouch", nor hits of anything but
// a graphic raycaster. It reuses one event record and one list of hits.
class BaseTouchDelegate final : public ITouchDelegate {
 public:
  static constexpr char TAG_IGNORE_TOUCH[] = "IgnoreTouch";

  bool IsPointerOverUI() override;
  bool IsPointerOverUI(Runtime::Vector2 position) override;

  static int CountOfPointerOverUI(float x, float y);
};

// Picks the touchable under a point of the screen, through the main camera: the highest priority, then the nearest.
class TouchDetector {
 public:
  static constexpr char AirWallLayer[] = "AirWall";
  static constexpr size_t kHitBufferSize = 32;

  static Runtime::Handle<ITouchable> GetHitTouchable(Runtime::Vector3 position, bool use2D);
};

}  // namespace Engine
