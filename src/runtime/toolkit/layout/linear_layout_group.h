#pragma once

#include "runtime/toolkit/layout/layout_group.h"

namespace Runtime {

// Children in one row or one column. Each gets its least size, then as much of its preferred size as fits, then its
// share of what is left.
class LinearLayoutGroup : public LayoutGroup {
 public:
  float Spacing() const { return m_Spacing; }
  void SetSpacing(float spacing) { Change(m_Spacing, spacing); }
  // Whether it sizes the children by what they ask for. Otherwise each keeps its size.
  bool ChildControlWidth() const { return m_ChildControlWidth; }
  void SetChildControlWidth(bool controls) { Change(m_ChildControlWidth, controls); }
  bool ChildControlHeight() const { return m_ChildControlHeight; }
  void SetChildControlHeight(bool controls) { Change(m_ChildControlHeight, controls); }
  // Whether every child counts as flexible.
  bool ChildForceExpandWidth() const { return m_ChildForceExpandWidth; }
  void SetChildForceExpandWidth(bool expands) { Change(m_ChildForceExpandWidth, expands); }
  bool ChildForceExpandHeight() const { return m_ChildForceExpandHeight; }
  void SetChildForceExpandHeight(bool expands) { Change(m_ChildForceExpandHeight, expands); }

  LayoutSize SizeAlong(int axis) override;
  void Arrange(int axis) override;

 protected:
  explicit LinearLayoutGroup(int axis) : m_Axis(axis) {}

 private:
  REFLECTED(LinearLayoutGroup);

  struct Member {
    Handle<RectTransform> rect;
    LayoutSize size;
  };

  bool Controls(int axis) const { return axis == 0 ? m_ChildControlWidth : m_ChildControlHeight; }
  std::vector<Member> MeasureMembers(int axis) const;
  LayoutSize Total(const std::vector<Member>& members, int axis) const;
  void ArrangeInLine(const std::vector<Member>& members, int axis) const;
  void ArrangeAcross(const std::vector<Member>& members, int axis) const;
  void PlaceInSlot(const Member& member, int axis, float start, float length) const;

  int m_Axis;
  float m_Spacing = 0;
  bool m_ChildControlWidth = false;
  bool m_ChildControlHeight = false;
  bool m_ChildForceExpandWidth = true;
  bool m_ChildForceExpandHeight = true;
};

class HorizontalLayoutGroup final : public LinearLayoutGroup {
 public:
  HorizontalLayoutGroup() : LinearLayoutGroup(0) {}
};

class VerticalLayoutGroup final : public LinearLayoutGroup {
 public:
  VerticalLayoutGroup() : LinearLayoutGroup(1) {}
};

}  // namespace Runtime
