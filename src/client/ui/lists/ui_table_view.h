#pragma once

#include <list>
#include <memory>
#include <vector>

#include "client/ui/lists/scroll_cell.h"
#include "client/ui/lists/ui_scroll_group.h"
#include "client/ui/lists/ui_table_view_scroll_snap.h"
#include "runtime/core/maths/shapes.h"
#include "runtime/scene/routine.h"
#include "runtime/toolkit/events/handlers.h"
#include "runtime/toolkit/layout/layout_group.h"

namespace Runtime {
class ScrollRect;
}

namespace Engine {

class UIPullToRefresh;

// Where the columns of a vertical table sit across its width.
enum class UIHorizontalAlignment : uint8_t { Left = 1, Center = 2, Right = 3 };

// A long list shown as a grid of reusable cells inside a scroll rect. The grid is cut into groups, a row of a vertical
// table or a column of a horizontal one; only the groups that cover the viewport exist, and one that leaves an end is
// moved to the other and refilled with the next data. Spare cells wait in a pool. The scripts fill the cells: the
// table tells them which data index a cell shows. It also snaps, fades its cells in, lays itself out again when the
// viewport changes size, and passes a pull indicator's request for more data on.
//
// The content is anchored at the viewport's edge where the list starts, with its pivot at its upper left, and every
// cell's anchor reference point lies at the content's corner where the list starts; the templates in the content
// folder meet this.
class UITableView : public Runtime::Widget,
                    public IUIScrollable,
                    public Runtime::IBeginDragHandler,
                    public Runtime::IEndDragHandler {
 public:
  static constexpr float ViewportSizeEpsilon = 0.5f;
  static constexpr int ViewportStableFrameCount = 2;

  // A scroll to a cell asked for before the table was ready.
  struct ScrollInfo {
    int TargetIndex = 0;
    float Duration = 0;
    Runtime::Action Callback;
  };

  // ---- Data and reloading ----

  const std::shared_ptr<ScrollDataList>& Data() const { return m_ScrollData; }
  void SetData(std::shared_ptr<ScrollDataList> data);
  void Reload(int dataCount, bool keepOffset = true, bool doTween = false, int scrollToCellIndex = -1);
  void Reload(std::shared_ptr<ScrollDataList> data, bool keepOffset = true, bool doTween = false,
              int scrollToCellIndex = -1);
  void ReloadData(bool isReset);

  // ---- Moving ----

  void ScrollToGroup(int index, float duration = 0, Runtime::Action callback = nullptr);
  void ScrollToCell(int index, float duration = 0, Runtime::Action callback = nullptr, bool force = false);
  // A negative duration lets the snap controller choose.
  void SnapToCell(int index, float duration = -1);
  void SnapToGroup(int index, float duration);
  void Lock(bool locked) const;
  void StopMove() const;

  // ---- Cells ----

  // Pooled lists, which the caller gives back to Runtime::ListPool.
  std::vector<Runtime::Handle<UIScrollCell>> GetVisibleCells() const;
  std::vector<Runtime::Handle<UIScrollCell>> GetAllCells() const;
  std::vector<Runtime::Handle<UIScrollCell>> GetVisibleCellsForLua() const;
  // May be a hidden cell, which keeps the index it last showed.
  Runtime::Handle<UIScrollCell> GetCell(int index) const;
  void UpdateTemplate(Runtime::Handle<UIScrollCell> cellTemplate);
  void UpdateContent(int index, Runtime::Handle<UIScrollCell> cell) override;
  Runtime::Handle<UIScrollCell> GetCellFromPool(Runtime::Handle<Runtime::Transform> parent);
  void ReturnCellToPool(Runtime::Handle<UIScrollCell> cell);

  // ---- Fade-in ----

  void DoTween();
  void ForceStopAnim();
  void StopTween();

  // ---- State ----

  bool IsReady() const { return m_IsReady; }
  int RowNum() const { return m_Row; }
  int ColNum() const { return m_Col; }
  int GroupNum() const { return m_GroupCount; }
  int CellsPerGroup() const { return m_ScrollDirection == ScrollDirection::Vertical ? m_Col : m_Row; }
  Runtime::Handle<Runtime::ScrollRect> GetScrollRect() const { return m_ScrollRect; }
  ScrollDirection GetScrollDirection() const { return m_ScrollDirection; }
  bool IsScrollReverse() const { return m_ScrollReverse; }
  UITableViewSnapSettings SnapSettings() const {
    return {m_SnapToGrid, m_SnapDuration, m_SnapBoundsMaxDuration, m_SnapVelocityThreshold};
  }
  // The start of the first column, or row, across the scroll axis, before the padding.
  float CrossOffset() const { return m_Offset; }
  // The live groups, in scroll order.
  const std::list<UIScrollGroup>& Groups() const { return m_Groups; }
  // Counts the passes that lay all the groups out anew. A pass that finds it moved after a script's callback stops
  // there: the callback has laid the table out again, and may have dropped the group that the pass was filling.
  int LayoutPasses() const { return m_LayoutPasses; }

  // Where group g begins, counted from the start of the list without the padding.
  float GetScrollOffset(int group) const;
  // The content's anchored position that brings group g to the start of the view.
  Runtime::Vector2 GetTargetPosition(int group) const;
  // The size of the cells of a group. A derived table may give groups sizes of their own.
  virtual Runtime::Vector2 GetCellSize(int /*index*/) const { return m_DefaultCellSize; }
  // Whether every group has the size of the first, so that sums over the groups are products.
  bool HasUniformGroups() const { return typeid(*this) == typeid(UITableView); }

  void OnBeginDrag(Runtime::PointerEventData& event) override;
  void OnEndDrag(Runtime::PointerEventData& event) override;

  UIScrollViewEvent OnCellCreated;
  UIScrollViewEvent OnCellUpdated;
  TableViewPlaceHolder OnCreatePlaceholder;
  ScrollableViewUpdater OnUpdateContent;
  Runtime::Action OnTriggerLoadMore;
  Runtime::Action OnReady;
  Runtime::Action OnReloaded;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void OnRectSizeChanged() override;

 private:
  REFLECTED(UITableView);
  friend class UITableViewScrollSnap;

  // Along the scroll axis, from the start of the list.
  struct Edges {
    float cellsHead, cellsTail, activeHead, activeTail;
  };

  Runtime::Routine GetReady();
  void DeferFirstLoad();
  void ReleaseOwnedData();
  void StartAtCell(int cellIndex);
  void DropGroups();
  void KillMotion() const;

  // Layout and recycling.
  bool ComputeRowsAndColumns();
  void PrepareLayout();
  void ComputeContentSize();
  float AlignmentOffset() const;
  float AxisSize(int group) const;
  float AxisSpacing() const;
  Edges MeasureEdges() const;
  void OnScroll(Runtime::Vector2 position);
  void Reuse(Runtime::Vector2 change);
  void Fill();
  bool LastGroupIsOutside(const Edges& edges) const;
  void CreateGroup(int index, bool absolute);
  void PrependGroup(int index);
  UIScrollGroup MakeGroup(int index);
  // Makes a cell that a new group took from the pool one of this table's.
  void AdoptCell(Runtime::Handle<UIScrollCell> cell);
  // False when a callback laid the table out anew meanwhile.
  bool UpdateGroup(UIScrollGroup& group, int index) const;
  void NotifyCellUpdated(Runtime::Handle<UIScrollCell> cell) const;
  void MoveLastToFront();
  void MoveFirstToBack();
  void RefreshGroups();
  void ResetFirstGroup();
  void RecoverHeadIndex();
  void PlaceFirst(const UIScrollGroup& group) const;
  void PlaceAfter(const UIScrollGroup& group, const UIScrollGroup& before) const;
  void PlaceBefore(const UIScrollGroup& group, const UIScrollGroup& after) const;
  void PlaceAbsolute(const UIScrollGroup& group, int index) const;
  void PlaceAcross(const UIScrollGroup& group) const;
  void ReplaceAllAcross() const;
  bool IsVisible(const UIScrollGroup& group, const Edges& edges) const;
  void RaiseValueChanged() const;

  // Relayout and fade-in.
  void CacheViewportSize();
  void ScheduleViewportRelayout();
  Runtime::Routine RelayoutWhenSettled();
  Runtime::Routine WaitForStableViewport();
  void RelayoutForViewportChange();
  Runtime::Vector2 ViewportSize() const;
  static bool IsViewportSizeEqual(Runtime::Vector2 a, Runtime::Vector2 b);
  bool IsViewportSizeUnchanged(Runtime::Vector2 viewSize) const {
    return IsViewportSizeEqual(viewSize, m_CachedViewportSize);
  }
  Runtime::Routine FadeIn();

  void ClearCellPool();

  ScrollDirection m_ScrollDirection = ScrollDirection::Vertical;
  bool m_ScrollReverse = false;
  bool m_FillEmpty = false;
  int m_EmptyFillCount = 0;
  Runtime::Handle<UIScrollCell> m_Template;
  Runtime::Vector2 m_Spacing;
  Runtime::RectOffset m_ContentPadding;
  float m_ActivePadding = 0;
  UIHorizontalAlignment m_HorizontalAlignment = UIHorizontalAlignment::Center;
  Runtime::Handle<UIPullToRefresh> m_PullToRefresh;
  float m_FadeInterval = 0.02f;
  float m_AnimDuration = 0.3f;
  bool m_EnableTween = false;
  bool m_SnapToGrid = false;
  float m_SnapDuration = 0.15f;
  float m_SnapBoundsMaxDuration = 0.1f;
  float m_SnapVelocityThreshold = 50;

  Runtime::Handle<Runtime::RectTransform> m_RectTransform;
  Runtime::Handle<Runtime::ScrollRect> m_ScrollRect;
  Runtime::Vector2 m_ScrollPosition;
  std::list<UIScrollGroup> m_Groups;
  std::shared_ptr<ScrollDataList> m_ScrollData = std::make_shared<ScrollDataList>();
  Runtime::Vector2 m_DefaultCellSize{1, 1};
  int m_Row = 0;
  int m_Col = 0;
  int m_GroupCount = 0;
  int m_LayoutPasses = 0;
  float m_Offset = 0;
  Runtime::RoutineHandle m_AnimationCoroutine;
  bool m_WillDoTween = false;
  bool m_IsReady = false;
  ScrollInfo m_ScrollInfo;
  int m_PendingScrollToCellIndex = -1;
  Runtime::Vector2 m_CachedViewportSize;
  Runtime::RoutineHandle m_ViewportRelayoutCoroutine;
  std::vector<Runtime::Handle<UIScrollCell>> m_CellPool;
  Runtime::Handle<Runtime::Transform> m_PoolRoot;
  std::unique_ptr<UITableViewScrollSnap> m_ScrollSnap;
  bool m_NativeData = true;
  // Made once: a callback made for every group update would cost an allocation each time.
  UIScrollViewEvent m_NotifyCellUpdated{this, &UITableView::NotifyCellUpdated};
  // A cell extent and spacing that leave no room to advance; reported once.
  bool m_LayoutRefused = false;
};

}  // namespace Engine
