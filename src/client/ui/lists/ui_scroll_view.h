#pragma once

#include <list>
#include <memory>
#include <vector>

#include "client/ui/lists/scroll_cell.h"
#include "runtime/core/event.h"
#include "runtime/toolkit/layout/layout_group.h"

namespace Runtime {
class ScrollRect;
}

namespace Engine {

// A one-dimensional list of reusable cells inside a scroll rect: only the cells that cover the viewport exist, and one
// that leaves an end is moved to the other and refilled. The scripts fill the cells. It can also close the gap of a
// removed cell, animated. Cells are copies of the template, made as the view needs them and destroyed by a full
// reload. The content is anchored as the table view's is.
class UIScrollView : public Runtime::Widget, public IUIScrollable {
 public:
  const std::shared_ptr<ScrollDataList>& Data() const { return m_ScrollData; }
  void SetData(std::shared_ptr<ScrollDataList> data);
  void Reload(int dataCount, bool keepOffset = true);
  void Reload(std::shared_ptr<ScrollDataList> data, bool keepOffset = true);
  void ReloadData(bool isReset);

  void ScrollToCell(int index, float duration = 0, Runtime::Action callback = nullptr);
  Runtime::Vector2 CalculateTargetOffset(int index) const;
  void RemoveCell(Runtime::Handle<UIScrollCell> cellToRemove, float duration = 0, Runtime::Action callback = nullptr);
  // Hidden cells included.
  std::vector<Runtime::Handle<UIScrollCell>> GetVisibleCells() const;
  void UpdateContent(int index, Runtime::Handle<UIScrollCell> cell) override;
  void Lock(bool locked) const;

  // Where cell k begins, with both paddings.
  float GetScrollOffset(int index) const;
  virtual float GetCellSize(int /*index*/) const { return m_DefaultCellSize; }
  const std::list<Runtime::Handle<UIScrollCell>>& Cells() const { return m_Cells; }
  bool IsShifting() const { return m_Shifting > 0; }

  ScrollDirection m_ScrollDirection = ScrollDirection::Vertical;
  bool m_ScrollReverse = false;
  Runtime::Handle<UIScrollCell> m_Template;
  float m_Spacing = 20;
  Runtime::RectOffset m_ContentPadding;
  float m_ActivePadding = 0;
  UIScrollViewEvent OnCellCreated;
  UIScrollViewEvent OnCellUpdated;
  ScrollableViewUpdater OnUpdateContent;
  Runtime::Event<> OnReloaded;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  REFLECTED(UIScrollView);

  struct Edges {
    float cellsHead, cellsTail, activeHead, activeTail;
  };

  bool Vertical() const { return m_ScrollDirection == ScrollDirection::Vertical; }
  bool HasRoom() const;
  void ComputeContentSize() const;
  Edges MeasureEdges() const;
  void OnScroll(Runtime::Vector2 position);
  void Reuse(Runtime::Vector2 change);
  void Fill();
  void CreateCell(int index);
  // False when a script's callback laid the view out anew meanwhile: the caller then stops, as its cells may be gone.
  bool UpdateCell(Runtime::Handle<UIScrollCell> cell, int index) const;
  void PlaceFirst(const UIScrollCell& cell) const;
  void PlaceAfter(const UIScrollCell& cell, const UIScrollCell& before) const;
  void PlaceBefore(const UIScrollCell& cell, const UIScrollCell& after) const;
  void PlaceAcross(const UIScrollCell& cell) const;
  void MoveLastToFront();
  void MoveFirstToBack();
  void MoveToBack(std::list<Runtime::Handle<UIScrollCell>>::iterator cell);
  void RefreshCells();
  void ResetFirstCell();
  void RecoverHeadIndex() const;
  void DestroyCells();
  void OnShiftArrived();
  void FinishShift();
  void RaiseValueChanged() const;

  Runtime::Handle<Runtime::RectTransform> m_RectTransform;
  Runtime::Handle<Runtime::ScrollRect> m_ScrollRect;
  Runtime::Vector2 m_ScrollPosition;
  std::list<Runtime::Handle<UIScrollCell>> m_Cells;
  // Counts the passes that lay all the cells out anew, which are the only ones to take cells out of the list.
  int m_LayoutPasses = 0;
  std::shared_ptr<ScrollDataList> m_ScrollData = std::make_shared<ScrollDataList>();
  float m_DefaultCellSize = 200;
  // The cells of a running removal, and what is called once they have all arrived.
  std::vector<Runtime::Handle<UIScrollCell>> m_ShiftingCells;
  int m_Shifting = 0;
  Runtime::Action m_ShiftDone;
  mutable bool m_LayoutRefused = false;
};

// Puts a plain scroll rect back at its start whenever it is enabled.
class UIScrollRect final : public Runtime::Behaviour {
 public:
  void ResetFirstGroupAndScrollPosition() const;

 private:
  REFLECTED(UIScrollRect);

  void Awake() override;
  void OnEnable() override { ResetFirstGroupAndScrollPosition(); }

  Runtime::Handle<Runtime::ScrollRect> m_ScrollRect;
};

}  // namespace Engine
