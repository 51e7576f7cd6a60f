#pragma once

#include "runtime/toolkit/events/pointer_event_data.h"

// What a component implements to hear from the event system. An event goes to the nearest object, at or above the one
// that was hit, which has an enabled handler for it, and there to every such handler.
namespace Runtime {

enum class PointerEventKind {
  PointerEnter,
  PointerExit,
  PointerDown,
  PointerUp,
  PointerClick,
  BeginDrag,
  Drag,
  EndDrag,
  Scroll
};

// Sent to the object under the pointer and to each above it.
class IPointerEnterHandler {
 public:
  virtual void OnPointerEnter(PointerEventData& event) = 0;

 protected:
  ~IPointerEnterHandler() = default;
};

class IPointerExitHandler {
 public:
  virtual void OnPointerExit(PointerEventData& event) = 0;

 protected:
  ~IPointerExitHandler() = default;
};

class IPointerDownHandler {
 public:
  virtual void OnPointerDown(PointerEventData& event) = 0;

 protected:
  ~IPointerDownHandler() = default;
};

// Sent to the object that was pressed, wherever the pointer is. Also when another object takes the press for a drag.
class IPointerUpHandler {
 public:
  virtual void OnPointerUp(PointerEventData& event) = 0;

 protected:
  ~IPointerUpHandler() = default;
};

// Sent after the up event, when press and release were on the same object.
class IPointerClickHandler {
 public:
  virtual void OnPointerClick(PointerEventData& event) = 0;

 protected:
  ~IPointerClickHandler() = default;
};

class IBeginDragHandler {
 public:
  virtual void OnBeginDrag(PointerEventData& event) = 0;

 protected:
  ~IBeginDragHandler() = default;
};

class IDragHandler {
 public:
  // At the press, which may never become a drag.
  virtual void OnPotentialDrag(PointerEventData&) {}
  virtual void OnDrag(PointerEventData& event) = 0;

 protected:
  ~IDragHandler() = default;
};

class IEndDragHandler {
 public:
  virtual void OnEndDrag(PointerEventData& event) = 0;

 protected:
  ~IEndDragHandler() = default;
};

// The wheel.
class IScrollHandler {
 public:
  virtual void OnScroll(PointerEventData& event) = 0;

 protected:
  ~IScrollHandler() = default;
};

// Its object is selected by a press on it or below it, and deselected by a press elsewhere.
class ISelectionHandler {
 public:
  // Whether a press selects it. Code may select it regardless.
  virtual bool AcceptsSelection() const { return true; }
  virtual void OnSelect() = 0;
  virtual void OnDeselect() = 0;

 protected:
  ~ISelectionHandler() = default;
};

}  // namespace Runtime
