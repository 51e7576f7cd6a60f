#pragma once

#include <vector>

#include "runtime/scene/behaviour.h"
#include "runtime/toolkit/events/pointer_event_data.h"

namespace Runtime {

// Finds objects under a point of the screen. The event system asks all that are enabled.
class Raycaster : public Behaviour {
 public:
  static const std::vector<Handle<Raycaster>>& All();

  // Appends its hits, in any order.
  virtual void Raycast(Vector2 screenPoint, std::vector<RaycastResult>& hits) = 0;

 protected:
  Raycaster() = default;

  void OnEnable() override;
  void OnDisable() override;
};

// Makes the graphics of the canvas on its object touchable. A nested canvas needs one of its own.
class GraphicRaycaster final : public Raycaster {
 public:
  void Raycast(Vector2 screenPoint, std::vector<RaycastResult>& hits) override;
};

}  // namespace Runtime
