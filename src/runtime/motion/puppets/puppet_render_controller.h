#pragma once

#include "runtime/scene/behaviour.h"

namespace Runtime {

class Camera;

// How a model's parts are drawn: the camera they face and the sorting order they take.
class PuppetRenderController final : public Behaviour {
 public:
  Handle<Camera> CameraToFace() const { return m_CameraToFace; }
  void SetCameraToFace(Handle<Camera> camera) { m_CameraToFace = camera; }
  int SortingOrder() const { return m_SortingOrder; }
  void SetSortingOrder(int order) { m_SortingOrder = order; }

 private:
  REFLECTED(PuppetRenderController);

  Handle<Camera> m_CameraToFace;
  int m_SortingOrder = 0;
};

}  // namespace Runtime
