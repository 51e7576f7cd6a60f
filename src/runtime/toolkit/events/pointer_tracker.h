#pragma once

#include <vector>

#include "runtime/toolkit/events/handlers.h"

namespace Runtime {

class EventSystem;

// Follows one finger or mouse button from object to object and from press to release, and sends the events that
// result. The event system owns it.
class PointerTracker {
 public:
  PointerTracker(EventSystem& system, int pointerId);

  PointerEventData& Data() const { return *m_Event; }
  int PointerId() const { return m_PointerId; }
  bool IsOverObject() const { return !m_Hovered.empty(); }

  void MoveTo(Vector2 position, Vector2 delta, const RaycastResult& hit);
  // Leaves the objects that it is no longer in and enters the new ones.
  void Hover(Handle<GameObject> object);
  void Press();
  void Drag();
  void Release();
  // Releases without a click, and leaves all objects.
  void Cancel();

 private:
  void CountClick(Handle<GameObject> target);
  void BeginDrag();
  void Send(Handle<GameObject> target, PointerEventKind kind);

  EventSystem& m_System;
  int m_PointerId;
  std::shared_ptr<PointerEventData> m_Event = PointerEventData::Create();
  std::vector<Handle<GameObject>> m_Hovered;  // the innermost first
  bool m_Pressed = false;
  Handle<GameObject> m_ClickTarget;
  Handle<GameObject> m_LastPressed;
  double m_LastPressTime = 0;
  Vector2 m_LastPressPosition;
};

}  // namespace Runtime
