#pragma once

#include "runtime/toolkit/controls/scroll_rect.h"

namespace Engine {

// The scroll rect of a horizontal strip inside a cell of an outer list. It keeps a drag that starts mostly sideways and
// hands every other drag, from its beginning to its end, to the outer scroll rect, whose own handlers receive it.
class UIHorizontalScrollView final : public Runtime::ScrollRect {
 public:
  void SetParentScrollRect(Runtime::Handle<Runtime::ScrollRect> scrollRect) { parentScrollRect = scrollRect; }
  Runtime::Handle<Runtime::ScrollRect> ParentScrollRect() const { return parentScrollRect; }

  void OnBeginDrag(Runtime::PointerEventData& event) override;
  void OnDrag(Runtime::PointerEventData& event) override;
  void OnEndDrag(Runtime::PointerEventData& event) override;

 private:
  REFLECTED(UIHorizontalScrollView);

  Runtime::Handle<Runtime::ScrollRect> parentScrollRect;
  bool isDragging = false;
};

}  // namespace Engine
