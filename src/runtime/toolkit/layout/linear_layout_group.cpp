/*
 * Measures the members along one axis, then places them one after another if that is the group's
 * own axis, or each by itself if it is not. SizeAlong and Arrange both start from MeasureMembers,
 * so what the group asks for and what it hands out rest on the same numbers. Both ways of
 * arranging end in PlaceInSlot, which leaves children their size where the group does not control
 * it.
 */
#include "runtime/toolkit/layout/linear_layout_group.h"

#include "runtime/reflect/reflect.h"

namespace Runtime {

LayoutSize LinearLayoutGroup::SizeAlong(int axis) {
  const LayoutSize total = Total(MeasureMembers(axis), axis);
  // Flexible is a share and not a length, so the padding stays out of it.
  return {total.min + PaddingAlong(axis), total.preferred + PaddingAlong(axis), total.flexible};
}

void LinearLayoutGroup::Arrange(int axis) {
  if (axis == m_Axis) {
    ArrangeInLine(MeasureMembers(axis), axis);
  } else {
    ArrangeAcross(MeasureMembers(axis), axis);
  }
}

std::vector<LinearLayoutGroup::Member> LinearLayoutGroup::MeasureMembers(int axis) const {
  const bool expands = axis == 0 ? m_ChildForceExpandWidth : m_ChildForceExpandHeight;
  std::vector<Member> members;
  for (const auto& rect : Members()) {
    const float own = rect->SizeDelta()[axis];
    // A child that is not controlled asks for the size it has, as min and as preferred, so a lack
    // of room cannot shrink it.
    LayoutSize size = Controls(axis) ? Layout::Measure(*rect, axis) : LayoutSize{own, own, 0};
    if (expands) size.flexible = std::max(size.flexible, 1.0f);
    members.push_back({rect, size});
  }
  return members;
}

// With the spacing, without the padding.
LayoutSize LinearLayoutGroup::Total(const std::vector<Member>& members, int axis) const {
  const bool inLine = axis == m_Axis;
  // Without the empty check, size() - 1 would wrap round to a huge number.
  const float gaps = inLine && !members.empty() ? m_Spacing * static_cast<float>(members.size() - 1) : 0;
  const auto join = [inLine](float a, float b) { return inLine ? a + b : std::max(a, b); };
  LayoutSize total{gaps, gaps, 0};
  for (const auto& [rect, size] : members) {
    total = {join(total.min, size.min), join(total.preferred, size.preferred), join(total.flexible, size.flexible)};
  }
  return total;
}

void LinearLayoutGroup::ArrangeInLine(const std::vector<Member>& members, int axis) const {
  const LayoutSize total = Total(members, axis);
  const float room = RoomAlong(axis);
  // How far every child gets from min to preferred: totals of 100 and 200 in a room of 150 give
  // 0.5, so each is halfway.
  const float towardPreferred = Maths::InverseLerp(total.min, total.preferred, room);
  // Never negative, so room - spare below is the smaller of the room and the preferred total.
  const float spare = std::max(room - total.preferred, 0.0f);
  // A spare 60 over flexible shares of 1 and 2 gives 20 per share, so those children grow by 20
  // and 40.
  const float perShare = total.flexible > 0 ? spare / total.flexible : 0;

  // Children that overflow start at the padding, whatever the alignment.
  float start = StartAlong(axis, total.flexible > 0 ? room : room - spare);
  for (const Member& member : members) {
    const LayoutSize& size = member.size;
    const float length = Maths::Lerp(size.min, size.preferred, towardPreferred) + size.flexible * perShare;
    PlaceInSlot(member, axis, start, length);
    start += length + m_Spacing;
  }
}

void LinearLayoutGroup::ArrangeAcross(const std::vector<Member>& members, int axis) const {
  const float room = RoomAlong(axis);
  for (const Member& member : members) {
    const LayoutSize& size = member.size;
    // With min 50 and preferred 120, a room of 300 gives 120, or 300 if the child is flexible. A
    // room of 30 gives an inflexible child 50, which overflows.
    const float length = Maths::Clamp(room, size.min, size.flexible > 0 ? room : size.preferred);
    PlaceInSlot(member, axis, StartAlong(axis, length), length);
  }
}

void LinearLayoutGroup::PlaceInSlot(const Member& member, int axis, float start, float length) const {
  if (!member.rect) return;
  const float size = Controls(axis) ? length : member.size.preferred;
  // A child that keeps its size is aligned within its slot: 60 wide in a slot of 100 and centred,
  // it starts 20 further on.
  Place(*member.rect, axis, start + (length - size) * AlignmentAlong(axis), size);
}

REFLECT(LinearLayoutGroup, type) {
  type.Saved("m_Spacing", &LinearLayoutGroup::m_Spacing);
  type.Saved("m_ChildControlWidth", &LinearLayoutGroup::m_ChildControlWidth);
  type.Saved("m_ChildControlHeight", &LinearLayoutGroup::m_ChildControlHeight);
  type.Saved("m_ChildForceExpandWidth", &LinearLayoutGroup::m_ChildForceExpandWidth);
  type.Saved("m_ChildForceExpandHeight", &LinearLayoutGroup::m_ChildForceExpandHeight);
  type.Property("Spacing", &LinearLayoutGroup::Spacing, &LinearLayoutGroup::SetSpacing);
  type.Property("ChildControlWidth", &LinearLayoutGroup::ChildControlWidth, &LinearLayoutGroup::SetChildControlWidth);
  type.Property("ChildControlHeight", &LinearLayoutGroup::ChildControlHeight,
                &LinearLayoutGroup::SetChildControlHeight);
  type.Property("ChildForceExpandWidth", &LinearLayoutGroup::ChildForceExpandWidth,
                &LinearLayoutGroup::SetChildForceExpandWidth);
  type.Property("ChildForceExpandHeight", &LinearLayoutGroup::ChildForceExpandHeight,
                &LinearLayoutGroup::SetChildForceExpandHeight);
}

// The axis is not saved, as the constructor of each class fixes it.
REFLECT(HorizontalLayoutGroup, type) {}
REFLECT(VerticalLayoutGroup, type) {}

}  // namespace Runtime
