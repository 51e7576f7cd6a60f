/*
 * Passes the three drag events on to the matching listeners, all through Report, which converts
 * the pointer's position with PointerToUI. Nothing is kept from one event to the next, so each
 * stands alone.
 */
#include "client/services/touch/draggable.h"

#include "client/services/cameras/camera_manager.h"
#include "runtime/reflect/reflect.h"

namespace Engine {

using namespace Runtime;

Vector3 PointerToUI(Vector2 position, bool uiElement) {
  const Vector3 point(position.x, position.y, 0);
  return uiElement ? CameraManager::Instance()->ScreenToUI(point) : point;
}

void Draggable::Report(const PositionCallback& callback, const PointerEventData& event) const {
  // An unset listener ends it here, before any camera is asked for the position.
  if (!callback) return;
  const Vector3 point = PointerToUI(event.position, m_UIElement);
  // z is dropped, as the conversion may give a depth of its own. With m_UIElement off, a pointer
  // at (120, 80) arrives as (120, 80, 0).
  callback({point.x, point.y, 0});
}

void Draggable::OnBeginDrag(PointerEventData& event) { Report(OnDragBegan, event); }
void Draggable::OnDrag(PointerEventData& event) { Report(OnDragging, event); }
void Draggable::OnEndDrag(PointerEventData& event) { Report(OnDragEnded, event); }

void Draggable::RemoveAllListeners() {
  OnDragBegan = nullptr;
  OnDragging = nullptr;
  OnDragEnded = nullptr;
}

REFLECT(Draggable, type) {
  using Self = Draggable;
  type.Saved("m_UIElement", &Self::m_UIElement);
  type.Property("IsUIElement", &Self::IsUIElement, &Self::SetIsUIElement);
  type.Field("OnDragBegan", &Self::OnDragBegan);
  type.Field("OnDragging", &Self::OnDragging);
  type.Field("OnDragEnded", &Self::OnDragEnded);
  type.Method("RemoveAllListeners", &Self::RemoveAllListeners);
  type.Method("OnBeginDrag", &Self::OnBeginDrag);
  type.Method("OnDrag", &Self::OnDrag);
  type.Method("OnEndDrag", &Self::OnEndDrag);
}

}  // namespace Engine
