/*
 * Sends each drag either to this strip or to the outer scroll rect; the choice made when it begins
 * is held in isDragging for the events that follow.
 */
#include "client/ui/lists/ui_horizontal_scroll_view.h"

#include "runtime/reflect/reflect.h"

namespace Engine {

using namespace Runtime;

void UIHorizontalScrollView::OnBeginDrag(PointerEventData& event) {
  // Decided once: an exact diagonal belongs to the outer list.
  if (std::abs(event.delta.x) > std::abs(event.delta.y)) {
    // A delta of (6, -4) is kept, as 6 exceeds 4.
    ScrollRect::OnBeginDrag(event);
    isDragging = true;
  } else if (parentScrollRect) {
    parentScrollRect->OnBeginDrag(event);
  }
}

void UIHorizontalScrollView::OnDrag(PointerEventData& event) {
  if (isDragging) {
    ScrollRect::OnDrag(event);
  } else if (parentScrollRect) {
    parentScrollRect->OnDrag(event);
  }
}

void UIHorizontalScrollView::OnEndDrag(PointerEventData& event) {
  if (isDragging) {
    ScrollRect::OnEndDrag(event);
  } else if (parentScrollRect) {
    parentScrollRect->OnEndDrag(event);
  }
  // Cleared last, since the routing above still needs it.
  isDragging = false;
}

REFLECT(UIHorizontalScrollView, type) { type.Saved("parentScrollRect", &UIHorizontalScrollView::parentScrollRect); }

}  // namespace Engine
