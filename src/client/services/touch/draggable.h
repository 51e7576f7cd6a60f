#pragma once

#include "runtime/scene/behaviour.h"
#include "runtime/toolkit/events/handlers.h"

namespace Engine {

// Hands the drags that the event system delivers to a script, with the pointer's position: in the interface camera's
// world for an interface element, else in screen pixels.
class Draggable final : public Runtime::Behaviour,
                        public Runtime::IBeginDragHandler,
                        public Runtime::IDragHandler,
                        public Runtime::IEndDragHandler {
 public:
  using PositionCallback = Runtime::Callback<void(Runtime::Vector3)>;

  void OnBeginDrag(Runtime::PointerEventData& event) override;
  void OnDrag(Runtime::PointerEventData& event) override;
  void OnEndDrag(Runtime::PointerEventData& event) override;
  void RemoveAllListeners();

  bool IsUIElement() const { return m_UIElement; }
  void SetIsUIElement(bool uiElement) { m_UIElement = uiElement; }

  PositionCallback OnDragBegan;
  PositionCallback OnDragging;
  PositionCallback OnDragEnded;

 private:
  REFLECTED(Draggable);

  void OnDestroy() override { RemoveAllListeners(); }
  void Report(const PositionCallback& callback, const Runtime::PointerEventData& event) const;

  bool m_UIElement = true;
};

// Converts a pointer's position as the gesture components report it: into the interface camera's world, or as it is.
Runtime::Vector3 PointerToUI(Runtime::Vector2 position, bool uiElement);

}  // namespace Engine
