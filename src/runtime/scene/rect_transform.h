#pragma once

#include <array>

#include "runtime/core/maths/shapes.h"
#include "runtime/scene/transform.h"

namespace Runtime {

// A transform with a rectangle, laid out against its parent's. The anchors are fractions of the parent's rectangle;
// the size is theirs plus the size delta; the anchored position leads from them to the pivot. Everything that follows
// from a write holds as soon as it returns.
class RectTransform final : public Transform {
 public:
  Vector2 AnchorMin() const { return m_AnchorMin; }
  void SetAnchorMin(Vector2 anchor) { Change(m_AnchorMin, anchor); }
  Vector2 AnchorMax() const { return m_AnchorMax; }
  void SetAnchorMax(Vector2 anchor) { Change(m_AnchorMax, anchor); }
  Vector2 Pivot() const { return m_Pivot; }
  void SetPivot(Vector2 pivot) { Change(m_Pivot, pivot); }
  Vector2 AnchoredPosition() const { return m_AnchoredPosition; }
  void SetAnchoredPosition(Vector2 position) { Change(m_AnchoredPosition, position); }
  Vector2 SizeDelta() const { return m_SizeDelta; }
  void SetSizeDelta(Vector2 delta) { Change(m_SizeDelta, delta); }

  // From the lower left anchor to that corner, and the same for the upper right. Setting one leaves the other.
  Vector2 OffsetMin() const { return m_AnchoredPosition - m_SizeDelta * m_Pivot; }
  Vector2 OffsetMax() const { return OffsetMin() + m_SizeDelta; }
  void SetOffsetMin(Vector2 offset) { SetOffsets(offset, OffsetMax()); }
  void SetOffsetMax(Vector2 offset) { SetOffsets(OffsetMin(), offset); }
  void SetOffsets(Vector2 min, Vector2 max);
  void SetAnchors(Vector2 min, Vector2 max);
  // Covers the parent exactly.
  void Stretch();

  // In its own space, where the pivot is the origin.
  Rect GetRect() const { return m_Rect; }
  Vector2 Size() const { return m_Rect.Size(); }
  // Axis 0 is the width. The anchors stay.
  void SetSize(int axis, float size);
  // Lower left, upper left, upper right, lower right.
  std::array<Vector3, 4> WorldCorners() const;

 private:
  REFLECTED(RectTransform);

  void Change(Vector2& field, Vector2 value);
  Rect ParentRect() const;
  Vector2 AnchorPoint(Rect parent) const;
  void OnLocalPositionSet() override;
  void Refit() override;

  Vector2 m_AnchorMin{0.5f, 0.5f};
  Vector2 m_AnchorMax{0.5f, 0.5f};
  Vector2 m_Pivot{0.5f, 0.5f};
  Vector2 m_AnchoredPosition;
  Vector2 m_SizeDelta{100, 100};
  Rect m_Rect{-50, -50, 100, 100};
};

}  // namespace Runtime
