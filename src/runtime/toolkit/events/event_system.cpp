/*
 * Finds what lies under the fingers, the mouse and the wheel, and delivers pointer and selection
 * events to it. A loop hook calls ProcessInput on the current system, which moves a tracker for
 * each pointer and passes it hovers, presses, drags and releases. A raycast gives the object that
 * was hit, a walk up its parents gives the one with a handler, and Execute calls the handlers
 * there. Handlers may change the selection or disable objects and even the system, so handlers are
 * gathered before they are called and the system's state is tested again between pointers.
 */
#include "runtime/toolkit/events/event_system.h"

#include "runtime/core/console.h"
#include "runtime/core/scoped.h"
#include "runtime/input/input.h"
#include "runtime/os/device.h"
#include "runtime/reflect/reflect.h"
#include "runtime/render/camera.h"
#include "runtime/scene/loop_hook.h"
#include "runtime/toolkit/canvas/widget.h"
#include "runtime/toolkit/events/event_trigger.h"
#include "runtime/toolkit/events/pointer_tracker.h"
#include "runtime/toolkit/events/raycaster.h"

namespace Runtime {
namespace {

// How one kind of event reaches a component.
struct Delivery {
  bool (*accepts)(Behaviour& behaviour);
  // Call it only where accepts has answered true: the cast to a reference throws on a component
  // without the interface.
  void (*send)(Behaviour& behaviour, PointerEventData& event);
};

// The handler interfaces are unrelated to Behaviour, so a dynamic cast has to cross over to them.
// The lambdas capture nothing, which lets them become plain function pointers in a constant table.
template <class Handler, void (Handler::*Method)(PointerEventData&)>
constexpr Delivery kTo = {
    [](Behaviour& behaviour) { return dynamic_cast<Handler*>(&behaviour) != nullptr; },
    [](Behaviour& behaviour, PointerEventData& event) { (dynamic_cast<Handler&>(behaviour).*Method)(event); }};

// In the order of PointerEventKind.
constexpr std::array kDeliveries = {kTo<IPointerEnterHandler, &IPointerEnterHandler::OnPointerEnter>,
                                    kTo<IPointerExitHandler, &IPointerExitHandler::OnPointerExit>,
                                    kTo<IPointerDownHandler, &IPointerDownHandler::OnPointerDown>,
                                    kTo<IPointerUpHandler, &IPointerUpHandler::OnPointerUp>,
                                    kTo<IPointerClickHandler, &IPointerClickHandler::OnPointerClick>,
                                    kTo<IBeginDragHandler, &IBeginDragHandler::OnBeginDrag>,
                                    kTo<IDragHandler, &IDragHandler::OnDrag>,
                                    kTo<IEndDragHandler, &IEndDragHandler::OnEndDrag>,
                                    kTo<IScrollHandler, &IScrollHandler::OnScroll>};

const Delivery& DeliveryOf(PointerEventKind kind) { return kDeliveries.at(static_cast<size_t>(kind)); }

// Gathered before any is called, so that a handler that disables its object does not silence those beside it.
template <class Predicate>
std::vector<Handle<Behaviour>> HandlersOn(Handle<GameObject> object, Predicate handles) {
  std::vector<Handle<Behaviour>> handlers;
  // A null or inactive object counts as one without handlers, so callers need no test of their
  // own.
  if (!object || !object->IsActiveInHierarchy()) return handlers;
  ForEachEnabled<Behaviour>(*object, [&](Behaviour& behaviour) {
    if (handles(behaviour)) handlers.emplace_back(&behaviour);
  });
  return handlers;
}

template <class Predicate>
Handle<GameObject> NearestWith(Handle<GameObject> start, Predicate handles) {
  // The start itself is tried first. An object whose handlers are all disabled is passed over in
  // favour of its parents.
  for (Handle<Transform> place = start ? start->GetTransform() : nullptr; place; place = place->Parent()) {
    if (!HandlersOn(place->GetGameObject(), handles).empty()) return place->GetGameObject();
  }
  return nullptr;
}

auto Handling(PointerEventKind kind) {
  return [kind](Behaviour& behaviour) {
    // A trigger implements none of the handler interfaces, so its entries are asked instead of the
    // table.
    const auto* trigger = dynamic_cast<EventTrigger*>(&behaviour);
    return trigger ? trigger->Handles(kind) : DeliveryOf(kind).accepts(behaviour);
  };
}

bool HandlesSelection(Behaviour& behaviour) { return dynamic_cast<ISelectionHandler*>(&behaviour) != nullptr; }

void TellSelection(Handle<GameObject> object, void (ISelectionHandler::*method)()) {
  for (const auto& handler : HandlersOn(object, HandlesSelection)) {
    // The handle is tested again because an earlier handler may have destroyed this one. Each call
    // is guarded by itself, so an error in one does not keep the others from hearing.
    if (handler) Guarded([&] { (*handler.As<ISelectionHandler>().*method)(); });
  }
}

// When a camera draws: the overlay last, and a stacked camera after its base and those before it in the stack.
std::pair<float, ptrdiff_t> DrawingTime(Handle<Camera> camera) {
  if (!camera) return {Maths::Infinity, 0};
  for (const auto& base : Camera::All()) {
    const auto& stack = base->Stack();
    const auto found = std::ranges::find(stack, camera);
    // A stacked camera takes the depth of its base, not its own. With a base of depth 2 and a
    // stack of A and B, the times are (2, 0), (2, 1) and (2, 2).
    if (found != stack.end()) return {base->Depth(), found - stack.begin() + 1};
  }
  return {camera->Depth(), 0};
}

auto Frontness(const RaycastResult& hit) {
  // Compared from left to right, a later member deciding only between equals. Distance is negated
  // so that greater means nearer: -3 goes before -5 in the descending sort.
  return std::tuple(DrawingTime(hit.camera), hit.sortingLayer, hit.sortingOrder, -hit.distance, hit.depth);
}

void Raycast(Vector2 point, std::vector<RaycastResult>& hits) {
  hits.clear();
  for (size_t i = 0; i < Raycaster::All().size(); ++i) Guarded([&] { Raycaster::All()[i]->Raycast(point, hits); });
  // Must come before the sort, as a NaN distance compares with nothing and would break the
  // ordering that sorting requires.
  std::erase_if(hits, [](const RaycastResult& hit) { return !hit.object || std::isnan(hit.distance); });
  std::ranges::sort(hits, std::greater(), Frontness);
}

// In the order of enabling, so when the front one is disabled the next in line becomes current.
std::vector<Handle<EventSystem>>& EnabledSystems() { return Immortal<std::vector<Handle<EventSystem>>>(); }

const LoopHook kProcess{Phase::PointerEvents, [] {
                          if (const auto system = EventSystem::Current()) system->ProcessInput();
                        }};

}  // namespace

// Defined here, where PointerTracker is complete; the header only declares it, and destroying the
// unique pointers needs the whole type.
EventSystem::EventSystem() = default;
EventSystem::~EventSystem() = default;

Handle<EventSystem> EventSystem::Current() { return EnabledSystems().empty() ? nullptr : EnabledSystems().front(); }

bool EventSystem::Execute(Handle<GameObject> target, PointerEventKind kind, PointerEventData& event) {
  const auto handlers = HandlersOn(target, Handling(kind));
  for (const auto& handler : handlers) {
    // A trigger has to be caught before the table is used, because the table's cast would throw on
    // it.
    if (const auto trigger = handler.As<EventTrigger>()) {
      Guarded([&] { trigger->Raise(kind, event); });
    } else if (handler) {
      Guarded([&] { DeliveryOf(kind).send(*handler, event); });
    }
  }
  // Tells that handlers were found, even if one of them failed or was destroyed before its turn.
  return !handlers.empty();
}

Handle<GameObject> EventSystem::FindHandler(Handle<GameObject> start, PointerEventKind kind) {
  return NearestWith(start, Handling(kind));
}

void EventSystem::RaycastAll(const PointerEventData& event, std::vector<RaycastResult>& hits) const {
  Raycast(event.position, hits);
}

RaycastResult EventSystem::TopmostHit(Vector2 screenPoint) {
  // The member is a buffer whose storage is reused between calls. The hit is returned by value, so
  // the next raycast does not disturb it.
  Raycast(screenPoint, m_Hits);
  return m_Hits.empty() ? RaycastResult() : m_Hits.front();
}

bool EventSystem::IsPointerOverObject(int pointerId) const {
  return std::ranges::any_of(m_Trackers, [&](const auto& tracker) {
    // Ids below -1 are looked up as -1, so -3 asks about the same pointer as -1. Finger ids from 0
    // up are unchanged.
    return tracker->PointerId() == std::max(pointerId, -1) && tracker->IsOverObject();
  });
}

void EventSystem::SetSelectedObject(Handle<GameObject> object) {
  if (object == m_Selected) return;
  // The selection is emptied before the handlers hear of it, so one that selects something in turn
  // does not deselect the old object a second time.
  TellSelection(std::exchange(m_Selected, nullptr), &ISelectionHandler::OnDeselect);
  // What a handler has selected meanwhile stands.
  if (m_Selected) return;
  // Stored before OnSelect is sent, so that a handler asking for the selected object gets its own.
  m_Selected = object;
  TellSelection(object, &ISelectionHandler::OnSelect);
}

void EventSystem::SelectAt(Handle<GameObject> pressed) {
  const Handle<GameObject> object = NearestWith(pressed, HandlesSelection);
  bool accepts = true;
  for (const auto& handler : HandlersOn(object, HandlesSelection)) {
    accepts = accepts && handler.As<ISelectionHandler>()->AcceptsSelection();
  }
  // One refusal among the handlers clears the selection; it is not offered to an object further
  // up. A press on something without such a handler arrives here with a null object and clears it
  // too.
  SetSelectedObject(accepts ? object : nullptr);
}

void EventSystem::ProcessInput() {
  ProcessTouches();
  if (!Device::IsMobile()) ProcessMouse();
  ProcessWheel();
}

void EventSystem::ProcessTouches() {
  for (const Touch& touch : Input::Touches()) {
    // Tested for each finger, since a handler called for the one before may have disabled the
    // system.
    if (!IsActiveAndEnabled()) return;
    PointerTracker& finger = TrackerOf(touch.fingerId);
    finger.MoveTo(touch.position, touch.delta, TopmostHit(touch.position));
    // The order matters: the hover precedes the press, so the object is entered before it is
    // pressed. A finger that has ended is released before it is cancelled.
    finger.Hover(finger.Data().currentHit.object);
    if (touch.phase == TouchPhase::Began) finger.Press();
    if (touch.phase == TouchPhase::Moved) finger.Drag();
    if (touch.phase == TouchPhase::Ended) finger.Release();
    if (touch.IsOver()) finger.Cancel();
  }
}

void EventSystem::ProcessMouse() {
  const Vector2 position = Input::PointerPosition();
  const RaycastResult hit = TopmostHit(position);
  for (const MouseButton button : {MouseButton::Left, MouseButton::Right, MouseButton::Middle}) {
    if (!IsActiveAndEnabled()) return;
    // A button numbered 0 gets -1 and one numbered 2 gets -3, which keeps the buttons apart from
    // the finger ids.
    PointerTracker& pointer = TrackerOf(-1 - static_cast<int>(button));
    // Each button's tracker holds its own last position: from 100 to 104 the delta is 4. The
    // difference is taken before MoveTo replaces that position.
    pointer.MoveTo(position, position - pointer.Data().position, hit);
    // One button does the hovering for the whole mouse, or enter and exit would be sent once per
    // button.
    if (button == MouseButton::Left) pointer.Hover(hit.object);
    if (Input::WasButtonPressed(button)) pointer.Press();
    pointer.Drag();
    // A button pressed and let go within one frame still gets both calls. Release is also called
    // in each frame that the button is up, so it has to tolerate a pointer that is not pressed.
    if (!Input::IsButtonHeld(button)) pointer.Release();
  }
}

void EventSystem::ProcessWheel() {
  if (Input::WheelDelta() == Vector2() || !IsActiveAndEnabled()) return;
  const auto event = PointerEventData::Create();
  event->position = Input::PointerPosition();
  event->scrollDelta = Input::WheelDelta();
  event->currentHit = TopmostHit(event->position);
  // Without a scroll handler the target is null, and Execute then calls nothing.
  Execute(FindHandler(event->currentHit.object, PointerEventKind::Scroll), PointerEventKind::Scroll, *event);
}

PointerTracker& EventSystem::TrackerOf(int pointerId) {
  for (const auto& tracker : m_Trackers) {
    if (tracker->PointerId() == pointerId) return *tracker;
  }
  // Trackers are kept for later presses with the same id. They are held by pointer, so a reference
  // given out earlier survives the growth of the vector.
  return *m_Trackers.emplace_back(std::make_unique<PointerTracker>(*this, pointerId));
}

void EventSystem::OnEnable() { EnabledSystems().emplace_back(this); }

void EventSystem::OnDisable() {
  // Leaves the list first, so handlers that run during the cancelling no longer get this system as
  // the current one.
  std::erase(EnabledSystems(), Handle<EventSystem>(this));
  for (const auto& tracker : m_Trackers) tracker->Cancel();
}

REFLECT_ENUM(PointerEventKind, PointerEnter, PointerExit, PointerDown, PointerUp, PointerClick, BeginDrag, Drag,
             EndDrag, Scroll)

REFLECT(EventSystem, type) {
  type.Saved("m_DragThreshold", &EventSystem::m_DragThreshold);
  type.StaticProperty("Current", &EventSystem::Current);
  type.Static("Execute", &EventSystem::Execute);
  type.Static("FindHandler", &EventSystem::FindHandler);
  type.Property("SelectedObject", &EventSystem::SelectedObject, &EventSystem::SetSelectedObject);
  type.Property("DragThreshold", &EventSystem::DragThreshold, &EventSystem::SetDragThreshold);
  type.Method("IsPointerOverObject", &EventSystem::IsPointerOverObject, Defaults(-1));
  // Wrapped so that the hits come back as a result instead of through a reference argument.
  type.Method("RaycastAll", [](const EventSystem& system, const PointerEventData& event) {
    std::vector<RaycastResult> hits;
    system.RaycastAll(event, hits);
    return hits;
  });
}

}  // namespace Runtime
