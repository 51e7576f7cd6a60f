// The table's routines over several frames: the relayout once the viewport has settled at a new size, and the
// staggered fade-in of the visible cells.
#include "client/ui/lists/ui_table_view.h"
#include "runtime/core/list_pool.h"
#include "runtime/motion/shortcuts/transform_tweens.h"
#include "runtime/motion/shortcuts/ui_tweens.h"
#include "runtime/motion/tweens.h"
#include "runtime/scene/game_object.h"
#include "runtime/toolkit/canvas/canvas_group.h"
#include "runtime/toolkit/controls/scroll_rect.h"

namespace Engine {

using namespace Runtime;

// ---- Relayout ----

Vector2 UITableView::ViewportSize() const { return m_ScrollRect->Viewport()->Size(); }

bool UITableView::IsViewportSizeEqual(Vector2 a, Vector2 b) {
  return std::abs(a.x - b.x) < ViewportSizeEpsilon && std::abs(a.y - b.y) < ViewportSizeEpsilon;
}

// The size stored here is the one the last layout is taken to fit; without a viewport the old
// value is kept.
void UITableView::CacheViewportSize() {
  if (m_ScrollRect && m_ScrollRect->Viewport()) m_CachedViewportSize = ViewportSize();
}

// Size changes that come before the table is ready are dropped.
void UITableView::OnRectSizeChanged() {
  if (m_IsReady) ScheduleViewportRelayout();
}

void UITableView::ScheduleViewportRelayout() {
  if (!GetGameObject()->IsActiveInHierarchy()) return;
  // Each new change restarts the wait, so a burst of size changes ends in one relayout.
  if (m_ViewportRelayoutCoroutine) m_ViewportRelayoutCoroutine.Stop();
  m_ViewportRelayoutCoroutine = StartRoutine(RelayoutWhenSettled());
}

Routine UITableView::RelayoutWhenSettled() {
  co_await WaitForStableViewport();
  // Cleared before the relayout: a size change raised by the relayout itself would otherwise stop
  // the routine it runs in.
  m_ViewportRelayoutCoroutine = nullptr;
  // Checked again, because the wait spans frames and also ends when the viewport is gone.
  if (!m_IsReady || !m_ScrollRect || !m_ScrollRect->Viewport()) co_return;
  const Vector2 size = ViewportSize();
  if (IsViewportSizeUnchanged(size)) co_return;
  m_CachedViewportSize = size;
  RelayoutForViewportChange();
}

// Takes a sample, then counts frames that match it. With a count of 2, the first frame samples,
// the next two match and the wait ends. The sample stays put while frames match, so a slow drift
// adds up against it and restarts the count once it passes the epsilon.
Routine UITableView::WaitForStableViewport() {
  Vector2 sample;
  bool sampled = false;
  int stable = 0;
  while (true) {
    co_await Wait::EndOfFrame();
    if (!m_ScrollRect || !m_ScrollRect->Viewport()) co_return;
    const Vector2 size = ViewportSize();
    // A viewport under one unit has no usable size yet, so the sample is dropped too.
    if (size.x < 1 || size.y < 1) {
      stable = 0;
      sampled = false;
    } else if (sampled && IsViewportSizeEqual(size, sample)) {
      if (++stable >= ViewportStableFrameCount) co_return;
    } else {
      stable = 0;
      sample = size;
      sampled = true;
    }
  }
}

void UITableView::RelayoutForViewportChange() {
  if (!m_ScrollData || m_ScrollData->empty()) return;
  const int rows = m_Row;
  const int columns = m_Col;
  // Read before the measures change: the old head's group index becomes an item index through the
  // old group size. Head group 4 with 3 cells a group gives item 12.
  const int oldPerGroup = CellsPerGroup();
  ComputeRowsAndColumns();
  if (m_Row != rows || m_Col != columns) {
    // The live groups were made with the old number of cells: start again from the first item of the old head.
    const int head = m_Groups.empty() ? 0 : std::max(m_Groups.front().DataIndex(), 0) * oldPerGroup;
    return Reload(m_ScrollData, true, false, head);
  }
  // The grid is the same, so the live groups stay. This must come first, as it sets the cross
  // offset that ReplaceAllAcross places them with.
  ComputeContentSize();
  ReplaceAllAcross();
  RaiseValueChanged();
}

// ---- Fade-in ----

void UITableView::DoTween() {
  if (!m_EnableTween || !GetGameObject()->IsActiveInHierarchy()) return;
  ForceStopAnim();
  m_AnimationCoroutine = StartRoutine(FadeIn());
}

// Hides all the cells first, then starts them one interval apart: at 0.05 s, the tenth starts
// after about 0.45 s.
Routine UITableView::FadeIn() {
  std::vector<Handle<UIScrollCell>> cells = GetVisibleCells();
  for (const auto& cell : cells) {
    Tweens::Complete(cell->GetTransform());
    cell->GetTransform()->SetLocalScale(Vector3::Zero());
    if (const auto group = cell->GetCanvasGroup()) group->SetAlpha(0);
  }
  // Given back now: the routine keeps its own copy, which the cells' handles make safe to hold across the waits.
  const std::vector<Handle<UIScrollCell>> started(cells.begin(), cells.end());
  ListPool<Handle<UIScrollCell>>::Release(std::move(cells));
  for (const auto& cell : started) {
    // A cell may have gone during the waits; its interval is still waited out.
    if (cell) {
      TweenScale(*cell->GetTransform(), Vector3::One(), m_AnimDuration)->SetEase(Ease::OutBack);
      if (const auto group = cell->GetCanvasGroup()) TweenFade(*group, 1, m_AnimDuration);
    }
    co_await Wait::Seconds(m_FadeInterval);
  }
}

void UITableView::ForceStopAnim() {
  // Stopped first, or the routine would go on starting tweens on cells that were just reset.
  StopTween();
  for (const UIScrollGroup& group : m_Groups) {
    for (const auto& cell : group.ScrollGroup) {
      if (!cell) continue;
      Tweens::Complete(cell->GetTransform());
      // Cells that were hidden but not yet reached have no tween to complete, so their scale and
      // alpha are set directly.
      cell->GetTransform()->SetLocalScale(Vector3::One());
      if (const auto canvasGroup = cell->GetCanvasGroup()) canvasGroup->SetAlpha(1);
    }
  }
}

// Ends the staggered starts; tweens already begun on cells run on.
void UITableView::StopTween() {
  if (m_AnimationCoroutine) m_AnimationCoroutine.Stop();
  m_AnimationCoroutine = nullptr;
}

}  // namespace Engine
