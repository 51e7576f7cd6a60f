#pragma once

#include <memory>

#include "runtime/core/handle.h"
#include "runtime/core/maths/vector.h"
#include "runtime/input/input_event.h"

namespace Runtime {

class Camera;
class GameObject;
class Raycaster;

// One object under a point of the screen.
struct RaycastResult {
  Handle<GameObject> object;
  Handle<Raycaster> raycaster;
  Handle<Camera> camera;  // false on the overlay
  Vector3 worldPosition;
  float distance = 0;
  int sortingLayer = 0;
  int sortingOrder = 0;
  uint64_t depth = 0;  // grows toward the front among what sorts alike
};

// The state of one finger or mouse button, as handlers are told it. Scripts may keep it, so it is always shared.
class PointerEventData : public std::enable_shared_from_this<PointerEventData> {
 public:
  static std::shared_ptr<PointerEventData> Create() { return std::shared_ptr<PointerEventData>(new PointerEventData); }

  // The cameras for RectUtility: of what was pressed, and of what is under the pointer now.
  Handle<Camera> PressEventCamera() const { return pressHit.camera; }
  Handle<Camera> EnterEventCamera() const { return currentHit.camera; }

  // A mark for handlers to tell each other that the event has been dealt with. It stops nothing.
  void Use() { used = true; }
  void Reset() { used = false; }

  int pointerId = -1;  // the finger's id; -1, -2 and -3 for the left, right and middle button
  MouseButton button = MouseButton::Left;
  Vector2 position;
  Vector2 delta;  // since the last frame
  Vector2 pressPosition;
  Vector2 scrollDelta;
  int clickCount = 0;  // of quick presses in a row on one object
  bool dragging = false;
  bool eligibleForClick = false;
  bool used = false;

  RaycastResult currentHit;
  RaycastResult pressHit;
  Handle<GameObject> pressTarget;
  Handle<GameObject> dragTarget;

 private:
  PointerEventData() = default;
};

}  // namespace Runtime
