#pragma once

#include "runtime/reflect/saved_event.h"
#include "runtime/toolkit/canvas/widget.h"
#include "runtime/toolkit/events/handlers.h"

namespace Runtime {

// What happens at the ends: nothing, a rubber band, or a stop.
enum class ScrollMovement { Unrestricted, Elastic, Clamped };

// Moves a content rectangle behind a viewport, by dragging and by the wheel. It does not clip: that is a mask's job.
class ScrollRect : public Widget,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
 public:
  Handle<RectTransform> Content() const { return m_Content; }
  void SetContent(Handle<RectTransform> content) { m_Content = content; }
  // Its own rectangle, unless another is set.
  Handle<RectTransform> Viewport() const { return m_Viewport ? m_Viewport : GetRectTransform(); }
  void SetViewport(Handle<RectTransform> viewport) { m_Viewport = viewport; }

  bool IsHorizontal() const { return m_Horizontal; }
  void SetHorizontal(bool scrolls) { m_Horizontal = scrolls; }
  bool IsVertical() const { return m_Vertical; }
  void SetVertical(bool scrolls) { m_Vertical = scrolls; }
  ScrollMovement MovementType() const { return m_MovementType; }
  void SetMovementType(ScrollMovement movement) { m_MovementType = movement; }
  // About how many seconds the rubber band takes.
  float Elasticity() const { return m_Elasticity; }
  void SetElasticity(float seconds) { m_Elasticity = seconds; }
  bool HasInertia() const { return m_Inertia; }
  void SetInertia(bool inertia) { m_Inertia = inertia; }
  // The share of its speed that is left after a second.
  float DecelerationRate() const { return m_DecelerationRate; }
  void SetDecelerationRate(float rate) { m_DecelerationRate = rate; }
  // Units for a notch of the wheel.
  float ScrollSensitivity() const { return m_ScrollSensitivity; }
  void SetScrollSensitivity(float units) { m_ScrollSensitivity = units; }

  // Of the content, in units a second of unscaled time.
  Vector2 Velocity() const { return m_Velocity; }
  void SetVelocity(Vector2 velocity) { m_Velocity = velocity; }
  void StopMovement() { m_Velocity = {}; }
  bool IsDragging() const { return m_Drag.has_value(); }

  // (0, 0) shows the content's bottom left and (1, 1) its top right; pulled past an end it leaves that range. Along an
  // axis where the content fits it is 1 while the content is pulled left or down, and otherwise 0.
  Vector2 NormalizedPosition() const { return {NormalizedAlong(0), NormalizedAlong(1)}; }
  void SetNormalizedPosition(Vector2 position);
  float HorizontalNormalizedPosition() const { return NormalizedAlong(0); }
  void SetHorizontalNormalizedPosition(float position) { SetNormalizedAlong(0, position); }
  float VerticalNormalizedPosition() const { return NormalizedAlong(1); }
  void SetVerticalNormalizedPosition(float position) { SetNormalizedAlong(1, position); }

  void OnPotentialDrag(PointerEventData&) override { StopMovement(); }
  void OnBeginDrag(PointerEventData& event) override;
  void OnDrag(PointerEventData& event) override;
  void OnEndDrag(PointerEventData& event) override;
  void OnScroll(PointerEventData& event) override;

  // With the normalised position, in the late update of each frame in which the content or the viewport has moved or
  // changed size, whoever did it, and once after it is enabled.
  SavedEvent<Vector2> OnValueChanged;

 protected:
  // A subclass that overrides one of these calls it.
  void OnDisable() override;
  void LateUpdate() override;

 private:
  REFLECTED(ScrollRect);

  // Both in the viewport's space. Content that is smaller than the view counts as grown to it, around its pivot.
  struct Extents {
    // How far the content must move to cover the view, once it has moved by `shift`.
    float Overshoot(int axis, float shift = 0) const;
    bool operator==(const Extents&) const = default;

    Rect view;
    Rect content;
  };
  struct Drag {
    int pointerId;
    Vector2 pointerStart;
    Vector2 contentStart;
    Vector2 lastPosition;
  };

  bool Scrolls(int axis) const { return axis == 0 ? m_Horizontal : m_Vertical; }
  Extents Measure() const;
  float NormalizedAlong(int axis) const;
  void SetNormalizedAlong(int axis, float position);
  void MoveAlong(int axis, float shift);
  void Coast(int axis, float seconds);
  void TrackDragSpeed(float seconds);
  void ReportChange();

  Handle<RectTransform> m_Content;
  Handle<RectTransform> m_Viewport;
  bool m_Horizontal = true;
  bool m_Vertical = true;
  ScrollMovement m_MovementType = ScrollMovement::Elastic;
  float m_Elasticity = 0.1f;
  bool m_Inertia = true;
  float m_DecelerationRate = 0.135f;
  float m_ScrollSensitivity = 60;

  Vector2 m_Velocity;
  std::optional<Drag> m_Drag;
  std::optional<std::pair<Extents, Vector2>> m_Reported;  // with the content's own size
};

}  // namespace Runtime
