#pragma once

#include <vector>

#include "client/ui/lists/scroll_cell.h"

namespace Runtime {
class ScrollRect;
}

namespace Engine {

class UITableView;

// One row of a vertical table, or one column of a horizontal one. Its cells are taken from the table's pool when it
// is made and go back there when it is cleared; in between the group only moves and is refilled.
class UIScrollGroup {
 public:
  explicit UIScrollGroup(Runtime::Handle<UITableView> table) : TableView(table) {}

  void Create(const Runtime::ScrollRect& rect, int count, const UIScrollViewEvent& onCreated);
  void Clear();

  // Of the first cell, or 0 without cells. Writing sets every cell; writing an edge zeroes its other coordinate.
  float Width() const { return First() ? First()->Width() : 0; }
  float Height() const { return First() ? First()->Height() : 0; }
  float Left() const { return First() ? First()->Left() : 0; }
  float Top() const { return First() ? First()->Top() : 0; }
  float Right() const { return First() ? First()->Right() : 0; }
  float Bottom() const { return First() ? First()->Bottom() : 0; }
  void SetWidth(float value) const { ForEach(&UIScrollCell::SetWidth, value); }
  void SetHeight(float value) const { ForEach(&UIScrollCell::SetHeight, value); }
  void SetLeft(float value) const { ForEach(&UIScrollCell::SetLeft, value); }
  void SetTop(float value) const { ForEach(&UIScrollCell::SetTop, value); }
  void SetRight(float value) const { ForEach(&UIScrollCell::SetRight, value); }
  void SetBottom(float value) const { ForEach(&UIScrollCell::SetBottom, value); }

  int DataIndex() const { return mDataIndex; }
  void SetDataIndex(int index) { mDataIndex = index; }

  void SetAnchors(Runtime::Vector2 min, Runtime::Vector2 max) const;
  // Spreads the cells across, from `top` or `left`, with that gap between them.
  void SetVertical(float top, float spacing) const;
  void SetHorizontal(float left, float spacing) const;
  // Shows the cells that have data, or hides all.
  void Show(bool value) const;
  // Fills the cells with the data of group `index`. False when a callback laid the table out anew meanwhile, which may
  // have dropped this group: the caller then touches it no more.
  bool UpdateContent(const ScrollDataList& data, int index, const UIScrollViewEvent& onUpdated) const;

  std::vector<Runtime::Handle<UIScrollCell>> ScrollGroup;
  Runtime::Handle<UITableView> TableView;

 private:
  const UIScrollCell* First() const { return ScrollGroup.empty() ? nullptr : ScrollGroup.front().Get(); }
  void ForEach(void (UIScrollCell::*set)(float) const, float value) const {
    for (const auto& cell : ScrollGroup) {
      if (cell) (cell.Get()->*set)(value);
    }
  }

  int mDataIndex = -1;
};

}  // namespace Engine
