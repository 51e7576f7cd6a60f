/*
 * Runs the life of a recycled grid list: it takes data in, starts or moves the view, and passes
 * cells between the live groups, a pool and the scripts. Data set early waits in OnReady until
 * GetReady has run at the end of a frame; after that SetData and Reload act at once. Reload by
 * count builds a list of pooled items and hands it to Reload by list, which goes through SetData
 * while there are no groups and otherwise works on the live ones. m_NativeData records whether the
 * list came from a caller or holds pooled items that the table has to release.
 */
#include "client/ui/lists/ui_table_view.h"

#include "client/ui/framework/binding/widget_type.h"
#include "client/ui/lists/list_geometry.h"
#include "client/ui/lists/scroll_content.h"
#include "client/ui/lists/ui_pull_to_refresh.h"
#include "framework/base/log.h"
#include "runtime/core/list_pool.h"
#include "runtime/motion/shortcuts/transform_tweens.h"
#include "runtime/motion/tweens.h"
#include "runtime/reflect/reflect.h"
#include "runtime/scene/game_object.h"
#include "runtime/scene/template.h"
#include "runtime/toolkit/controls/scroll_rect.h"

namespace Engine {

using namespace Runtime;
namespace Log = Framework::Log;
using Cells = std::vector<Handle<UIScrollCell>>;

// ---- Life ----

void UITableView::Awake() {
  m_RectTransform = GetRectTransform();
  m_ScrollRect = GetComponent<ScrollRect>();
  // Without a template the size stays at the 1 by 1 given in the header until UpdateTemplate
  // supplies one.
  if (m_Template) m_DefaultCellSize = m_Template->GetRectTransform()->SizeDelta();
  m_ScrollSnap = std::make_unique<UITableViewScrollSnap>(*this);
  if (m_ScrollRect && m_ScrollRect->Content()) {
    ScrollContent::Anchor(*m_ScrollRect->Content(), ListGeometry(m_ScrollDirection, m_ScrollReverse));
    m_ScrollRect->OnValueChanged.Add({this, &UITableView::OnScroll});
  }
  if (m_Template) m_Template->GetGameObject()->SetActive(false);
  // m_PoolRoot is a saved field, so it can already be set when the table wakes; a second root is
  // not made then.
  if (!m_PoolRoot) {
    const auto pool = GameObject::MakeRect("CellPool", GetTransform());
    pool->SetActive(false);
    m_PoolRoot = pool->GetTransform();
  }
  if (m_PullToRefresh) {
    m_PullToRefresh->Initialize(m_ScrollDirection, m_ScrollReverse);
    // The script's callback is looked up when the indicator fires, not copied here, so it may be
    // set or replaced after Awake.
    m_PullToRefresh->OnTriggerLoadMore = {this, [this] {
                                            if (OnTriggerLoadMore) OnTriggerLoadMore();
                                          }};
  }
}

void UITableView::Start() { StartRoutine(GetReady()); }

Routine UITableView::GetReady() {
  // The layout has run by the end of the frame.
  co_await Wait::EndOfFrame();
  // Leaving here keeps m_IsReady false: SetData goes on deferring its load, and ScrollToCell
  // without force only stores its request.
  if (!m_ScrollRect || !m_ScrollRect->Viewport() || !m_ScrollRect->Content()) co_return;
  ComputeRowsAndColumns();
  CacheViewportSize();
  m_ScrollRect->Content()->SetAnchoredPosition({});
  m_ScrollRect->SetNormalizedPosition({});
  // Everything that the deferred first load sets off still sees a table that is not ready. A script that fails in it
  // is logged like any other callback of the list, and the table becomes ready all the same.
  CallScript("UITableView", "first load", std::exchange(OnReady, {}));
  m_IsReady = true;
}

// Whatever could still run later, namely the relayout routine, the snap and the content's tweens,
// is stopped before the data and the pooled cells are given up.
void UITableView::OnDestroy() {
  if (m_ViewportRelayoutCoroutine) m_ViewportRelayoutCoroutine.Stop();
  if (m_ScrollSnap) m_ScrollSnap->Cancel();
  // Their completions would reach a list that is going, and call the scripts.
  KillMotion();
  ReleaseOwnedData();
  ClearCellPool();
  OnCellCreated = nullptr;
  OnCellUpdated = nullptr;
  OnUpdateContent = nullptr;
  OnReloaded = nullptr;
}

void UITableView::KillMotion() const {
  if (m_ScrollRect && m_ScrollRect->Content()) Tweens::Kill(m_ScrollRect->Content());
}

// ---- Data ----

void UITableView::ReleaseOwnedData() {
  // A caller's list is left untouched, items included.
  if (m_NativeData || !m_ScrollData) return;
  for (const auto& item : *m_ScrollData) {
    // Only UILuaScrollData items go back to the reference pool; an item of another kind just loses
    // this list's reference in the clear below.
    if (auto pooled = std::dynamic_pointer_cast<UILuaScrollData>(item)) Framework::ReferencePool::Release(pooled);
  }
  m_ScrollData->clear();
}

void UITableView::SetData(std::shared_ptr<ScrollDataList> data) {
  if (!data) data = std::make_shared<ScrollDataList>();
  // The same list comes back when Reload by count made it. Comparing the pointers keeps its fresh
  // items from being released and leaves m_NativeData false. For a different list the release must
  // come before the flag is set, as it does nothing once the flag is true.
  if (data != m_ScrollData) {
    ReleaseOwnedData();
    m_NativeData = true;
  }
  m_ScrollData = std::move(data);
  if (m_IsReady) return ReloadData(true);
  DeferFirstLoad();
}

// The load and the stored scroll request run together, because the request needs the group layout
// that ReloadData prepares. It calls ScrollToGroup directly, since m_IsReady is still false and
// ScrollToCell would only store the request again.
void UITableView::DeferFirstLoad() {
  OnReady = {this, [this] {
               ReloadData(true);
               const ScrollInfo& request = m_ScrollInfo;
               // Index 0 is also the value of an unused request, and the reset load starts at the
               // beginning anyway. With 3 cells per group, a request for cell 7 goes to group 7 /
               // 3 = 2.
               if (request.TargetIndex > 0) {
                 ScrollToGroup(request.TargetIndex / std::max(CellsPerGroup(), 1), request.Duration, request.Callback);
               }
             }};
}

void UITableView::ReloadData(bool isReset) {
  if (!m_ScrollRect || !m_ScrollRect->Content()) return;
  PrepareLayout();
  if (isReset) {
    DropGroups();
    if (m_PendingScrollToCellIndex < 0) {
      // The content is anchored at the edge where the list starts, so its anchor also serves as
      // the normalized position of that start.
      m_ScrollRect->SetNormalizedPosition(m_ScrollRect->Content()->AnchorMin());
      RaiseValueChanged();
    } else {
      // Taking the index out resets it to -1, so a later reset starts at the beginning again.
      StartAtCell(std::exchange(m_PendingScrollToCellIndex, -1));
    }
  } else {
    RefreshGroups();
    Fill();
  }
  if (std::exchange(m_WillDoTween, false)) DoTween();
  if (OnReloaded) OnReloaded();
}

void UITableView::Reload(std::shared_ptr<ScrollDataList> data, bool keepOffset, bool doTween, int scrollToCellIndex) {
  if (!data) data = std::make_shared<ScrollDataList>();
  // With no groups there is no offset to keep, so keepOffset is ignored. The other two wishes are
  // parked in members, because SetData may put the load off until the table is ready; ReloadData
  // picks them up and clears them.
  if (m_Groups.empty()) {
    m_WillDoTween = doTween;
    m_PendingScrollToCellIndex = scrollToCellIndex;
    return SetData(std::move(data));
  }
  if (data != m_ScrollData) {
    ReleaseOwnedData();
    m_NativeData = true;
  }
  // The head is recovered or reset before the new list is stored and the layout prepared. A scroll
  // index of 0 or more outranks keepOffset: StartAtCell drops the groups whenever there is data.
  if (keepOffset) {
    RecoverHeadIndex();
  } else if (scrollToCellIndex < 0) {
    ResetFirstGroup();
  } else {
    DropGroups();
  }
  m_ScrollData = std::move(data);
  PrepareLayout();
  if (scrollToCellIndex < 0) {
    RefreshGroups();
  } else {
    StartAtCell(scrollToCellIndex);
  }
  if (doTween) DoTween();
  if (OnReloaded) OnReloaded();
}

// A negative count gives an empty list: the reserve is clamped to 0 and the loop does not run.
void UITableView::Reload(int dataCount, bool keepOffset, bool doTween, int scrollToCellIndex) {
  ReleaseOwnedData();
  // A caller's list stays the caller's: the pooled items go into a list of the table's own.
  if (m_NativeData || !m_ScrollData) {
    m_ScrollData = std::make_shared<ScrollDataList>();
    m_ScrollData->reserve(std::max(dataCount, 0));
  }
  // From here the items count as the table's own, so the next ReleaseOwnedData returns them to the
  // reference pool.
  m_NativeData = false;
  for (int i = 0; i < dataCount; ++i) m_ScrollData->push_back(UILuaScrollData::Create());
  Reload(m_ScrollData, keepOffset, doTween, scrollToCellIndex);
}

// ---- Starting and moving the view ----

void UITableView::StartAtCell(int cellIndex) {
  // The early return also keeps the clamps below valid, as an empty list would give a last index
  // of -1.
  if (m_ScrollData->empty()) return;
  // Leftover scroll speed would carry the view away from the requested cell.
  m_ScrollRect->StopMovement();
  const int last = static_cast<int>(m_ScrollData->size()) - 1;
  // The cell is clamped to the data first, then its group to the group count. With 20 items, 3 per
  // group and 7 groups, index 25 becomes cell 19 and group 6. The lower bound of 1 on the divisor
  // avoids dividing by zero before columns or rows are known.
  const int group =
      std::clamp(std::clamp(cellIndex, 0, last) / std::max(CellsPerGroup(), 1), 0, std::max(m_GroupCount - 1, 0));
  DropGroups();
  // The content is moved first, so that Fill works from the new position when it adds groups
  // around the one created here.
  m_ScrollRect->Content()->SetAnchoredPosition(GetTargetPosition(group));
  m_ScrollPosition = m_ScrollRect->NormalizedPosition();
  if (CellsPerGroup() <= 0) return;
  CreateGroup(group, true);
  Fill();
}

void UITableView::DropGroups() {
  // Moving the count tells a pass that was interrupted by a script's callback that its groups are
  // gone.
  ++m_LayoutPasses;
  for (UIScrollGroup& group : m_Groups) group.Clear();
  m_Groups.clear();
}

void UITableView::ScrollToGroup(int index, float duration, Action callback) {
  if (!m_ScrollRect || !m_ScrollRect->Content()) return;
  // An index past either end goes to the nearest group: with 7 groups, 9 becomes 6. With none it
  // becomes 0.
  const Vector2 target = GetTargetPosition(std::clamp(index, 0, std::max(m_GroupCount - 1, 0)));
  ScrollContent::MoveTo(*this, *m_ScrollRect, target, duration, std::move(callback));
}

void UITableView::ScrollToCell(int index, float duration, Action callback, bool force) {
  if (m_IsReady || force) {
    const int perGroup = CellsPerGroup();
    return ScrollToGroup(perGroup > 0 ? index / perGroup : 0, duration, std::move(callback));
  }
  // Only the latest early request is kept; a second one replaces the first together with its
  // callback.
  m_ScrollInfo = {index, duration, std::move(callback)};
}

void UITableView::SnapToCell(int index, float duration) {
  // Unlike ScrollToCell, a snap asked for too early is dropped, not stored.
  if (!m_IsReady) return;
  SnapToGroup(index / std::max(CellsPerGroup(), 1), duration);
}

void UITableView::SnapToGroup(int index, float duration) {
  if (m_ScrollSnap) m_ScrollSnap->SnapToGroup(index, duration);
}

void UITableView::Lock(bool locked) const {
  if (m_ScrollRect) ScrollContent::Lock(*m_ScrollRect, locked);
}

void UITableView::StopMove() const {
  if (m_ScrollRect) m_ScrollRect->StopMovement();
}

void UITableView::OnBeginDrag(PointerEventData&) {
  if (m_ScrollSnap) m_ScrollSnap->OnBeginDrag();
}

void UITableView::OnEndDrag(PointerEventData&) {
  if (m_ScrollSnap) m_ScrollSnap->OnEndDrag();
}

// ---- Cells ----

void UITableView::UpdateContent(int index, Handle<UIScrollCell> cell) {
  CallScript("UITableView", "OnUpdateContent", OnUpdateContent, index, cell);
}

Cells UITableView::GetVisibleCells() const {
  Cells cells = ListPool<Handle<UIScrollCell>>::Get();
  const Edges edges = MeasureEdges();
  for (const UIScrollGroup& group : m_Groups) {
    // The edges are measured once for the whole walk. A group in view can still hold inactive
    // cells, which the test below leaves out.
    if (!IsVisible(group, edges)) continue;
    for (const auto& cell : group.ScrollGroup) {
      if (cell && cell->GetGameObject()->IsActiveSelf()) cells.push_back(cell);
    }
  }
  return cells;
}

Cells UITableView::GetAllCells() const {
  Cells cells = ListPool<Handle<UIScrollCell>>::Get();
  for (const UIScrollGroup& group : m_Groups)
    cells.insert(cells.end(), group.ScrollGroup.begin(), group.ScrollGroup.end());
  return cells;
}

// The result is a plain copy and the pooled list is given back here, so the caller has nothing to
// release.
Cells UITableView::GetVisibleCellsForLua() const {
  Cells pooled = GetVisibleCells();
  Cells cells(pooled.begin(), pooled.end());
  ListPool<Handle<UIScrollCell>>::Release(std::move(pooled));
  return cells;
}

// Searches the live groups only, so the result is null for an index that no existing cell carries,
// even if the data has it.
Handle<UIScrollCell> UITableView::GetCell(int index) const {
  for (const UIScrollGroup& group : m_Groups) {
    for (const auto& cell : group.ScrollGroup) {
      if (cell && cell->DataIndex() == index) return cell;
    }
  }
  return nullptr;
}

void UITableView::UpdateTemplate(Handle<UIScrollCell> cellTemplate) {
  if (!cellTemplate) return;
  m_Template = cellTemplate;
  m_DefaultCellSize = cellTemplate->GetRectTransform()->SizeDelta();
  // The new cell size can change how many cells fit in a group.
  ComputeRowsAndColumns();
}

Handle<UIScrollCell> UITableView::GetCellFromPool(Handle<Transform> parent) {
  while (!m_CellPool.empty()) {
    const Handle<UIScrollCell> cell = m_CellPool.back();
    m_CellPool.pop_back();
    // Empty handles are taken out and skipped until a usable cell turns up; a new copy is made
    // only when the pool runs out.
    if (!cell) continue;
    cell->GetTransform()->SetParent(parent, false);
    cell->GetGameObject()->SetActive(true);
    return cell;
  }
  if (!m_Template) return nullptr;
  const Handle<UIScrollCell> cell = Instantiate(m_Template, parent);
  return cell;
}

// A cell must be returned once per use: the pool is not searched for duplicates, and a second
// entry would hand the same cell out twice.
void UITableView::ReturnCellToPool(Handle<UIScrollCell> cell) {
  if (!cell) return;
  cell->GetGameObject()->SetActive(false);
  cell->GetTransform()->SetParent(m_PoolRoot, false);
  m_CellPool.push_back(cell);
}

void UITableView::ClearCellPool() {
  // The pool is emptied before the first cell is destroyed, so the loop walks a list that nothing
  // else can reach.
  for (const auto& cell : std::exchange(m_CellPool, {})) {
    if (cell) Destroy(cell->GetGameObject());
  }
  if (m_PoolRoot) Destroy(m_PoolRoot->GetGameObject());
  m_PoolRoot = nullptr;
}

ZUVI_WIDGET_KIND(UIWidgetType::TableView, UITableView)

REFLECT_ENUM(UIHorizontalAlignment, Left, Center, Right)

REFLECT(UITableView, type) {
  using Self = UITableView;
  type.Saved("m_ScrollDirection", &Self::m_ScrollDirection);
  type.Saved("m_ScrollReverse", &Self::m_ScrollReverse);
  type.Saved("m_FillEmpty", &Self::m_FillEmpty);
  type.Saved("m_EmptyFillCount", &Self::m_EmptyFillCount);
  type.Saved("m_Template", &Self::m_Template);
  type.Saved("m_Spacing", &Self::m_Spacing);
  type.Saved("m_ContentPadding", &Self::m_ContentPadding);
  type.Saved("m_ActivePadding", &Self::m_ActivePadding);
  type.Saved("m_HorizontalAlignment", &Self::m_HorizontalAlignment);
  type.Saved("m_PullToRefresh", &Self::m_PullToRefresh);
  type.Saved("m_FadeInterval", &Self::m_FadeInterval);
  type.Saved("m_AnimDuration", &Self::m_AnimDuration);
  type.Saved("m_EnableTween", &Self::m_EnableTween);
  type.Saved("m_SnapToGrid", &Self::m_SnapToGrid);
  type.Saved("m_SnapDuration", &Self::m_SnapDuration);
  type.Saved("m_SnapBoundsMaxDuration", &Self::m_SnapBoundsMaxDuration);
  type.Saved("m_SnapVelocityThreshold", &Self::m_SnapVelocityThreshold);
  type.Saved("m_PoolRoot", &Self::m_PoolRoot);

  // Reload is overloaded, so each version has to be picked by its parameter types. The defaults
  // are repeated because a pointer to a member function does not carry those of its declaration;
  // they stand for keepOffset, doTween and scrollToCellIndex.
  type.Method("Reload", Overloaded<int, bool, bool, int>(&Self::Reload), Defaults(true, false, -1));
  type.Method("Reload", Overloaded<std::shared_ptr<ScrollDataList>, bool, bool, int>(&Self::Reload),
              Defaults(true, false, -1));
  type.Method("ScrollToGroup", &Self::ScrollToGroup, Defaults(0.f, Action()));
  type.Method("ScrollToCell", &Self::ScrollToCell, Defaults(0.f, Action(), false));
  type.Method("SnapToCell", &Self::SnapToCell, Defaults(-1.f));
  type.Method("GetVisibleCellsForLua", &Self::GetVisibleCellsForLua);
  type.Method("GetCell", &Self::GetCell);
  type.Method("Lock", &Self::Lock);
  type.Method("StopMove", &Self::StopMove);
  type.Method("UpdateTemplate", &Self::UpdateTemplate);
  type.Method("DoTween", &Self::DoTween);
  type.Method("ForceStopAnim", &Self::ForceStopAnim);
  type.Method("StopTween", &Self::StopTween);
  type.Property("IsReady", &Self::IsReady);
  type.Property("RowNum", &Self::RowNum);
  type.Property("ColNum", &Self::ColNum);
  type.Property("GroupNum", &Self::GroupNum);
  // OnReady is not among these fields: DeferFirstLoad overwrites it, so a handler set there could
  // be lost.
  type.Field("OnCellCreated", &Self::OnCellCreated);
  type.Field("OnCellUpdated", &Self::OnCellUpdated);
  type.Field("OnCreatePlaceholder", &Self::OnCreatePlaceholder);
  type.Field("OnUpdateContent", &Self::OnUpdateContent);
  type.Field("OnTriggerLoadMore", &Self::OnTriggerLoadMore);
  type.Field("OnReloaded", &Self::OnReloaded);
}

}  // namespace Engine
