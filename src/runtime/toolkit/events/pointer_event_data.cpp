/*
 * Registers raycast hits and pointer events for reflection, binding names to their members and
 * methods.
 */
#include "runtime/toolkit/events/pointer_event_data.h"

#include "runtime/reflect/reflect.h"
#include "runtime/render/camera.h"
#include "runtime/toolkit/events/raycaster.h"

namespace Runtime {

REFLECT(RaycastResult, type) {
  type.ReadOnly("GameObject", &RaycastResult::object);
  type.ReadOnly("Raycaster", &RaycastResult::raycaster);
  type.ReadOnly("WorldPosition", &RaycastResult::worldPosition);
  type.ReadOnly("Distance", &RaycastResult::distance);
  // The camera, sorting layer and depth also decide which hit is in front but are not registered,
  // so the order of a list of hits cannot be worked out again from these values.
  type.ReadOnly("SortingOrder", &RaycastResult::sortingOrder);
}

REFLECT(PointerEventData, type) {
  // Uses the same creation function as the wheel's event in the event system.
  type.Factory(&PointerEventData::Create);
  type.Field("PointerId", &PointerEventData::pointerId);
  type.Field("Button", &PointerEventData::button);
  type.Field("Position", &PointerEventData::position);
  type.Field("Delta", &PointerEventData::delta);
  type.Field("PressPosition", &PointerEventData::pressPosition);
  type.Field("ScrollDelta", &PointerEventData::scrollDelta);
  type.Field("ClickCount", &PointerEventData::clickCount);
  type.Field("Dragging", &PointerEventData::dragging);
  type.Field("EligibleForClick", &PointerEventData::eligibleForClick);
  type.Field("PressTarget", &PointerEventData::pressTarget);
  type.Field("DragTarget", &PointerEventData::dragTarget);
  // The hits and the used mark can be read but not assigned through reflection, unlike the fields
  // above.
  type.ReadOnly("CurrentHit", &PointerEventData::currentHit);
  type.ReadOnly("PressHit", &PointerEventData::pressHit);
  type.ReadOnly("Used", &PointerEventData::used);
  // Bound to a getter alone, so the camera cannot be assigned either.
  type.Property("PressEventCamera", &PointerEventData::PressEventCamera);
  type.Property("EnterEventCamera", &PointerEventData::EnterEventCamera);
  type.Method("Use", &PointerEventData::Use);
  type.Method("Reset", &PointerEventData::Reset);
}

}  // namespace Runtime
