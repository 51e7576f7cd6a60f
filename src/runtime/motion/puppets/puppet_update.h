#pragma once

#include "runtime/scene/behaviour.h"

namespace Runtime {

// The on and off switch of the puppet beside it: while it is disabled, the puppet's parts stand still.
class PuppetUpdate final : public Behaviour {
 private:
  REFLECTED(PuppetUpdate);
};

// Draws a puppet's parts in order from a sorting order of its own, for the camera that it faces.
class PuppetRender final : public Behaviour {
 public:
  Handle<class Camera> CameraToFace() const { return m_CameraToFace; }
  void SetCameraToFace(Handle<class Camera> camera) { m_CameraToFace = camera; }
  int SortingOrder() const { return m_SortingOrder; }
  // Each part draws at this plus its own order.
  void SetSortingOrder(int order);

 private:
  REFLECTED(PuppetRender);

  void Start() override { SetSortingOrder(m_SortingOrder); }

  Handle<class Camera> m_CameraToFace;
  int m_SortingOrder = 0;
};

}  // namespace Runtime
