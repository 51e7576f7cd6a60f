/*
 * Gives layout groups their shared steps: Members picks the children to lay out, StartAlong turns
 * padding and alignment into a starting distance, and Place writes the result to a child as
 * anchors, size and position.
 */
#include "runtime/toolkit/layout/layout_group.h"

#include "runtime/reflect/reflect.h"
#include "runtime/toolkit/layout/layout_element.h"

namespace Runtime {

std::vector<Handle<RectTransform>> LayoutGroup::Members() const {
  std::vector<Handle<RectTransform>> members;
  for (const auto& child : GetTransform()->Children()) {
    const GameObject& object = *child->GetGameObject();
    const auto rect = child.As<RectTransform>();
    const auto* element = FindEnabled<LayoutElement>(object);
    // A disabled LayoutElement is not found, so its IgnoresLayout has no effect.
    if (rect && object.IsActiveSelf() && !(element && element->IgnoresLayout())) members.push_back(rect);
  }
  return members;
}

float LayoutGroup::PaddingAlong(int axis) const {
  return axis == 0 ? m_Padding.left + m_Padding.right : m_Padding.top + m_Padding.bottom;
}

float LayoutGroup::AlignmentAlong(int axis) const {
  const Vector2 point = AnchorPoint(m_ChildAlignment);
  // AnchorPoint counts y from the bottom: an upper anchor has y 1 and leaves none of the spare
  // room above.
  return axis == 0 ? point.x : 1 - point.y;
}

float LayoutGroup::StartAlong(int axis, float length) const {
  // With left padding 10, room 200 and length 120, centring gives 10 + 80 * 0.5 = 50. A length
  // beyond the room makes the spare part negative, and right alignment then starts before the
  // padding.
  return (axis == 0 ? m_Padding.left : m_Padding.top) + (RoomAlong(axis) - length) * AlignmentAlong(axis);
}

void LayoutGroup::Place(RectTransform& child, int axis, float start, float size) {
  // Both are read before the anchors change, so the other axis gets back the numbers it had.
  Vector2 sizeDelta = child.SizeDelta();
  Vector2 position = child.AnchoredPosition();
  sizeDelta[axis] = size;
  // Positions grow upwards, so distances from the top are negated: start 10, size 40 and pivot 0.5
  // give -10 - 20 = -30.
  position[axis] = axis == 0 ? start + size * child.Pivot().x : -start - size * (1 - child.Pivot().y);
  child.SetAnchors(Vector2::Up(), Vector2::Up());
  child.SetSizeDelta(sizeDelta);
  child.SetAnchoredPosition(position);
}

REFLECT(RectOffset, type) {
  type.Constructor<float, float, float, float>(Defaults(0.0f, 0.0f, 0.0f, 0.0f));
  type.SavedAndField("left", &RectOffset::left);
  type.SavedAndField("right", &RectOffset::right);
  type.SavedAndField("top", &RectOffset::top);
  type.SavedAndField("bottom", &RectOffset::bottom);
}

REFLECT(LayoutGroup, type) {
  type.Saved("m_Padding", &LayoutGroup::m_Padding);
  type.Saved("m_ChildAlignment", &LayoutGroup::m_ChildAlignment);
  type.Property("Padding", &LayoutGroup::Padding, &LayoutGroup::SetPadding);
  type.Property("ChildAlignment", &LayoutGroup::ChildAlignment, &LayoutGroup::SetChildAlignment);
}

}  // namespace Runtime
