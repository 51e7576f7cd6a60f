#pragma once

#include <memory>
#include <vector>

#include "runtime/scene/behaviour.h"
#include "runtime/toolkit/events/handlers.h"

namespace Runtime {

class PointerTracker;

// Turns fingers and the mouse into events for the objects under them, at the start of each frame, and keeps the
// selection. A scene needs one. Disabling it lets go of whatever is pressed or dragged.
class EventSystem final : public Behaviour {
 public:
  EventSystem();
  ~EventSystem() override;

  // The first of those that are enabled; the others rest.
  static Handle<EventSystem> Current();

  // Calls every enabled handler of that kind on an active object, and answers whether there was one. An error in a
  // handler goes to the console.
  static bool Execute(Handle<GameObject> target, PointerEventKind kind, PointerEventData& event);
  // The nearest object with such a handler, from `start` upward.
  static Handle<GameObject> FindHandler(Handle<GameObject> start, PointerEventKind kind);

  // Replaces `hits` by all that is under the event's position, topmost first.
  void RaycastAll(const PointerEventData& event, std::vector<RaycastResult>& hits) const;
  RaycastResult TopmostHit(Vector2 screenPoint);
  bool IsPointerOverObject(int pointerId = -1) const;

  Handle<GameObject> SelectedObject() const { return m_Selected; }
  void SetSelectedObject(Handle<GameObject> object);
  // Selects what a press on that object selects, which may be nothing.
  void SelectAt(Handle<GameObject> pressed);

  // How far, in pixels, a press moves before it is a drag.
  float DragThreshold() const { return m_DragThreshold; }
  void SetDragThreshold(float pixels) { m_DragThreshold = pixels; }

  // For the frame loop.
  void ProcessInput();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  REFLECTED(EventSystem);

  void ProcessTouches();
  void ProcessMouse();
  void ProcessWheel();
  PointerTracker& TrackerOf(int pointerId);

  float m_DragThreshold = 10;

  Handle<GameObject> m_Selected;
  std::vector<std::unique_ptr<PointerTracker>> m_Trackers;
  std::vector<RaycastResult> m_Hits;
};

}  // namespace Runtime
