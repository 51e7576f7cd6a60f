// How the table lays its groups out and recycles them as the content scrolls.
#include <cmath>

#include "client/foundation/utils/numeric.h"
#include "client/ui/lists/list_geometry.h"
#include "client/ui/lists/scroll_content.h"
#include "client/ui/lists/ui_table_view.h"
#include "framework/base/log.h"
#include "runtime/scene/game_object.h"
#include "runtime/toolkit/controls/scroll_rect.h"

namespace Engine {

using namespace Runtime;
namespace Log = Framework::Log;

namespace {

// How many cells of `cell` with `spacing` between them fit in `room`: a trailing cell counts without a gap after it.
int FitCount(float room, float cell, float spacing) {
  const int fit = std::max(static_cast<int>(std::floor(room / (cell + spacing))), 1);
  return spacing * fit + cell * (fit + 1) <= room ? fit + 1 : fit;
}

}  // namespace

// ---- Measures ----

bool UITableView::ComputeRowsAndColumns() {
  if (!m_ScrollRect || !m_ScrollRect->Viewport()) return false;
  const Vector2 view = m_ScrollRect->Viewport()->Size();
  const RectOffset& pad = m_ContentPadding;
  const Vector2 cell = m_DefaultCellSize;
  // With no room to advance, every pass over the groups would run for ever.
  if (!(cell.x + m_Spacing.x > 0) || !(cell.y + m_Spacing.y > 0)) {
    if (!std::exchange(m_LayoutRefused, true)) {
      Log::Error(
          "[UITableView] {}: cells of {} x {} with spacing ({}, {}) leave no room to lay out; no cells are made.",
          GetGameObject()->Name(), cell.x, cell.y, m_Spacing.x, m_Spacing.y);
    }
    m_Row = m_Col = 0;
    return false;
  }
  m_LayoutRefused = false;
  m_Col = FitCount(view.x - pad.left - pad.right, cell.x, m_Spacing.x);
  m_Row = FitCount(view.y - pad.top - pad.bottom, cell.y, m_Spacing.y);
  return true;
}

float UITableView::AxisSize(int group) const {
  return GetCellSize(group)[m_ScrollDirection == ScrollDirection::Vertical ? 1 : 0];
}

float UITableView::AxisSpacing() const { return m_Spacing[m_ScrollDirection == ScrollDirection::Vertical ? 1 : 0]; }

void UITableView::PrepareLayout() {
  const int screenful = m_Row * m_Col;
  const int count = static_cast<int>(m_ScrollData->size());
  if (count < screenful && OnCreatePlaceholder) OnCreatePlaceholder(screenful - count, m_ScrollData);
  if (m_FillEmpty) {
    const int placeholders = m_EmptyFillCount != 0 ? m_EmptyFillCount : screenful;
    for (int i = 0; i < placeholders; ++i) {
      if (!m_NativeData) {
        m_ScrollData->push_back(UILuaScrollData::Create());
      } else if (OnCreatePlaceholder) {
        OnCreatePlaceholder(1, m_ScrollData);
      }
    }
  }
  ComputeContentSize();
}

void UITableView::ComputeContentSize() {
  const int perGroup = CellsPerGroup();
  const int count = static_cast<int>(m_ScrollData->size());
  m_GroupCount = perGroup > 0 ? (count + perGroup - 1) / perGroup : 0;
  float extent = 0;
  if (HasUniformGroups()) {
    extent = m_GroupCount > 0 ? m_GroupCount * AxisSize(0) + (m_GroupCount - 1) * AxisSpacing() : 0;
  } else {
    for (int g = 0; g < m_GroupCount; ++g) extent += (g > 0 ? AxisSpacing() : 0) + AxisSize(g);
  }
  const RectOffset& pad = m_ContentPadding;
  const Vector2 own = m_RectTransform->Size();
  const auto content = m_ScrollRect->Content();
  Vector2 size = content->SizeDelta();
  if (m_ScrollDirection == ScrollDirection::Vertical) {
    size.y = std::max(extent + pad.top + pad.bottom, own.y);
    m_Offset = AlignmentOffset();
  } else {
    size.x = std::max(extent + pad.left + pad.right, own.x);
    const float n = static_cast<float>(m_Row);
    m_Offset =
        (m_ScrollRect->Viewport()->Size().y - m_DefaultCellSize.y * n - m_Spacing.y * (n - 1) - pad.top - pad.bottom) *
        0.5f;
  }
  const Vector2 before = content->Size();
  content->SetSizeDelta(size);
  // A reverse list is measured from the content's far edge: growing it must not move what the view shows.
  if (m_ScrollReverse) {
    const Vector2 grown = content->Size() - before;
    const Vector2 position = content->AnchoredPosition();
    content->SetAnchoredPosition(m_ScrollDirection == ScrollDirection::Vertical
                                     ? Vector2(position.x, position.y + grown.y)
                                     : Vector2(position.x - grown.x, position.y));
  }
}

float UITableView::AlignmentOffset() const {
  const float n = static_cast<float>(m_Col);
  const float rest = m_ScrollRect->Viewport()->Size().x - m_ContentPadding.left - m_ContentPadding.right -
                     (n * m_DefaultCellSize.x + (n - 1) * m_Spacing.x);
  switch (m_HorizontalAlignment) {
    case UIHorizontalAlignment::Center:
      return rest * 0.5f;
    case UIHorizontalAlignment::Right:
      return rest;
    default:
      return 0;
  }
}

float UITableView::GetScrollOffset(int group) const {
  if (HasUniformGroups()) return group > 0 ? group * (AxisSpacing() + AxisSize(0)) : 0;
  float offset = 0;
  for (int i = 0; i < group; ++i) offset += AxisSpacing() + AxisSize(i);
  return offset;
}

Vector2 UITableView::GetTargetPosition(int group) const {
  const auto content = m_ScrollRect->Content();
  const Vector2 size = content->Size();
  const Vector2 room = size - m_ScrollRect->Viewport()->Size();
  return ListGeometry(m_ScrollDirection, m_ScrollReverse)
      .Target(GetScrollOffset(group), room, size, content->AnchoredPosition());
}

UITableView::Edges UITableView::MeasureEdges() const {
  const ListGeometry mode(m_ScrollDirection, m_ScrollReverse);
  const auto content = m_ScrollRect->Content();
  const Vector2 position = content->AnchoredPosition();
  const Vector2 size = content->Size();
  return {m_Groups.empty() ? mode.EmptyHead(m_ContentPadding) : mode.Head(m_Groups.front()),
          m_Groups.empty() ? mode.EmptyTail(m_ContentPadding) : mode.Tail(m_Groups.back()),
          mode.ActiveHead(position, size, m_ActivePadding),
          mode.ActiveTail(position, size, m_RectTransform->Size(), m_ActivePadding)};
}

bool UITableView::IsVisible(const UIScrollGroup& group, const Edges& edges) const {
  const ListGeometry mode(m_ScrollDirection, m_ScrollReverse);
  const auto inside = [&](float at) { return edges.activeHead <= at && at <= edges.activeTail; };
  return inside(mode.Head(group)) || inside(mode.Tail(group));
}

// ---- Placing groups ----

void UITableView::PlaceFirst(const UIScrollGroup& group) const {
  ListGeometry(m_ScrollDirection, m_ScrollReverse).PlaceFirst(group, m_ContentPadding);
}

void UITableView::PlaceAfter(const UIScrollGroup& group, const UIScrollGroup& before) const {
  ListGeometry(m_ScrollDirection, m_ScrollReverse).PlaceAfter(group, before, AxisSpacing());
}

void UITableView::PlaceBefore(const UIScrollGroup& group, const UIScrollGroup& after) const {
  ListGeometry(m_ScrollDirection, m_ScrollReverse).PlaceBefore(group, after, AxisSpacing());
}

void UITableView::PlaceAbsolute(const UIScrollGroup& group, int index) const {
  const float o = GetScrollOffset(index);
  const RectOffset& pad = m_ContentPadding;
  if (m_ScrollDirection == ScrollDirection::Vertical) {
    m_ScrollReverse ? group.SetBottom(o + pad.bottom) : group.SetTop(-pad.top - o);
  } else {
    m_ScrollReverse ? group.SetRight(-pad.right - o) : group.SetLeft(o + pad.left);
  }
}

void UITableView::PlaceAcross(const UIScrollGroup& group) const {
  if (m_ScrollDirection == ScrollDirection::Vertical) {
    group.SetHorizontal(m_Offset + m_ContentPadding.left, m_Spacing.x);
  } else {
    group.SetVertical(m_Offset + m_ContentPadding.top, m_Spacing.y);
  }
}

void UITableView::ReplaceAllAcross() const {
  for (const UIScrollGroup& group : m_Groups) PlaceAcross(group);
}

// ---- Making and moving groups ----

UIScrollGroup UITableView::MakeGroup(int index) {
  UIScrollGroup group(this);
  group.Create(*m_ScrollRect, CellsPerGroup(), {this, &UITableView::AdoptCell});
  UpdateGroup(group, index);
  return group;
}

void UITableView::AdoptCell(Handle<UIScrollCell> cell) {
  cell->SetScrollable(this);
  cell->UpdateScrollRect(GetGameObject());
  CallScript("UITableView", "OnCellCreated", OnCellCreated, cell);
}

void UITableView::CreateGroup(int index, bool absolute) {
  const int pass = m_LayoutPasses;
  UIScrollGroup group = MakeGroup(index);
  // Made for a layout that a script's callback has replaced.
  if (m_LayoutPasses != pass) return group.Clear();
  if (absolute && m_Groups.empty()) {
    PlaceAbsolute(group, index);
  } else if (m_Groups.empty()) {
    PlaceFirst(group);
  } else {
    PlaceAfter(group, m_Groups.back());
  }
  PlaceAcross(group);
  m_Groups.push_back(std::move(group));
}

void UITableView::PrependGroup(int index) {
  const int pass = m_LayoutPasses;
  UIScrollGroup group = MakeGroup(index);
  if (m_LayoutPasses != pass) return group.Clear();
  PlaceAbsolute(group, index);
  PlaceAcross(group);
  m_Groups.push_front(std::move(group));
}

void UITableView::NotifyCellUpdated(Handle<UIScrollCell> cell) const {
  CallScript("UITableView", "OnCellUpdated", OnCellUpdated, cell);
}

bool UITableView::UpdateGroup(UIScrollGroup& group, int index) const {
  group.SetDataIndex(index);
  if (index < 0 || index >= m_GroupCount) {
    group.Show(false);
    return true;
  }
  const float extent = AxisSize(index);
  m_ScrollDirection == ScrollDirection::Vertical ? group.SetHeight(extent) : group.SetWidth(extent);
  // Held here: a script may give the table other data while the cells are filled.
  const std::shared_ptr<ScrollDataList> data = m_ScrollData;
  if (!group.UpdateContent(*data, index, m_NotifyCellUpdated)) return false;
  group.Show(true);
  return true;
}

void UITableView::MoveLastToFront() {
  if (m_Groups.empty()) return;
  // Only a new layout, which the update reports, takes groups out of the list: the node stays.
  const auto at = std::prev(m_Groups.end());
  if (!UpdateGroup(*at, m_Groups.front().DataIndex() - 1)) return;
  PlaceBefore(*at, m_Groups.front());
  PlaceAcross(*at);
  m_Groups.splice(m_Groups.begin(), m_Groups, at);
}

void UITableView::MoveFirstToBack() {
  if (m_Groups.empty()) return;
  const auto at = m_Groups.begin();
  if (!UpdateGroup(*at, m_Groups.back().DataIndex() + 1)) return;
  PlaceAfter(*at, m_Groups.back());
  PlaceAcross(*at);
  m_Groups.splice(m_Groups.end(), m_Groups, at);
}

void UITableView::RefreshGroups() {
  // Placing along the axis zeroes the cross coordinate, which the cross placement then puts back: a group that lies in
  // its place already is left there, which saves a reload in place two moves of every cell.
  const ListGeometry mode(m_ScrollDirection, m_ScrollReverse);
  const float spacing = AxisSpacing();
  ++m_LayoutPasses;
  const UIScrollGroup* previous = nullptr;
  for (UIScrollGroup& group : m_Groups) {
    if (!UpdateGroup(group, previous ? previous->DataIndex() + 1 : group.DataIndex())) return;
    if (previous && mode.Head(group) != mode.Tail(*previous) + spacing) PlaceAfter(group, *previous);
    PlaceAcross(group);
    previous = &group;
  }
}

void UITableView::ResetFirstGroup() {
  if (!m_Groups.empty()) {
    UIScrollGroup& head = m_Groups.front();
    head.SetDataIndex(0);
    PlaceFirst(head);
    PlaceAcross(head);
  }
  ScrollContent::Rewind(*m_ScrollRect, m_ScrollDirection == ScrollDirection::Vertical ? 1 : 0);
  m_ScrollPosition = m_ScrollRect->NormalizedPosition();
}

void UITableView::RecoverHeadIndex() {
  // A reverse list keeps its head's own index: the walk below measures the forward geometry.
  if (m_Groups.empty() || m_ScrollReverse) return;
  UIScrollGroup& head = m_Groups.front();
  const RectOffset& pad = m_ContentPadding;
  int i = 0;
  if (m_ScrollDirection == ScrollDirection::Horizontal) {
    float at = pad.left;
    for (; at < head.Left() && !Utils::Equal(at, head.Left()) && i <= m_GroupCount; ++i)
      at += AxisSize(i) + m_Spacing.x;
    head.SetDataIndex(at >= head.Right() ? i - 1 : i);
  } else {
    float at = -pad.top;
    for (; at > head.Top() && !Utils::Equal(at, head.Top()) && i <= m_GroupCount; ++i) at -= AxisSize(i) + m_Spacing.y;
    head.SetDataIndex(at <= head.Bottom() ? i - 1 : i);
  }
}

// ---- Scrolling ----

void UITableView::RaiseValueChanged() const { ScrollContent::RaiseValueChanged(*m_ScrollRect); }

void UITableView::OnScroll(Vector2 position) {
  // Before the table has measured its viewport there is nothing to lay out.
  if (CellsPerGroup() <= 0 || !m_ScrollRect->Content()) return;
  Reuse(position - m_ScrollPosition);
  Fill();
  m_ScrollPosition = position;
}

void UITableView::Reuse(Vector2 change) {
  const bool vertical = m_ScrollDirection == ScrollDirection::Vertical;
  float along = change[vertical ? 1 : 0];
  if (m_ScrollReverse) along = -along;
  if (along == 0 || m_Groups.empty()) return;
  // Towards the end of the list: groups that have left at the head go to the tail, and the other way round.
  if ((!vertical && along > 0) || (vertical && along < 0)) {
    for (Edges edges = MeasureEdges();
         !m_Groups.empty() && edges.activeHead >= edges.cellsHead + AxisSize(m_Groups.front().DataIndex());) {
      MoveFirstToBack();
      const Edges next = MeasureEdges();
      if (!(next.cellsHead > edges.cellsHead)) break;
      edges = next;
    }
  } else {
    for (Edges edges = MeasureEdges(); LastGroupIsOutside(edges);) {
      MoveLastToFront();
      const Edges next = MeasureEdges();
      if (!(next.cellsTail < edges.cellsTail)) break;
      edges = next;
    }
  }
}

bool UITableView::LastGroupIsOutside(const Edges& edges) const {
  return !m_Groups.empty() && edges.activeTail <= edges.cellsTail - AxisSize(m_Groups.back().DataIndex());
}

void UITableView::Fill() {
  if (CellsPerGroup() <= 0 || !m_Template) return;
  if (m_Groups.empty()) CreateGroup(0, false);
  // A group that only touches the window's end is not needed: the reuse pass would move it away again, and this pass
  // make a new one in its place, one more each time. Each new group must take the edge further; one whose cells are
  // gone would not, and ends the pass.
  const float spacing = AxisSpacing();
  for (Edges edges = MeasureEdges(); !m_Groups.empty() && edges.activeTail > edges.cellsTail + spacing;) {
    CreateGroup(m_Groups.back().DataIndex() + 1, false);
    const Edges next = MeasureEdges();
    if (!(next.cellsTail > edges.cellsTail)) break;
    edges = next;
  }
  // Before a head that is not the first group lies the gap between two groups, not the padding at the start.
  for (Edges edges = MeasureEdges();
       !m_Groups.empty() && m_Groups.front().DataIndex() > 0 && edges.cellsHead > edges.activeHead + spacing;) {
    // A group that still shows at the tail stays there.
    if (m_Groups.size() >= 2 && LastGroupIsOutside(edges)) {
      MoveLastToFront();
    } else {
      PrependGroup(m_Groups.front().DataIndex() - 1);
    }
    const Edges next = MeasureEdges();
    if (!(next.cellsHead < edges.cellsHead)) break;
    edges = next;
  }
}

}  // namespace Engine
