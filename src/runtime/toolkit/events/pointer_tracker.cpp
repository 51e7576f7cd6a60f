/*
 * Turns the positions of one pointer into enter, exit, press, click and drag events. MoveTo only
 * records the frame's position and hit in the shared event data, so it has to come before Hover,
 * Press and Drag, which read them. Press picks the objects that will hear of the click and the
 * drag, and Release closes what Press opened. Cancel takes the same path without a click.
 */
#include "runtime/toolkit/events/pointer_tracker.h"

#include "runtime/core/console.h"
#include "runtime/scene/time.h"
#include "runtime/toolkit/canvas/widget.h"
#include "runtime/toolkit/events/event_system.h"

namespace Runtime {
namespace {

using enum PointerEventKind;

constexpr float kRepeatedClickSeconds = 0.3f;
constexpr float kRepeatedClickPixels = 32;

// The nearest handler of the first of those kinds that has one.
Handle<GameObject> FindAnyHandler(Handle<GameObject> start, std::initializer_list<PointerEventKind> kinds) {
  // The order of the kinds outranks nearness: a distant parent that handles the first kind wins
  // over the object's own handler of the second.
  for (const PointerEventKind kind : kinds) {
    if (const auto handler = EventSystem::FindHandler(start, kind)) return handler;
  }
  return nullptr;
}

bool Has(const std::vector<Handle<GameObject>>& objects, Handle<GameObject> object) {
  return std::ranges::find(objects, object) != objects.end();
}

}  // namespace

PointerTracker::PointerTracker(EventSystem& system, int pointerId) : m_System(system), m_PointerId(pointerId) {}

void PointerTracker::MoveTo(Vector2 position, Vector2 delta, const RaycastResult& hit) {
  m_Event->Reset();
  m_Event->pointerId = m_PointerId;
  // Mouse ids count down from -1, so -1, -2 and -3 become buttons 0, 1 and 2.
  m_Event->button = m_PointerId < 0 ? static_cast<MouseButton>(-1 - m_PointerId) : MouseButton::Left;
  m_Event->position = position;
  m_Event->delta = delta;
  m_Event->currentHit = hit;
}

void PointerTracker::Hover(Handle<GameObject> object) {
  if (m_Hovered.empty() ? !object : m_Hovered.front() == object) return;
  std::vector<Handle<GameObject>> now;
  for (Handle<Transform> place = object ? object->GetTransform() : nullptr; place; place = place->Parent()) {
    now.push_back(place->GetGameObject());
  }
  // Stored before anything is sent, so a handler that asks already sees the new state. Going from
  // child B to child C of A sends an exit to B and an enter to C, and nothing to A, which is in
  // both lists.
  const auto before = std::exchange(m_Hovered, now);
  for (const auto& left : before) {
    if (!Has(now, left)) Send(left, PointerExit);
  }
  for (const auto& entered : now) {
    if (!Has(before, entered)) Send(entered, PointerEnter);
  }
}

void PointerTracker::Press() {
  PointerEventData& event = *m_Event;
  const Handle<GameObject> under = event.currentHit.object;
  m_Pressed = true;
  m_ClickTarget = EventSystem::FindHandler(under, PointerClick);
  // Drag ignores a zero delta, so the press itself can't start a drag before MoveTo brings a
  // movement.
  event.delta = {};
  event.pressPosition = event.position;
  event.pressHit = event.currentHit;
  event.eligibleForClick = true;
  event.pressTarget = FindAnyHandler(under, {PointerDown, PointerUp, PointerClick});
  event.dragTarget = FindAnyHandler(under, {PointerEventKind::Drag, PointerEventKind::BeginDrag, EndDrag});
  CountClick(event.pressTarget);
  m_System.SelectAt(under);
  Send(event.pressTarget, PointerDown);
  if (!event.dragTarget) return;
  ForEachEnabled<IDragHandler>(*event.dragTarget,
                               [&](IDragHandler& handler) { Guarded([&] { handler.OnPotentialDrag(event); }); });
}

void PointerTracker::CountClick(Handle<GameObject> target) {
  const double now = Time::Real();
  // Measured from the press before, not from the first: presses at 0, 0.2 and 0.4 seconds on one
  // spot of an object count 1, 2 and 3.
  const bool repeated = target && target == m_LastPressed && now - m_LastPressTime < kRepeatedClickSeconds &&
                        Vector2::Distance(m_Event->position, m_LastPressPosition) < kRepeatedClickPixels;
  m_Event->clickCount = repeated ? WrappingAdd(m_Event->clickCount, 1) : 1;
  m_LastPressed = target;
  m_LastPressTime = now;
  m_LastPressPosition = m_Event->position;
}

void PointerTracker::Drag() {
  PointerEventData& event = *m_Event;
  if (!m_Pressed || !event.dragTarget || event.delta == Vector2()) return;
  if (!event.dragging && Vector2::Distance(event.position, event.pressPosition) >= m_System.DragThreshold())
    BeginDrag();
  if (event.dragging) Send(event.dragTarget, PointerEventKind::Drag);
}

void PointerTracker::BeginDrag() {
  PointerEventData& event = *m_Event;
  event.dragging = true;
  Send(event.dragTarget, PointerEventKind::BeginDrag);
  // A button in a list that starts to scroll is let go, and is not clicked.
  if (m_ClickTarget != event.dragTarget) event.eligibleForClick = false;
  // Cleared as it is sent, so that Release has no target left for a second PointerUp.
  if (event.pressTarget != event.dragTarget) Send(std::exchange(event.pressTarget, nullptr), PointerUp);
}

void PointerTracker::Release() {
  if (!std::exchange(m_Pressed, false)) return;
  PointerEventData& event = *m_Event;
  // Found before PointerUp goes out, since its handlers may alter the hierarchy that is searched.
  const bool onTarget = EventSystem::FindHandler(event.currentHit.object, PointerClick) == m_ClickTarget;
  Send(event.pressTarget, PointerUp);
  if (event.eligibleForClick && onTarget) Send(m_ClickTarget, PointerClick);
  if (event.dragging) Send(event.dragTarget, EndDrag);
  event.eligibleForClick = false;
  event.dragging = false;
  event.pressTarget = nullptr;
  event.dragTarget = nullptr;
}

void PointerTracker::Cancel() {
  // Otherwise Release would click if the pointer were still over the click target. PointerUp and
  // EndDrag still go out.
  m_Event->eligibleForClick = false;
  Release();
  Hover(nullptr);
}

void PointerTracker::Send(Handle<GameObject> target, PointerEventKind kind) {
  EventSystem::Execute(target, kind, *m_Event);
}

}  // namespace Runtime
