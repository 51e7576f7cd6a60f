#pragma once

#include "runtime/core/maths/vector.h"

// Automatic layout. Elements say how much room their object wants, and controllers hand it out: all widths first, so
// that a height may depend on a width. An axis is 0 for horizontal and 1 for vertical.
namespace Runtime {

class RectTransform;

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

// As fractions of a rectangle from its bottom left corner, like a pivot.
constexpr Vector2 AnchorPoint(TextAnchor anchor) {
  const int column = static_cast<int>(anchor) % 3;
  const int row = static_cast<int>(anchor) / 3;
  return {static_cast<float>(column) / 2, 1 - static_cast<float>(row) / 2};
}

// From an element, a negative number means that it has no opinion.
struct LayoutSize {
  float min = -1;
  float preferred = -1;
  float flexible = -1;  // its share of the room that is left when all have their preferred size
};

// For a component. Mark the layout dirty when an answer changes.
class ILayoutElement {
 public:
  virtual LayoutSize SizeAlong(int axis) = 0;
  // Of the elements on one object, the highest priority with an opinion wins, and then the greatest size.
  virtual int LayoutPriority() const { return 0; }

 protected:
  ~ILayoutElement() = default;
};

// For a component that sets sizes or places.
class ILayoutController {
 public:
  virtual void Arrange(int axis) = 0;
  // Those that size their own object run before those that place its children.
  virtual bool ArrangesChildren() const { return false; }

 protected:
  ~ILayoutController() = default;
};

namespace Layout {

// What the enabled elements on the object want. Nothing is negative, and preferred is at least min.
LayoutSize Measure(const RectTransform& rect, int axis);

// Has the object arranged before the next drawing, along with the layout groups that it is in.
void MarkDirty(RectTransform& rect);
// Arranges the object and all that is active below it.
void RebuildNow(RectTransform& rect);
// For the canvases: arranges all that is marked.
void RebuildDirty();

}  // namespace Layout
}  // namespace Runtime
