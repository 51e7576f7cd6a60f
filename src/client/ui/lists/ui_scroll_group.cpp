/*
 * Treats the cells of one row or column of a table as a unit. Create borrows them from the table's
 * pool and Clear gives them back; between the two they are spaced, shown and refilled. Cell i of
 * group g stands for data item g * cell count + i, a rule that Show and UpdateContent must share.
 */
#include "client/ui/lists/ui_scroll_group.h"

#include "client/ui/lists/ui_table_view.h"
#include "runtime/scene/game_object.h"
#include "runtime/toolkit/controls/scroll_rect.h"

namespace Engine {

using namespace Runtime;

void UIScrollGroup::Create(const ScrollRect& rect, int count, const UIScrollViewEvent& onCreated) {
  ScrollGroup.reserve(count);
  for (int i = 0; i < count; ++i) {
    const Handle<UIScrollCell> cell = TableView->GetCellFromPool(rect.Content());
    // A pool that yields no cell makes the group shorter but leaves no null entry.
    if (!cell) continue;
    cell->GetGameObject()->SetActive(true);
    ScrollGroup.push_back(cell);
    if (onCreated) onCreated(cell);
  }
}

void UIScrollGroup::Clear() {
  for (const auto& cell : ScrollGroup) {
    if (cell && TableView) TableView->ReturnCellToPool(cell);
  }
  ScrollGroup.clear();
}

void UIScrollGroup::SetAnchors(Vector2 min, Vector2 max) const {
  for (const auto& cell : ScrollGroup) {
    if (cell) cell->SetAnchors(min, max);
  }
}

void UIScrollGroup::SetVertical(float top, float spacing) const {
  // The first cell's height stands for all. With height 100, spacing 10, top 5 and a pivot of 0.5,
  // cell 2 lands at 110 * 2 + 5 + 50 = 275.
  const float height = Height();
  for (size_t i = 0; i < ScrollGroup.size(); ++i) {
    const auto& cell = ScrollGroup[i];
    if (!cell) continue;
    const auto rect = cell->Rect();
    rect->SetAnchoredPosition(
        {rect->AnchoredPosition().x, (height + spacing) * static_cast<float>(i) + top + height * rect->Pivot().y});
  }
}

void UIScrollGroup::SetHorizontal(float left, float spacing) const {
  const float width = Width();
  for (size_t i = 0; i < ScrollGroup.size(); ++i) {
    const auto& cell = ScrollGroup[i];
    if (!cell) continue;
    const auto rect = cell->Rect();
    rect->SetAnchoredPosition(
        {(width + spacing) * static_cast<float>(i) + left + width * rect->Pivot().x, rect->AnchoredPosition().y});
  }
}

void UIScrollGroup::Show(bool value) const {
  const auto count = static_cast<int>(ScrollGroup.size());
  const auto data = static_cast<int>(TableView->Data()->size());
  for (int i = 0; i < count; ++i) {
    const auto& cell = ScrollGroup[i];
    // With 4 cells, group 2 and 10 data items, cells 0 and 1 hold items 8 and 9 and the other two
    // are hidden.
    const bool shown = value && i + mDataIndex * count < data;
    if (cell && cell->GetGameObject()->IsActiveSelf() != shown) cell->GetGameObject()->SetActive(shown);
  }
}

bool UIScrollGroup::UpdateContent(const ScrollDataList& data, int index, const UIScrollViewEvent& onUpdated) const {
  // Nothing of this group, nor the data, is read after a callback before the table says that both are still there.
  const Handle<UITableView> table = TableView;
  const int pass = table->LayoutPasses();
  const auto whole = [&] { return table && table->LayoutPasses() == pass; };
  const auto count = static_cast<int>(ScrollGroup.size());
  for (int i = 0; i < count; ++i) {
    // Copied, not referenced, because a callback may clear the vector while the cell is in use.
    const Handle<UIScrollCell> cell = ScrollGroup[i];
    if (!cell) continue;
    cell->GetTransform()->SetLocalScale(Vector3::One());
    const int d = index * count + i;
    if (d < static_cast<int>(data.size())) {
      cell->SetDataIndex(d);
      cell->UpdateContent(data[d]);
      if (!whole()) return false;
      if (onUpdated) onUpdated(cell);
      // Checked again, since the listener can cause a new layout just as the cell's own update
      // can.
      if (!whole()) return false;
    } else {
      // -1 marks a cell without data; hiding it is left to Show.
      cell->SetDataIndex(-1);
    }
  }
  return true;
}

}  // namespace Engine
