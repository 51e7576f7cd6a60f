#pragma once

#include <algorithm>
#include <utility>

#include "client/ui/framework/binding/scroll_direction.h"
#include "runtime/core/maths/vector.h"
#include "runtime/toolkit/layout/layout_group.h"

namespace Engine {

// The frame that the virtualised lists measure in: positions along the scroll axis, counted from the start of the
// list, for each of the four modes (vertical or horizontal, forward or reverse). The content is anchored at the edge
// of the viewport where the list starts, with its pivot at its upper left; an item is anything with the four edges
// of a cell, measured from the content's corner where the list starts.
struct ListGeometry {
  bool vertical = true;
  bool reverse = false;

  ListGeometry(ScrollDirection direction, bool reversed)
      : vertical(direction == ScrollDirection::Vertical), reverse(reversed) {}

  // The content's anchors: one edge of the viewport, its whole length along the other axis.
  std::pair<Runtime::Vector2, Runtime::Vector2> ContentAnchors() const {
    if (vertical)
      return reverse ? std::pair{Runtime::Vector2(0, 0), Runtime::Vector2(1, 0)}
                     : std::pair{Runtime::Vector2(0, 1), Runtime::Vector2(1, 1)};
    return reverse ? std::pair{Runtime::Vector2(1, 0), Runtime::Vector2(1, 1)}
                   : std::pair{Runtime::Vector2(0, 0), Runtime::Vector2(0, 1)};
  }
  int Axis() const { return vertical ? 1 : 0; }

  // Where an item begins and ends.
  template <class Item>
  float Head(const Item& item) const {
    return vertical ? (reverse ? item.Bottom() : -item.Top()) : (reverse ? -item.Right() : item.Left());
  }
  template <class Item>
  float Tail(const Item& item) const {
    return vertical ? (reverse ? item.Top() : -item.Bottom()) : (reverse ? -item.Left() : item.Right());
  }
  // What the two edges of the items read while there are none.
  float EmptyHead(const Runtime::RectOffset& pad) const {
    return vertical ? (reverse ? pad.bottom : pad.top) : (reverse ? pad.right : pad.left);
  }
  float EmptyTail(const Runtime::RectOffset& pad) const {
    return vertical ? (reverse ? pad.top : pad.bottom) : (reverse ? pad.left : pad.right);
  }

  // The window of the list that the view shows, widened by `margin`: `position` and `size` are the content's anchored
  // position and size, `view` the list's own size.
  float ActiveHead(Runtime::Vector2 position, Runtime::Vector2 size, float margin) const {
    return Offset(position, size) - margin;
  }
  float ActiveTail(Runtime::Vector2 position, Runtime::Vector2 size, Runtime::Vector2 view, float margin) const {
    return Offset(position, size) + view[Axis()] + margin;
  }
  // How far the content has scrolled from the start of the list.
  float Offset(Runtime::Vector2 position, Runtime::Vector2 size) const {
    return vertical ? (reverse ? size.y - position.y : position.y) : (reverse ? size.x + position.x : -position.x);
  }
  // The content's anchored position that has scrolled it by `offset`, but no further than `room` (the content's size
  // less the viewport's). The other coordinate stays.
  Runtime::Vector2 Target(float offset, Runtime::Vector2 room, Runtime::Vector2 size, Runtime::Vector2 position) const {
    if (vertical) {
      const float a = std::min(offset, room.y);
      return {position.x, reverse ? size.y - a : a};
    }
    const float a = std::min(offset, room.x);
    return {reverse ? a - size.x : -a, position.y};
  }

  // Puts an item at the start, after another or before another, along the scroll axis.
  template <class Item>
  void PlaceFirst(const Item& item, const Runtime::RectOffset& pad) const {
    if (vertical) {
      reverse ? item.SetBottom(pad.bottom) : item.SetTop(-pad.top);
    } else {
      reverse ? item.SetRight(-pad.right) : item.SetLeft(pad.left);
    }
  }
  template <class Item, class Other>
  void PlaceAfter(const Item& item, const Other& before, float spacing) const {
    if (vertical) {
      reverse ? item.SetBottom(before.Top() + spacing) : item.SetTop(before.Bottom() - spacing);
    } else {
      reverse ? item.SetRight(before.Left() - spacing) : item.SetLeft(before.Right() + spacing);
    }
  }
  template <class Item, class Other>
  void PlaceBefore(const Item& item, const Other& after, float spacing) const {
    if (vertical) {
      reverse ? item.SetTop(after.Bottom() - spacing) : item.SetBottom(after.Top() + spacing);
    } else {
      reverse ? item.SetLeft(after.Right() + spacing) : item.SetRight(after.Left() - spacing);
    }
  }
};

}  // namespace Engine
