#pragma once

#include <vector>

#include "runtime/toolkit/layout/layout_widget.h"

namespace Runtime {

struct RectOffset {
  float left = 0;
  float right = 0;
  float top = 0;
  float bottom = 0;

  bool operator==(const RectOffset&) const = default;
};

// Places its object's active children, and anchors them to its top left corner.
class LayoutGroup : public LayoutWidget, public ILayoutElement, public ILayoutController {
 public:
  RectOffset Padding() const { return m_Padding; }
  void SetPadding(RectOffset padding) { Change(m_Padding, padding); }
  // Where the children go when they leave room.
  TextAnchor ChildAlignment() const { return m_ChildAlignment; }
  void SetChildAlignment(TextAnchor alignment) { Change(m_ChildAlignment, alignment); }

  bool ArrangesChildren() const override { return true; }

 protected:
  LayoutGroup() = default;

  std::vector<Handle<RectTransform>> Members() const;
  float PaddingAlong(int axis) const;
  // Its size without the padding.
  float RoomAlong(int axis) const { return GetRect().Size()[axis] - PaddingAlong(axis); }
  // Here and below, distances run from the left and from the top. This is the share of spare room before a child.
  float AlignmentAlong(int axis) const;
  // Where children that take `length` together start.
  float StartAlong(int axis, float length) const;
  static void Place(RectTransform& child, int axis, float start, float size);

  void OnChildrenChanged() override { SetLayoutDirty(); }
  void OnChildExtentChanged() override { SetLayoutDirty(); }

 private:
  REFLECTED(LayoutGroup);

  RectOffset m_Padding;
  TextAnchor m_ChildAlignment = TextAnchor::UpperLeft;
};

}  // namespace Runtime
