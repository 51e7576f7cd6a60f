#pragma once

#include <optional>
#include <vector>

#include "runtime/core/callback.h"
#include "runtime/core/event.h"
#include "runtime/reflect/value.h"
#include "runtime/toolkit/canvas/widget.h"
#include "runtime/toolkit/layout/layout_group.h"

namespace Runtime {
class LayoutElement;
class ScrollRect;
class Toggle;
class ToggleGroup;
}  // namespace Runtime

namespace Engine {

// How a legacy list groups its items: not at all, in rows of several side by side, or in columns of several stacked.
enum class ColumRowMulti { None, ColumeMulti, RowMulti };

// The base of a legacy list's items: a toggle of the list's group that shows one data object. A concrete item
// overrides the three hooks.
class SelectableItem : public Runtime::Widget {
 public:
  using OnChangeDelegate = Runtime::Callback<void(const Runtime::Value& data)>;

  void Initialize(Runtime::Handle<Runtime::ToggleGroup> group, OnChangeDelegate onChange);
  int Index() const { return m_Index; }
  void SetIndex(int index) { m_Index = index; }
  const Runtime::Value& Data() const { return m_Data; }
  void SetData(Runtime::Value data);
  bool IsSelected() const { return m_IsSelected; }
  void SetIsSelected(bool selected);

 protected:
  virtual void OnInit() {}
  virtual void OnSelectChange() {}
  virtual void OnData() {}

 private:
  REFLECTED(SelectableItem);

  void OnToggled(bool on);

  Runtime::Handle<Runtime::LayoutElement> m_Layout;
  OnChangeDelegate OnChange;
  Runtime::Handle<Runtime::Toggle> m_Toggle;
  Runtime::Handle<Runtime::ToggleGroup> m_ToggleGroup;
  Runtime::Handle<Runtime::RectTransform> m_RectTransform;
  int m_Index = 0;
  Runtime::Value m_Data;
  bool m_IsSelected = false;
};

// An older list of plain data objects in a scroll rect whose content a layout group arranges. It keeps one selected
// object, and in its recycling mode makes only the items that fit the view and a small cache: the layout group's
// padding stands in for the rest of the list. Two grouped modes put several items into generated containers.
class UIScrollList final : public Runtime::Widget {
 public:
  using Data = std::vector<Runtime::Value>;

  void SetItemRender(Runtime::Handle<Runtime::GameObject> itemTemplate);
  // None until data is given.
  const Data* DataProvider() const { return m_Data ? &*m_Data : nullptr; }
  // Scrolls to the top.
  void SetDataProvider(Data data);
  void SetDataProviderNoReserst(Data data);
  template <class T>
  void SetDataProvider(const std::vector<T>& list) {
    SetDataProvider(Data(list.begin(), list.end()));
  }
  template <class T>
  void SetDataProviderNoRefersh(const std::vector<T>& list) {
    SetDataProviderNoReserst(Data(list.begin(), list.end()));
  }

  const Runtime::Value& SelectedItem() const { return m_SelectedData; }
  void SetSelectedItem(Runtime::Value data);
  int SelectedIndex() const;
  void SetSelectedIndex(int index);
  void Remove(const Runtime::Value& data);
  void ShowItemOnTop(const Runtime::Value& data);
  void SetScrollIndex(int index);
  void SetScrollIndex(bool top) { SetScrollIndex(top ? 0 : DataCount()); }
  void GotoScrollIndex(int index);
  void UpdateView();

  const std::vector<Runtime::Handle<SelectableItem>>& ItemRenders() const { return m_Items; }
  std::vector<Runtime::Handle<SelectableItem>> GetItems() const { return m_Items; }
  const std::vector<Runtime::Handle<SelectableItem>>& Containers() const { return m_Containers; }
  Runtime::Handle<Runtime::ScrollRect> ScrollRect() const { return m_ScrollRect; }
  float VerticalPosition() const;
  void SetVerticalPosition(float position) const;
  float HorizonalPosition() const;
  void SetHorizonalPosition(float position) const;
  float ContentSpace() const;
  float ViewSpace() const;
  void SetMultiNum(int count) { multiNum = count; }
  int StartIndex() const { return m_StartIndex; }
  int PooledCount() const { return static_cast<int>(m_Pool.size()); }

  int ConstraintCount() const;
  int DataCount() const { return m_Data ? static_cast<int>(m_Data->size()) : 0; }
  int CacheCount() const { return ConstraintCount() + DataCount() % ConstraintCount(); }
  int CacheUnitCount() const;
  int DataUnitCount() const;

  Runtime::Event<Runtime::Value> OnSelect;
  Runtime::Event<float> OnScroll;
  Runtime::Callback<void(Runtime::Handle<SelectableItem>)> OnInstanceItem;

 protected:
  void Awake() override;
  void Start() override;

 private:
  REFLECTED(UIScrollList);

  void Update() override;
  void Select(Runtime::Value data);
  void ApplySelectionRule();
  void OnScrollChanged(Runtime::Vector2 position);
  float TargetPosition(int index) const;
  int ClampedUnit(int index) const;
  void Pad();
  int ItemsToShow() const;
  void ReleaseFrom(int count);
  void TrimContainers(int count);
  void MakeContainers(int count, bool rows);
  void Fill(int count, int firstData);
  void Refresh(const Runtime::Handle<SelectableItem>& item, int index) const;
  Runtime::Handle<SelectableItem> GetItem(int index);
  void Release(const Runtime::Handle<SelectableItem>& item);
  // The group size of the grouped modes; below one counts as one.
  int Multi() const { return std::max(1, multiNum); }

  bool m_UseLoopItems = true;
  bool m_AutoSelectFirst = true;
  Runtime::Handle<Runtime::RectTransform> m_Content;
  Runtime::Handle<Runtime::ToggleGroup> m_ToggleGroup;
  std::optional<Data> m_Data;
  Runtime::Handle<Runtime::GameObject> m_GoItemTemplate;
  std::vector<Runtime::Handle<SelectableItem>> m_Items;
  std::vector<Runtime::Handle<SelectableItem>> m_Containers;
  Runtime::Value m_SelectedData;
  Runtime::Handle<Runtime::LayoutGroup> m_LayoutGroup;
  Runtime::RectOffset m_OldPadding;
  Runtime::Handle<Runtime::ScrollRect> m_ScrollRect;
  Runtime::Handle<Runtime::RectTransform> m_ViewRect;
  int m_ItemSpace = 0;
  int m_ViewItemCount = 0;
  bool m_IsVertical = true;
  int m_StartIndex = 0;
  float m_ScrollSpeed = 0;
  float m_TargetPosition = 0;
  int m_TargetIndex = 0;
  ColumRowMulti MultiType = ColumRowMulti::None;
  int multiNum = 0;
  int multiItemSpacing = 0;
  std::vector<Runtime::Handle<SelectableItem>> m_Pool;
  Runtime::Handle<Runtime::Transform> m_PoolRoot;
};

}  // namespace Engine
