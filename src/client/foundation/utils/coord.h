#pragma once

#include "runtime/render/camera.h"
#include "runtime/scene/transform.h"

// Between the screen and the world. The z of a screen point is its distance in front of the camera.
namespace Engine::Utils::Coord {

inline Runtime::Vector2 WorldToScreen(const Runtime::Camera& camera, Runtime::Vector3 point) {
  return camera.WorldToScreenPoint(point).Xy();
}
inline Runtime::Vector3 ScreenToWorld(const Runtime::Camera& camera, Runtime::Vector3 point) {
  return camera.ScreenToWorldPoint(point);
}
inline Runtime::Vector2 ScreenToWorldV2(const Runtime::Camera& camera, Runtime::Vector3 point) {
  return ScreenToWorld(camera, point).Xy();
}

}  // namespace Engine::Utils::Coord
