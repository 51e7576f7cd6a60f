/*
 * Works out a local position and a rectangle around the pivot from anchors, pivot, anchored
 * position and size delta. The setters end in Refit, which reads the parent's current rectangle
 * and, if its own has changed, goes on to the children and notifies the game object. Setting the
 * local position goes the other way and only corrects the anchored position.
 */
#include "runtime/scene/rect_transform.h"

#include "runtime/reflect/reflect.h"
#include "runtime/scene/behaviour.h"

namespace Runtime {
namespace {

bool IsFinite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

}  // namespace

// A value that is not finite is dropped, and an equal one causes no refit.
void RectTransform::Change(Vector2& field, Vector2 value) {
  if (IsFinite(value) && std::exchange(field, value) != value) Refit();
}

void RectTransform::SetOffsets(Vector2 min, Vector2 max) {
  // The difference is finite only if both ends are, so one test covers the two.
  if (!IsFinite(max - min)) return;
  m_SizeDelta = max - min;
  // From min (10, 20) and max (110, 70) with a pivot of one half come the size (100, 50) and the
  // position (60, 45).
  m_AnchoredPosition = min + m_SizeDelta * m_Pivot;
  Refit();
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
  if (!IsFinite(max - min)) return;
  m_AnchorMin = min;
  m_AnchorMax = max;
  Refit();
}

void RectTransform::Stretch() {
  m_AnchoredPosition = m_SizeDelta = {};
  SetAnchors(Vector2::Zero(), Vector2::One());
}

void RectTransform::SetSize(int axis, float size) {
  Vector2 delta = m_SizeDelta;
  // In a parent 400 wide with anchors at 0.25 and 0.75, a width of 300 needs a delta of 300 - 400
  // * 0.5 = 100.
  delta[axis] = size - ParentRect().Size()[axis] * (m_AnchorMax - m_AnchorMin)[axis];
  SetSizeDelta(delta);
}

std::array<Vector3, 4> RectTransform::WorldCorners() const {
  return {TransformPoint(m_Rect.Min()), TransformPoint({m_Rect.XMin(), m_Rect.YMax()}), TransformPoint(m_Rect.Max()),
          TransformPoint({m_Rect.XMax(), m_Rect.YMin()})};
}

Rect RectTransform::ParentRect() const {
  const auto parent = Parent().As<RectTransform>();
  return parent ? parent->m_Rect : Rect();
}

Vector2 RectTransform::AnchorPoint(Rect parent) const {
  return parent.Min() + parent.Size() * (m_AnchorMin + (m_AnchorMax - m_AnchorMin) * m_Pivot);
}

// The inverse of the position in Refit. The rectangle does not depend on it, so no refit is
// needed.
void RectTransform::OnLocalPositionSet() { m_AnchoredPosition = LocalPosition().Xy() - AnchorPoint(ParentRect()); }

void RectTransform::Refit() {
  const Rect parent = ParentRect();
  // Must come before the return below, since a mere move leaves the rectangle equal.
  StoreLocalPosition({AnchorPoint(parent) + m_AnchoredPosition, LocalPosition().z});

  const Vector2 size = parent.Size() * (m_AnchorMax - m_AnchorMin) + m_SizeDelta;
  const Rect rect = Rect::FromSize(-size * m_Pivot, size);
  // A rectangle that is not finite is not stored, and an unchanged one ends the walk before the
  // children.
  if (!IsFinite(rect.Max()) || std::exchange(m_Rect, rect) == rect) return;
  NoteChange();
  RefitChildren();
  // A moved pivot counts: it shifts whatever is drawn in the rectangle.
  if (GetGameObject()) GetGameObject()->Notify(&Behaviour::OnRectSizeChanged);
  if (GetGameObject()) GetGameObject()->NotifyParentOfExtent();
}

REFLECT(RectTransform, type) {
  type.Saved("m_AnchorMin", &RectTransform::m_AnchorMin);
  type.Saved("m_AnchorMax", &RectTransform::m_AnchorMax);
  type.Saved("m_Pivot", &RectTransform::m_Pivot);
  type.Saved("m_AnchoredPosition", &RectTransform::m_AnchoredPosition);
  type.Saved("m_SizeDelta", &RectTransform::m_SizeDelta);

  type.Property("AnchorMin", &RectTransform::AnchorMin, &RectTransform::SetAnchorMin);
  type.Property("AnchorMax", &RectTransform::AnchorMax, &RectTransform::SetAnchorMax);
  type.Property("Pivot", &RectTransform::Pivot, &RectTransform::SetPivot);
  type.Property("AnchoredPosition", &RectTransform::AnchoredPosition, &RectTransform::SetAnchoredPosition);
  type.Property("SizeDelta", &RectTransform::SizeDelta, &RectTransform::SetSizeDelta);
  type.Property("OffsetMin", &RectTransform::OffsetMin, &RectTransform::SetOffsetMin);
  type.Property("OffsetMax", &RectTransform::OffsetMax, &RectTransform::SetOffsetMax);
  type.Property("Rect", &RectTransform::GetRect);
  type.Method("SetSize", &RectTransform::SetSize);
  type.Method("Stretch", &RectTransform::Stretch);
  type.Method("GetWorldCorners", [](const RectTransform& rect) { return std::tuple_cat(rect.WorldCorners()); });
}

}  // namespace Runtime
