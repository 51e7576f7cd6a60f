/*
 * Shows a long data list with a small, reused set of cells placed along the scrolling axis of a
 * scroll rect. New data sizes the content first; then the cells are either refreshed in place or
 * destroyed and made again. Scrolling runs Reuse, which carries cells from the end left behind to
 * the end coming into view, and then Fill, which adds cells until the active window is covered.
 * The cells stay in list order from head to tail, and positions and indices are derived from the
 * neighbour. Script callbacks can start a new layout midway, so m_LayoutPasses is compared before
 * and after them and outdated work stops.
 */
#include "client/ui/lists/ui_scroll_view.h"

#include "client/foundation/utils/numeric.h"
#include "client/ui/framework/binding/widget_type.h"
#include "client/ui/lists/list_geometry.h"
#include "client/ui/lists/scroll_content.h"
#include "framework/base/log.h"
#include "runtime/motion/shortcuts/transform_tweens.h"
#include "runtime/motion/tweens.h"
#include "runtime/reflect/reflect.h"
#include "runtime/scene/game_object.h"
#include "runtime/scene/template.h"
#include "runtime/toolkit/controls/scroll_rect.h"

namespace Engine {

using namespace Runtime;
namespace Log = Framework::Log;
using CellList = std::list<Handle<UIScrollCell>>;

// ---- Life ----

void UIScrollView::Awake() {
  m_RectTransform = GetRectTransform();
  m_ScrollRect = GetComponent<ScrollRect>();
  if (!m_ScrollRect || !m_ScrollRect->Content()) return;
  ScrollContent::Anchor(*m_ScrollRect->Content(), ListGeometry(m_ScrollDirection, m_ScrollReverse));
  if (m_Template) m_DefaultCellSize = m_Template->GetRectTransform()->SizeDelta()[Vertical() ? 1 : 0];
  // Subscribed last, so a view without a scroll rect or content never receives scroll events.
  m_ScrollRect->OnValueChanged.Add({this, &UIScrollView::OnScroll});
}

void UIScrollView::OnDestroy() {
  // Their completions would reach a view that is going, and call the scripts.
  if (m_ScrollRect && m_ScrollRect->Content()) Tweens::Kill(m_ScrollRect->Content());
  // The member is emptied before the tweens are killed, so the loop walks a list that nothing else
  // can change.
  for (const auto& cell : std::exchange(m_ShiftingCells, {})) {
    if (cell) Tweens::Kill(cell->GetTransform());
  }
  m_ShiftDone = nullptr;
  OnCellCreated = nullptr;
  OnCellUpdated = nullptr;
  OnUpdateContent = nullptr;
}

// Judges by the size of cell 0 alone: 40 with a spacing of -40 gives 0 and is refused. The error
// is logged once per run of refusals, and the next layout with room arms it again.
bool UIScrollView::HasRoom() const {
  // With no room to advance, every pass over the cells would run for ever.
  if (GetCellSize(0) + m_Spacing > 0) {
    m_LayoutRefused = false;
    return true;
  }
  if (!std::exchange(m_LayoutRefused, true)) {
    Log::Error("[UIScrollView] {}: cells of {} with spacing {} leave no room to lay out; no cells are made.",
               GetGameObject()->Name(), GetCellSize(0), m_Spacing);
  }
  return false;
}

// ---- Data ----

void UIScrollView::SetData(std::shared_ptr<ScrollDataList> data) {
  // Null becomes an empty list, because the layout code reads the size without a null check.
  m_ScrollData = data ? std::move(data) : std::make_shared<ScrollDataList>();
  ReloadData(true);
}

// Without a reset the cells and the scroll position stay, and only contents, sizes and missing
// cells are brought up to date. With a reset the list starts again from its beginning.
void UIScrollView::ReloadData(bool isReset) {
  if (!m_ScrollRect || !m_ScrollRect->Content()) return;
  ComputeContentSize();
  if (!isReset) {
    RefreshCells();
    return Fill();
  }
  // Must come before the cells are destroyed, since it completes tweens that run on them.
  FinishShift();
  DestroyCells();
  m_ScrollRect->SetNormalizedPosition(m_ScrollRect->Content()->AnchorMin());
  // OnScroll does the refilling: with no cells left, Reuse returns at once and Fill starts again
  // from cell 0.
  RaiseValueChanged();
}

// Existing cells are reused where possible; with none, this falls back to a full reset, and
// keepOffset then has no effect.
void UIScrollView::Reload(std::shared_ptr<ScrollDataList> data, bool keepOffset) {
  if (!data) data = std::make_shared<ScrollDataList>();
  if (m_Cells.empty() || !m_ScrollRect || !m_ScrollRect->Content()) {
    m_ScrollData = std::move(data);
    ReloadData(true);
  } else {
    if (keepOffset) {
      // Done while m_ScrollData is still the old list, because the walk is bounded by the count
      // the present cells were laid out for.
      RecoverHeadIndex();
    } else {
      ResetFirstCell();
    }
    m_ScrollData = std::move(data);
    ComputeContentSize();
    RefreshCells();
  }
  OnReloaded.RaiseGuarded();
}

void UIScrollView::Reload(int dataCount, bool keepOffset) {
  auto data = std::make_shared<ScrollDataList>();
  // A negative count would turn into a huge unsigned size here; clamped, it gives an empty list.
  data->reserve(std::max(dataCount, 0));
  for (int i = 0; i < dataCount; ++i) data->push_back(std::make_shared<UILuaScrollData>());
  Reload(std::move(data), keepOffset);
}

void UIScrollView::ComputeContentSize() const {
  float extent = 0;
  const int count = static_cast<int>(m_ScrollData->size());
  // Spacing goes between cells only. Three cells of 100 with spacing 10 give 320; paddings of 5
  // and 5 make it 330, and a view 400 long raises the content to 400.
  for (int i = 0; i < count; ++i) extent += GetCellSize(i) + (i > 0 ? m_Spacing : 0);
  const auto content = m_ScrollRect->Content();
  const RectOffset& pad = m_ContentPadding;
  const Vector2 own = m_RectTransform->Size();
  Vector2 size = content->SizeDelta();
  if (Vertical()) {
    size.y = std::max(extent + pad.top + pad.bottom, own.y);
  } else {
    size.x = std::max(extent + pad.left + pad.right, own.x);
  }
  const Vector2 before = content->Size();
  content->SetSizeDelta(size);
  // A reverse list is measured from the content's far edge: growing it must not move what the view shows.
  if (m_ScrollReverse) {
    const Vector2 grown = content->Size() - before;
    const Vector2 position = content->AnchoredPosition();
    content->SetAnchoredPosition(Vertical() ? Vector2(position.x, position.y + grown.y)
                                            : Vector2(position.x - grown.x, position.y));
  }
}

// ---- Cells ----

void UIScrollView::UpdateContent(int index, Handle<UIScrollCell> cell) {
  CallScript("UIScrollView", "OnUpdateContent", OnUpdateContent, index, cell);
}

// Returns false when a callback has started another layout; the caller must then stop, as the cell
// may be destroyed and the list changed. An index outside the data is still stored, but the cell
// is switched off, so cells can wait beyond either end of the list.
bool UIScrollView::UpdateCell(Handle<UIScrollCell> cell, int index) const {
  if (!cell) return true;
  const int pass = m_LayoutPasses;
  cell->SetDataIndex(index);
  if (index >= 0 && index < static_cast<int>(m_ScrollData->size())) {
    Vertical() ? cell->SetHeight(GetCellSize(index)) : cell->SetWidth(GetCellSize(index));
    // The copied pointer keeps the row alive even if the cell's update replaces the whole data
    // list.
    cell->UpdateContent(std::shared_ptr((*m_ScrollData)[index]));
    if (m_LayoutPasses != pass) return false;
    cell->GetGameObject()->SetActive(true);
  } else {
    cell->GetGameObject()->SetActive(false);
  }
  CallScript("UIScrollView", "OnCellUpdated", OnCellUpdated, cell);
  return m_LayoutPasses == pass;
}

// Adds a cell at the tail. Until the last line it is not in m_Cells, so a layout started by a
// callback cannot destroy it, and this method has to do so itself.
void UIScrollView::CreateCell(int index) {
  if (!m_Template) return;
  const int pass = m_LayoutPasses;
  const Handle<UIScrollCell> cell = Instantiate(m_Template);
  cell->GetGameObject()->SetActive(true);
  const auto content = m_ScrollRect->Content();
  cell->SetAnchors(content->AnchorMin(), content->AnchorMax());
  cell->GetTransform()->SetParent(content, false);
  cell->SetScrollable(this);
  CallScript("UIScrollView", "OnCellCreated", OnCellCreated, cell);
  // Made for a layout that a script's callback has replaced.
  if (m_LayoutPasses != pass || !UpdateCell(cell, index)) return Destroy(cell->GetGameObject());
  if (m_Cells.empty() || !m_Cells.back()) {
    PlaceFirst(*cell);
  } else {
    PlaceAfter(*cell, *m_Cells.back());
  }
  m_Cells.push_back(cell);
}

void UIScrollView::PlaceFirst(const UIScrollCell& cell) const {
  ListGeometry(m_ScrollDirection, m_ScrollReverse).PlaceFirst(cell, m_ContentPadding);
  PlaceAcross(cell);
}

void UIScrollView::PlaceAfter(const UIScrollCell& cell, const UIScrollCell& before) const {
  ListGeometry(m_ScrollDirection, m_ScrollReverse).PlaceAfter(cell, before, m_Spacing);
  PlaceAcross(cell);
}

void UIScrollView::PlaceBefore(const UIScrollCell& cell, const UIScrollCell& after) const {
  ListGeometry(m_ScrollDirection, m_ScrollReverse).PlaceBefore(cell, after, m_Spacing);
  PlaceAcross(cell);
}

// Covers the axis that does not scroll: the padding insets the cell on both sides there, while
// ListGeometry places it along the list.
void UIScrollView::PlaceAcross(const UIScrollCell& cell) const {
  Vertical() ? cell.SetOffsetHorizontal(m_ContentPadding.left, m_ContentPadding.right)
             : cell.SetOffsetVertical(m_ContentPadding.top, m_ContentPadding.bottom);
}

void UIScrollView::MoveLastToFront() {
  if (m_Cells.empty() || !m_Cells.back() || !m_Cells.front()) return;
  // Only a new layout, which the update reports, takes cells out of the list: the node stays.
  const auto at = std::prev(m_Cells.end());
  const Handle<UIScrollCell> last = *at;
  // The new index is one below the head's. With the head at 0 the cell gets -1 and is switched
  // off.
  if (!UpdateCell(last, m_Cells.front()->DataIndex() - 1)) return;
  PlaceBefore(*last, *m_Cells.front());
  m_Cells.splice(m_Cells.begin(), m_Cells, at);
}

void UIScrollView::MoveFirstToBack() {
  if (!m_Cells.empty()) MoveToBack(m_Cells.begin());
}

// The iterator must point into m_Cells, and it may be any cell, not just the first. Among cells 3
// to 9, moving 5 leaves 3, 4, 6 to 9 and then 10: the others keep their indices until the next
// refresh.
void UIScrollView::MoveToBack(CellList::iterator cell) {
  if (m_Cells.empty() || !*cell || !m_Cells.back()) return;
  const Handle<UIScrollCell> moved = *cell;
  if (!UpdateCell(moved, m_Cells.back()->DataIndex() + 1)) return;
  PlaceAfter(*moved, *m_Cells.back());
  // Splicing relinks the node without copying it, so iterators to the cells stay valid.
  m_Cells.splice(m_Cells.end(), m_Cells, cell);
}

// The first live cell keeps its index and each later one takes its predecessor's plus one, which
// closes gaps: 3, 4, 6, 7 becomes 3, 4, 5, 6. Each is updated before it is placed, so its new size
// is already set.
void UIScrollView::RefreshCells() {
  ++m_LayoutPasses;
  Handle<UIScrollCell> previous;
  for (const Handle<UIScrollCell> cell : m_Cells) {
    if (!cell) continue;
    // Leaves at once on false, because the list under this loop may have been cleared.
    if (!UpdateCell(cell, previous ? previous->DataIndex() + 1 : cell->DataIndex())) return;
    if (previous) PlaceAfter(*cell, *previous);
    previous = cell;
  }
}

// Only the head is renumbered and placed; the refresh that follows in Reload carries the others
// along behind it.
void UIScrollView::ResetFirstCell() {
  if (!m_Cells.empty() && m_Cells.front()) {
    m_Cells.front()->SetDataIndex(0);
    PlaceFirst(*m_Cells.front());
  }
  ScrollContent::Rewind(*m_ScrollRect, Vertical() ? 1 : 0);
}

void UIScrollView::RecoverHeadIndex() const {
  // A reverse list keeps its head's own index: the walk below measures the forward geometry.
  if (m_Cells.empty() || !m_Cells.front() || m_ScrollReverse) return;
  const UIScrollCell& head = *m_Cells.front();
  const int count = static_cast<int>(m_ScrollData->size());
  int i = 0;
  if (!Vertical()) {
    float at = m_ContentPadding.left;
    // Steps over whole cells until the head's near edge is reached. With no padding, cells of 100
    // and spacing 10, a head at 220 is met after steps to 110 and 220, so its index is 2. The
    // tolerant comparison keeps rounding from adding one more step.
    for (; at < head.Left() && !Utils::Equal(at, head.Left()) && i <= count; ++i) at += GetCellSize(i) + m_Spacing;
    // A step that lands beyond the head's far edge has passed it, so the index before is taken. A
    // head from 115 to 165 is overshot at 220 with i at 2, which gives 1.
    m_Cells.front()->SetDataIndex(at >= head.Right() ? i - 1 : i);
  } else {
    // The same walk downwards, where positions fall from minus the top padding and the comparisons
    // turn round.
    float at = -m_ContentPadding.top;
    for (; at > head.Top() && !Utils::Equal(at, head.Top()) && i <= count; ++i) at -= GetCellSize(i) + m_Spacing;
    m_Cells.front()->SetDataIndex(at <= head.Bottom() ? i - 1 : i);
  }
}

void UIScrollView::DestroyCells() {
  // Counted before the cells go, so an update still in progress further up the call stack notices
  // and stops.
  ++m_LayoutPasses;
  for (const auto& cell : m_Cells) {
    if (cell) Destroy(cell->GetGameObject());
  }
  m_Cells.clear();
}

// ---- Scrolling ----

void UIScrollView::RaiseValueChanged() const { ScrollContent::RaiseValueChanged(*m_ScrollRect); }

// Values grow towards the end of the list in either direction, so the callers need no cases of
// their own. A list without cells, or with its first or last cell gone, is measured from the
// padding instead.
UIScrollView::Edges UIScrollView::MeasureEdges() const {
  const ListGeometry mode(m_ScrollDirection, m_ScrollReverse);
  const auto content = m_ScrollRect->Content();
  const Vector2 position = content->AnchoredPosition();
  const Vector2 size = content->Size();
  const bool empty = m_Cells.empty() || !m_Cells.front() || !m_Cells.back();
  return {empty ? mode.EmptyHead(m_ContentPadding) : mode.Head(*m_Cells.front()),
          empty ? mode.EmptyTail(m_ContentPadding) : mode.Tail(*m_Cells.back()),
          mode.ActiveHead(position, size, m_ActivePadding),
          mode.ActiveTail(position, size, m_RectTransform->Size(), m_ActivePadding)};
}

void UIScrollView::OnScroll(Vector2 position) {
  if (!m_ScrollRect->Content()) return;
  // Reuse comes before Fill so that cells that left the window are used again before new ones are
  // made.
  Reuse(position - m_ScrollPosition);
  Fill();
  m_ScrollPosition = position;
}

// A falling y in a vertical list, or a rising x in a horizontal one, moves towards the end; a
// reverse list swaps this. No change along the axis means nothing to reuse.
void UIScrollView::Reuse(Vector2 change) {
  float along = change[Vertical() ? 1 : 0];
  if (m_ScrollReverse) along = -along;
  if (along == 0 || m_Cells.empty()) return;
  // Each move must take the edge further; one onto a cell that is gone would not, and ends the pass.
  if ((!Vertical() && along > 0) || (Vertical() && along < 0)) {
    // The head cell moves once it lies wholly before the window. With the window from 250, a head
    // edge at 100 and a size of 100, the cell ends at 200 and goes to the back; with spacing 10
    // the next head edge is 210, its cell ends at 310, and the loop stops.
    for (Edges edges = MeasureEdges();
         !m_Cells.empty() && m_Cells.front() &&
         edges.activeHead >= edges.cellsHead + GetCellSize(m_Cells.front()->DataIndex());) {
      MoveFirstToBack();
      const Edges next = MeasureEdges();
      if (!(next.cellsHead > edges.cellsHead)) break;
      edges = next;
    }
  } else {
    for (Edges edges = MeasureEdges();
         !m_Cells.empty() && m_Cells.back() &&
         edges.activeTail <= edges.cellsTail - GetCellSize(m_Cells.back()->DataIndex());) {
      MoveLastToFront();
      const Edges next = MeasureEdges();
      if (!(next.cellsTail < edges.cellsTail)) break;
      edges = next;
    }
  }
}

// Window end 500, tail 320, spacing 10 and cells of 100: new cells bring the tail to 430 and then
// 540, where it stops. Cells are made past the last row too, switched off by UpdateCell.
void UIScrollView::Fill() {
  if (!m_Template || !HasRoom()) return;
  if (m_Cells.empty()) CreateCell(0);
  // A cell that only touches the window's end is not needed, as the reuse pass has it.
  for (Edges edges = MeasureEdges(); !m_Cells.empty() && edges.activeTail > edges.cellsTail + m_Spacing;) {
    CreateCell(m_Cells.back() ? m_Cells.back()->DataIndex() + 1 : 0);
    const Edges next = MeasureEdges();
    if (!(next.cellsTail > edges.cellsTail)) break;
    edges = next;
  }
}

// ---- Moving ----

float UIScrollView::GetScrollOffset(int index) const {
  float offset =
      Vertical() ? m_ContentPadding.top + m_ContentPadding.bottom : m_ContentPadding.left + m_ContentPadding.right;
  for (int i = 0; i < index; ++i) offset += GetCellSize(i) + (i > 0 ? m_Spacing : 0);
  return offset;
}

Vector2 UIScrollView::CalculateTargetOffset(int index) const {
  const auto content = m_ScrollRect->Content();
  const Vector2 size = content->Size();
  // Size less viewport is how far the content can travel: 1000 in a viewport of 400 leaves 600.
  return ListGeometry(m_ScrollDirection, m_ScrollReverse)
      .Target(GetScrollOffset(index), size - m_ScrollRect->Viewport()->Size(), size, content->AnchoredPosition());
}

// Without a scroll rect or content nothing moves and the callback is not called.
void UIScrollView::ScrollToCell(int index, float duration, Action callback) {
  if (!m_ScrollRect || !m_ScrollRect->Content()) return;
  ScrollContent::MoveTo(*this, *m_ScrollRect, CalculateTargetOffset(index), duration, std::move(callback));
}

// Moves cells only and leaves m_ScrollData as it is. The given cell goes to the back to be reused,
// and those behind it close the gap. A cell that is not in the list ends the call without its
// callback.
void UIScrollView::RemoveCell(Handle<UIScrollCell> cellToRemove, float duration, Action callback) {
  // A shift still running ends first, with its callback: a second one would start from cells halfway there.
  FinishShift();
  const auto removed = std::ranges::find(m_Cells, cellToRemove);
  if (!cellToRemove || removed == m_Cells.end()) return;
  // Looked up before the move, after which the removed cell no longer leads to its old neighbour.
  const auto follower = std::next(removed);
  const bool followed = follower != m_Cells.end();
  // With no follower the removed cell is itself the one to shift, and this is done at once,
  // whatever the duration.
  const Handle<UIScrollCell> first = followed ? *follower : cellToRemove;
  // Read before MoveToBack, which gives the cell a new index and perhaps another size.
  const float gap = GetCellSize(cellToRemove->DataIndex()) + m_Spacing;
  MoveToBack(removed);

  // Towards the start of the list, whichever end that lies at.
  const bool towardsHigher = Vertical() != m_ScrollReverse;
  const float shift = towardsHigher ? gap : -gap;
  const int axis = Vertical() ? 1 : 0;
  std::vector<Handle<UIScrollCell>> shifting;
  // The removed cell is now last, so this walk includes it and it closes up with the rest.
  for (auto at = std::ranges::find(m_Cells, first); at != m_Cells.end(); ++at) {
    if (*at) shifting.push_back(*at);
  }
  const bool animated = duration > 0 && followed;
  for (const auto& cell : shifting) {
    Vector2 target = cell->Rect()->AnchoredPosition();
    target[axis] += shift;
    if (!animated) {
      cell->Rect()->SetAnchoredPosition(target);
      continue;
    }
    // Counts the tweens still running; OnShiftArrived takes one off for each and finishes on the
    // last.
    ++m_Shifting;
    TweenAnchoredPosition(*cell->Rect(), target, duration)->OnComplete({this, &UIScrollView::OnShiftArrived});
  }
  if (!animated) {
    if (callback) callback();
    return;
  }
  m_ShiftingCells.insert(m_ShiftingCells.end(), shifting.begin(), shifting.end());
  m_ShiftDone = std::move(callback);
  Lock(true);
}

void UIScrollView::OnShiftArrived() {
  if (--m_Shifting > 0) return;
  m_ShiftingCells.clear();
  Lock(false);
  // Called last and taken out of the member first, so a callback that removes another cell finds
  // an unlocked view and can store its own callback.
  if (const Action done = std::exchange(m_ShiftDone, {})) done();
}

// Walks a copy, because the last completion clears m_ShiftingCells during the loop. With no shift
// running it does nothing.
void UIScrollView::FinishShift() {
  // The cells are about to go, and their tweens with them: bring them to the end, which unlocks the view.
  for (const auto& cell : std::vector(m_ShiftingCells)) {
    if (cell) Tweens::Complete(cell->GetTransform());
  }
}

// Tests where a cell's two ends lie, both window edges included, and not whether it is switched
// on. The window is the active one, with m_ActivePadding applied, not the bare view.
std::vector<Handle<UIScrollCell>> UIScrollView::GetVisibleCells() const {
  std::vector<Handle<UIScrollCell>> cells;
  const Edges edges = MeasureEdges();
  const ListGeometry mode(m_ScrollDirection, m_ScrollReverse);
  const auto inside = [&](float at) { return edges.activeHead <= at && at <= edges.activeTail; };
  for (const auto& cell : m_Cells) {
    if (cell && (inside(mode.Head(*cell)) || inside(mode.Tail(*cell)))) cells.push_back(cell);
  }
  return cells;
}

void UIScrollView::Lock(bool locked) const {
  if (m_ScrollRect) ScrollContent::Lock(*m_ScrollRect, locked);
}

// ---- Start ----

void UIScrollRect::Awake() {
  // A reference that is already set wins; the component on the same object is only the fallback.
  if (!m_ScrollRect) m_ScrollRect = GetComponent<ScrollRect>();
}

void UIScrollRect::ResetFirstGroupAndScrollPosition() const {
  if (m_ScrollRect && m_ScrollRect->Content()) ScrollContent::Rewind(*m_ScrollRect, m_ScrollRect->IsVertical() ? 1 : 0);
}

ZUVI_WIDGET_KIND(UIWidgetType::ScrollView, UIScrollView)

REFLECT(UIScrollView, type) {
  using Self = UIScrollView;
  type.SavedAndField("m_ScrollDirection", &Self::m_ScrollDirection);
  type.SavedAndField("m_ScrollReverse", &Self::m_ScrollReverse);
  type.SavedAndField("m_Template", &Self::m_Template);
  type.SavedAndField("m_Spacing", &Self::m_Spacing);
  type.SavedAndField("m_ContentPadding", &Self::m_ContentPadding);
  type.SavedAndField("m_ActivePadding", &Self::m_ActivePadding);
  type.Field("OnCellCreated", &Self::OnCellCreated);
  type.Field("OnCellUpdated", &Self::OnCellUpdated);
  type.Field("OnUpdateContent", &Self::OnUpdateContent);
  type.Field("OnReloaded", &Self::OnReloaded);
  // Both overloads share one name and keep the offset by default, so a script passing only a count
  // or a list stays where it has scrolled to.
  type.Method("Reload", Overloaded<int, bool>(&Self::Reload), Defaults(true));
  type.Method("Reload", Overloaded<std::shared_ptr<ScrollDataList>, bool>(&Self::Reload), Defaults(true));
  type.Method("ScrollToCell", &Self::ScrollToCell, Defaults(0.f, Action()));
  type.Method("CalculateTargetOffset", &Self::CalculateTargetOffset);
  // The default duration of 0 takes the path without tweens: the cells jump and the callback runs
  // before the call returns.
  type.Method("RemoveCell", &Self::RemoveCell, Defaults(0.f, Action()));
  type.Method("GetVisibleCells", &Self::GetVisibleCells);
  type.Method("UpdateContent", &Self::UpdateContent);
  type.Method("Lock", &Self::Lock);
  // Assigning goes through SetData, so unlike Reload it rebuilds the cells and returns to the
  // start.
  type.Property("Data", &Self::Data, &Self::SetData);
}

REFLECT(UIScrollRect, type) {
  type.SavedAndField("m_ScrollRect", &UIScrollRect::m_ScrollRect);
  type.Method("ResetFirstGroupAndScrollPosition", &UIScrollRect::ResetFirstGroupAndScrollPosition);
}

}  // namespace Engine
