/*
 * Shows a list of values as selectable copies of a template. In loop mode only the items in view
 * and some spare ones exist, and padding takes the place of the rest. Data, selection and scroll
 * changes lead to UpdateView, which pads, releases surplus items and refills the others from
 * m_StartIndex. Layout is counted in units, a unit being one row or column of a grid, or one item
 * without a grid. A toggle that is switched on reports its data to SetSelectedItem, and the
 * refresh that follows sets the items' selected state.
 */
#include "client/ui/lists/ui_scroll_list.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "client/foundation/utils/objects.h"
#include "framework/base/log.h"
#include "runtime/reflect/reflect.h"
#include "runtime/scene/game_object.h"
#include "runtime/scene/template.h"
#include "runtime/toolkit/controls/scroll_rect.h"
#include "runtime/toolkit/controls/toggle.h"
#include "runtime/toolkit/events/event_system.h"
#include "runtime/toolkit/layout/grid_layout_group.h"
#include "runtime/toolkit/layout/layout_element.h"
#include "runtime/toolkit/layout/linear_layout_group.h"

namespace Engine {

using namespace Runtime;
namespace Log = Framework::Log;

namespace {

// The deceleration of a legacy list's scroll rect.
constexpr float kDecelerationRate = 0.2f;
// An animated scroll covers its distance in about this many frames.
constexpr float kScrollFrames = 15;
// Closer than this, in normalised position, counts as there.
constexpr float kNear = 0.001f;

RectOffset Offsets(float left, float right, float top, float bottom) { return {left, right, top, bottom}; }

// Rounds up: 7 items in groups of 3 need 3 groups. A divisor of 0 or less gives 0 instead of a
// division by zero.
int CeilDiv(int value, int divisor) { return divisor > 0 ? (value + divisor - 1) / divisor : 0; }

}  // namespace

void SelectableItem::Initialize(Handle<ToggleGroup> group, OnChangeDelegate onChange) {
  m_ToggleGroup = group;
  OnChange = std::move(onChange);
  m_Toggle = GetGameObject()->GetOrAddComponent<Toggle>();
  m_Toggle->SetTransition(Transition::None);
  m_Toggle->OnValueChanged.Add({this, &SelectableItem::OnToggled});
  m_Toggle->SetGroup(group);
  m_RectTransform = GetRectTransform();
  // A template with a LayoutElement keeps its own settings, and m_Layout is not set here.
  // Otherwise the rect's size becomes the flexible size.
  if (!GetGameObject()->GetComponent<LayoutElement>()) {
    m_Layout = GetGameObject()->AddComponent<LayoutElement>();
    m_Layout->SetFlexibleWidth(m_RectTransform->SizeDelta().x);
    m_Layout->SetFlexibleHeight(m_RectTransform->SizeDelta().y);
  }
  // Runs last, so that it can use the toggle and the rect.
  OnInit();
}

// Switching off is not reported, so a change of selection within a group reaches the list once,
// with the new data.
void SelectableItem::OnToggled(bool on) {
  if (on && OnChange) OnChange(m_Data);
}

void SelectableItem::SetData(Value data) {
  m_Data = std::move(data);
  OnData();
}

void SelectableItem::SetIsSelected(bool selected) {
  if (m_IsSelected == selected) return;
  // Written before the toggle is touched: if the toggle's event leads back here with the same
  // value, the test above ends the loop.
  m_IsSelected = selected;
  if (m_Toggle) m_Toggle->SetIsOn(selected);
  if (selected && m_Toggle) {
    const auto events = EventSystem::Current();
    // The event system's selected object is moved along, and only when it is a different one.
    if (events && events->SelectedObject() != m_Toggle->GetGameObject()) {
      events->SetSelectedObject(m_Toggle->GetGameObject());
    }
  }
  OnSelectChange();
}

// The number of items in one unit; a layout other than a grid has one.
int UIScrollList::ConstraintCount() const {
  const auto grid = m_LayoutGroup.As<GridLayoutGroup>();
  return grid ? grid->ConstraintCount() : 1;
}

int UIScrollList::CacheUnitCount() const { return m_LayoutGroup ? CeilDiv(CacheCount(), ConstraintCount()) : 1; }

int UIScrollList::DataUnitCount() const {
  // Ten items in a grid of 3 make 4 units, the last of them partly filled.
  return m_LayoutGroup ? CeilDiv(DataCount(), ConstraintCount()) : DataCount();
}

float UIScrollList::ContentSpace() const {
  if (!m_Content) return 0;
  return m_IsVertical ? m_Content->SizeDelta().y : m_Content->SizeDelta().x;
}

float UIScrollList::ViewSpace() const {
  if (!m_ViewRect) return 0;
  return m_IsVertical ? m_ViewRect->GetRect().height : m_ViewRect->GetRect().width;
}

float UIScrollList::VerticalPosition() const {
  // Clamped, so that an elastic over-pull still reads as 0 or 1. HorizonalPosition returns the raw
  // value.
  return m_ScrollRect ? std::clamp(m_ScrollRect->VerticalNormalizedPosition(), 0.f, 1.f) : 0;
}

void UIScrollList::SetVerticalPosition(float position) const {
  if (m_ScrollRect) m_ScrollRect->SetVerticalNormalizedPosition(position);
}

float UIScrollList::HorizonalPosition() const {
  return m_ScrollRect ? m_ScrollRect->HorizontalNormalizedPosition() : 0;
}

void UIScrollList::SetHorizonalPosition(float position) const {
  if (m_ScrollRect) m_ScrollRect->SetHorizontalNormalizedPosition(position);
}

void UIScrollList::Awake() {
  m_ToggleGroup = GetGameObject()->GetComponent<ToggleGroup>();
  m_LayoutGroup = GetGameObject()->GetComponentInChildren<LayoutGroup>();
  if (m_LayoutGroup) {
    m_Content = m_LayoutGroup->GetRectTransform();
    // Kept because Pad overwrites the group's padding and needs the original to work from.
    m_OldPadding = m_LayoutGroup->Padding();
  }
  m_ScrollRect = GetGameObject()->GetComponentInParent<Runtime::ScrollRect>();
  if (m_ScrollRect && m_LayoutGroup) {
    m_ScrollRect->SetDecelerationRate(kDecelerationRate);
    m_ViewRect = m_ScrollRect->GetRectTransform();
    m_IsVertical = m_ScrollRect->IsVertical();
    if (const auto grid = m_LayoutGroup.As<GridLayoutGroup>()) {
      const int axis = m_IsVertical ? 1 : 0;
      // Stored as a whole number: a cell of 99.5 with a spacing of 10 gives 109.
      m_ItemSpace = static_cast<int>(grid->CellSize()[axis] + grid->Spacing()[axis]);
      // Rounded up to cover an item that is partly in view: a view of 500 with a step of 110 needs
      // 5.
      if (m_ItemSpace > 0) m_ViewItemCount = static_cast<int>(std::ceil(ViewSpace() / static_cast<float>(m_ItemSpace)));
    }
  } else {
    Log::Error("scrollRect is null or verticalLayoutGroup is null");
  }
  if (m_UseLoopItems) {
    const auto pool = GameObject::Make("pool", GetTransform());
    // An inactive parent hides whatever is put under it, so Release need not switch the items off
    // one by one.
    pool->SetActive(false);
    m_PoolRoot = pool->GetTransform();
  }
}

void UIScrollList::Start() {
  if (!m_ScrollRect) return;
  // Without loop items the whole list exists and no scrolling has to be followed, so
  // OnScrollChanged does not run and raises no OnScroll.
  if (m_UseLoopItems) m_ScrollRect->OnValueChanged.Add({this, &UIScrollList::OnScrollChanged});
  // In loop mode the selected data may have no item in view, so the group must accept having no
  // toggle on.
  if (m_ToggleGroup) m_ToggleGroup->SetAllowSwitchOff(m_UseLoopItems);
}

void UIScrollList::SetItemRender(Handle<GameObject> itemTemplate) {
  m_GoItemTemplate = itemTemplate;
  const auto element = itemTemplate ? itemTemplate->GetComponent<LayoutElement>() : nullptr;
  const auto linear = m_LayoutGroup.As<LinearLayoutGroup>();
  if (element && linear) {
    // Covers a call that comes before Awake has found the scroll rect; ViewSpace needs its rect
    // below.
    if (!m_ScrollRect) {
      m_ScrollRect = GetGameObject()->GetComponentInParent<Runtime::ScrollRect>();
      if (m_ScrollRect) m_ViewRect = m_ScrollRect->GetRectTransform();
    }
    // The spacing loses its fraction before it is added: a height of 80 and a spacing of 10.5 give
    // 90.
    m_ItemSpace =
        static_cast<int>(element->PreferredHeight() + static_cast<float>(static_cast<int>(linear->Spacing())));
    m_ViewItemCount = m_ItemSpace > 0 ? static_cast<int>(std::ceil(ViewSpace() / static_cast<float>(m_ItemSpace))) : 0;
  } else {
    Log::Error("SetItemRender error:no LayoutElement or subclass of SelectAbleItem");
  }
  // The template itself is hidden; Fill switches its copies on.
  if (itemTemplate) Utils::SetActive(itemTemplate, false);
}

// Raises OnSelect even for the data already selected. Callers that want to skip that case compare
// first.
void UIScrollList::Select(Value data) {
  m_SelectedData = std::move(data);
  OnSelect.Raise(m_SelectedData);
}

void UIScrollList::SetSelectedItem(Value data) {
  // Ends the circle in which UpdateView sets a toggle and the toggle reports the same data back
  // here.
  if (data == m_SelectedData) return;
  Select(std::move(data));
  UpdateView();
}

// Equal values are not told apart: the first match gives the index. No data or no selection gives
// -1.
int UIScrollList::SelectedIndex() const {
  if (!m_Data || m_SelectedData.IsNothing()) return -1;
  const auto found = std::ranges::find(*m_Data, m_SelectedData);
  return found == m_Data->end() ? -1 : static_cast<int>(found - m_Data->begin());
}

// An index out of range is ignored. Unlike SetSelectedItem, choosing the current data again raises
// OnSelect again.
void UIScrollList::SetSelectedIndex(int index) {
  if (index < 0 || index >= DataCount()) return;
  Select((*m_Data)[index]);
  UpdateView();
}

// m_Data must be set. An empty list clears the selection whatever m_AutoSelectFirst says; a filled
// one without that flag leaves the selection as it is.
void UIScrollList::ApplySelectionRule() {
  if (m_AutoSelectFirst && !m_Data->empty()) {
    SetSelectedItem(m_Data->front());
  } else if (m_Data->empty()) {
    SetSelectedItem({});
  }
}

void UIScrollList::SetDataProvider(Data data) {
  m_Data = std::move(data);
  ApplySelectionRule();
  // 1 is the top of a vertical list, so new data starts from its first item.
  SetVerticalPosition(1);
  UpdateView();
}

// The scroll position is left alone, and the view is filled before the selection rule runs.
void UIScrollList::SetDataProviderNoReserst(Data data) {
  m_Data = std::move(data);
  UpdateView();
  ApplySelectionRule();
}

void UIScrollList::Remove(const Value& data) {
  if (!m_Data || data.IsNothing()) return;
  // Works on a copy and takes out the first equal entry. The copy goes through SetDataProvider, so
  // the list returns to the top and the selection rule is applied.
  Data copy = *m_Data;
  if (const auto found = std::ranges::find(copy, data); found != copy.end()) copy.erase(found);
  SetDataProvider(std::move(copy));
}

void UIScrollList::ShowItemOnTop(const Value& data) {
  if (!m_Data) return;
  const auto found = std::ranges::find(*m_Data, data);
  if (found == m_Data->end()) return;
  const int position = static_cast<int>(found - m_Data->begin());
  // Selected again even when it is the selection, and the view follows from the scroll.
  Select(data);
  SetScrollIndex(position);
}

int UIScrollList::ClampedUnit(int index) const {
  const int unit = index / ConstraintCount();
  // The last unit that can stand at the start of a full view. With 10 units and 4 in view it is 6,
  // so index 8 without a grid becomes 6; a list shorter than the view gives 0.
  const int last = DataUnitCount() - m_ViewItemCount >= 1 ? DataUnitCount() - m_ViewItemCount : 0;
  return std::clamp(unit, 0, last);
}

void UIScrollList::SetScrollIndex(int index) {
  if (!m_Data) return;
  const int unit = index / ConstraintCount();
  const int clamped = ClampedUnit(index);
  if (m_ScrollRect) {
    const float span = std::max(ViewSpace(), ContentSpace() - ViewSpace());
    // With a step of 100, a content of 1000 and a view of 400, unit 3 lies at 300 / 600 = 0.5. A
    // unit that had to be clamped goes to the very end.
    const float position =
        clamped != unit ? 1 : std::clamp(static_cast<float>(clamped * m_ItemSpace) / (span > 0 ? span : 1), 0.f, 1.f);
    if (m_IsVertical) {
      // Vertical positions run from 1 at the top down to 0, the opposite of `position`.
      m_ScrollRect->SetVerticalNormalizedPosition(1 - position);
    } else {
      m_ScrollRect->SetHorizontalNormalizedPosition(position);
    }
  }
  // Set here, so that the view can be filled without waiting for the scroll event.
  m_StartIndex = ConstraintCount() * clamped;
  UpdateView();
}

float UIScrollList::TargetPosition(int index) const {
  const int unit = index / ConstraintCount();
  const int clamped = ClampedUnit(index);
  float along = 1;
  // Content no longer than the view has no scroll range to divide by, so `along` keeps its 1.
  if (ContentSpace() > ViewSpace()) {
    along = std::clamp(static_cast<float>(m_ItemSpace * clamped) / (ContentSpace() - ViewSpace()), 0.f, 1.f);
  }
  const float position = clamped == unit ? along : 1;
  return m_IsVertical ? 1 - position : position;
}

void UIScrollList::GotoScrollIndex(int index) {
  if (!m_Data || !m_ScrollRect) return;
  m_TargetIndex = index;
  m_TargetPosition = TargetPosition(m_TargetIndex);
  const float now = m_ScrollRect->VerticalNormalizedPosition();
  if (std::abs(m_TargetPosition - now) < kNear || m_TargetPosition > 1 - kNear) {
    UpdateView();
    return;
  }
  // From 1 to 0.4 this gives -0.04 a frame; the sign tells Update which way the scroll runs.
  m_ScrollSpeed = (m_TargetPosition - now) / kScrollFrames;
}

void UIScrollList::Update() {
  if (std::abs(m_ScrollSpeed) <= kNear || !m_ScrollRect) return;
  const float position = m_ScrollRect->VerticalNormalizedPosition() + m_ScrollSpeed;
  // Worked out anew each frame, because the content's size can change during the scroll.
  m_TargetPosition = TargetPosition(m_TargetIndex);
  // Passing the target counts as arriving, and the position is then set to the target exactly.
  const bool arrived = m_ScrollSpeed > 0 ? position >= m_TargetPosition : position <= m_TargetPosition;
  if (arrived) {
    m_ScrollRect->SetVerticalNormalizedPosition(m_TargetPosition);
    m_ScrollSpeed = 0;
  } else {
    m_ScrollRect->SetVerticalNormalizedPosition(position);
  }
}

// Until the item space is known there is no step to count in.
void UIScrollList::OnScrollChanged(Vector2 position) {
  if (m_ItemSpace > 0) {
    // Brings both axes to one scale on which 1 is the start of the list and 0 its end.
    const float along = m_IsVertical ? position.y : 1 - position.x;
    const float content = ContentSpace();
    const float view = ViewSpace();
    // With a content of 1000, a view of 400 and a step of 100, `along` 0.5 gives (1000 - 300 -
    // 400) / 100 = 3 units. A pull past the start goes negative, which the max below stops.
    const int units =
        static_cast<int>(std::floor((content - (content - view) * along - view) / static_cast<float>(m_ItemSpace)));
    const int start = std::max(0, ConstraintCount() * units);
    // The items are refilled only when a unit border is crossed, not on each small movement.
    if (start != m_StartIndex) {
      m_StartIndex = start;
      UpdateView();
    }
  }
  OnScroll.Raise(VerticalPosition());
}

void UIScrollList::Pad() {
  const int cc = ConstraintCount();
  if (m_Data) {
    int unit = m_StartIndex / cc;
    // Keeps the view and the cache inside the data: 20 units with 5 in view and 2 cached start at
    // 13 at the latest. A short list makes this negative, so the max has to follow the min.
    unit = std::min(unit, DataUnitCount() - m_ViewItemCount - CacheUnitCount());
    unit = std::max(unit, 0);
    m_StartIndex = unit * cc;
  }
  const int before = (m_StartIndex / cc) * m_ItemSpace;
  const RectOffset old = m_OldPadding;
  RectOffset padding;
  if (MultiType == ColumRowMulti::None) {
    // Starting at unit 3 in that example with a step of 100, 300 lies before and 1800 - 300 - 500
    // = 1000 after, the room of the 10 units left out. The content thus keeps its length while
    // items are reused.
    const int after =
        std::max(0, (DataUnitCount() - CacheUnitCount()) * m_ItemSpace - before - m_ItemSpace * m_ViewItemCount);
    padding = m_IsVertical ? Offsets(old.left, old.right, before, after) : Offsets(before, after, old.top, old.bottom);
  } else {
    const int after = std::max(
        0, (DataUnitCount() / Multi() - CacheUnitCount()) * m_ItemSpace - before - m_ItemSpace * m_ViewItemCount);
    // Grouped lists add to the original padding, whereas the branch above replaces it along the
    // scroll axis.
    padding = m_IsVertical ? Offsets(old.left, old.right, old.top + before, old.bottom + after)
                           : Offsets(old.left + before, old.right + after, old.top, old.bottom);
  }
  if (m_LayoutGroup) m_LayoutGroup->SetPadding(padding);
}

int UIScrollList::ItemsToShow() const {
  // Five units in view of a 3-wide grid and a cache of 6 make 21 items, or fewer if the data runs
  // out.
  int count = m_UseLoopItems ? m_ViewItemCount * ConstraintCount() + CacheCount() : DataCount();
  count = std::min(count, DataCount());
  if (MultiType == ColumRowMulti::None) return count;
  const int rows = CeilDiv(DataCount(), Multi());
  // Here m_StartIndex counts groups. With groups of 2, 20 items, 3 in view and 1 cached, a start
  // of 2 shows 8 items; a start of 7 reaches the end and shows the last 20 - 14 = 6.
  return m_StartIndex + m_ViewItemCount + CacheCount() < rows ? Multi() * (m_ViewItemCount + CacheCount())
                                                              : DataCount() - Multi() * m_StartIndex;
}

void UIScrollList::UpdateView() {
  if (m_UseLoopItems) {
    // Must come before ItemsToShow and Fill, since it can lower m_StartIndex, which both depend
    // on.
    Pad();
  } else {
    m_StartIndex = 0;
  }
  if (!m_GoItemTemplate || !m_Data || !m_Content) return;
  const int count = ItemsToShow();
  ReleaseFrom(count);
  switch (MultiType) {
    case ColumRowMulti::None:
      // An item whose object went elsewhere leaves no hole: the ones after it move up and the end is made anew.
      std::erase_if(m_Items, [](const Handle<SelectableItem>& item) { return !item; });
      Fill(count, m_StartIndex);
      break;
    case ColumRowMulti::ColumeMulti:
      TrimContainers(count);
      MakeContainers(CeilDiv(count, Multi()), true);
      // The start counts rows here, so it is multiplied to reach the row's first data item.
      Fill(count, m_StartIndex * Multi());
      break;
    case ColumRowMulti::RowMulti:
      TrimContainers(count);
      MakeContainers(CeilDiv(DataCount(), Multi()), false);
      // A new item takes its own data index, whatever the start.
      Fill(count, m_StartIndex);
      break;
  }
}

void UIScrollList::ReleaseFrom(int count) {
  // Taken from the back, so that the remaining items keep their places. A negative count releases
  // them all.
  while (static_cast<int>(m_Items.size()) > std::max(0, count)) {
    Release(m_Items.back());
    m_Items.pop_back();
  }
}

// An item that a container still holds, after the group size changed, is taken out first: it is filled again.
void UIScrollList::TrimContainers(int count) {
  const int kept = count < 1 ? 0 : CeilDiv(count, Multi());
  while (static_cast<int>(m_Containers.size()) > kept) {
    if (const auto container = m_Containers.back()) {
      for (const auto& item : m_Items) {
        if (item && item->GetTransform()->Parent() == container->GetTransform()) {
          item->GetTransform()->SetParent(m_Content, false);
        }
      }
      DestroyImmediate(container->GetGameObject());
    }
    m_Containers.pop_back();
  }
}

void UIScrollList::MakeContainers(int count, bool rows) {
  if (!m_GoItemTemplate) return;
  const auto element = m_GoItemTemplate->GetComponent<LayoutElement>();
  const float width = element ? element->PreferredWidth() : 0;
  const float height = element ? element->PreferredHeight() : 0;
  const auto spacing = static_cast<float>(multiItemSpacing);
  // Containers that exist are kept as they are; only the missing ones are added, so j also
  // continues their numbering.
  for (int j = static_cast<int>(m_Containers.size()); j < count; ++j) {
    const auto container = GameObject::MakeRect(fmt::format("container{}", j), m_Content);
    container->GetTransform()->SetLocalScale({1, 1, 1});
    container->AddComponent<Toggle>();
    const auto rect = container->GetRectTransform();
    Handle<LinearLayoutGroup> group;
    if (rows) {
      // Three items of 100 with a spacing of 10 get a width of 330, one spacing more than the gaps
      // need.
      rect->SetSizeDelta({(width + spacing) * static_cast<float>(Multi()), height});
      group = container->AddComponent<HorizontalLayoutGroup>();
    } else {
      rect->SetSizeDelta({width, height * static_cast<float>(Multi())});
      group = container->AddComponent<VerticalLayoutGroup>();
    }
    group->SetChildForceExpandWidth(false);
    group->SetChildForceExpandHeight(false);
    group->SetSpacing(spacing);
    m_Containers.push_back(container->AddComponent<SelectableItem>());
  }
}

// Items i from 0 to `count` show data `firstData` + i, each in the content or in its container.
void UIScrollList::Fill(int count, int firstData) {
  const bool grouped = MultiType != ColumRowMulti::None;
  for (int i = 0; i < count; ++i) {
    const int index = i + firstData;
    if (index < 0 || index >= DataCount()) continue;
    Handle<Transform> parent = m_Content;
    if (grouped) {
      // With groups of 3, item 7 belongs to container 2.
      const int place = i / Multi();
      if (place >= static_cast<int>(m_Containers.size()) || !m_Containers[place]) continue;
      parent = m_Containers[place]->GetTransform();
    }
    if (i < static_cast<int>(m_Items.size())) {
      // An existing item is given new data in place; objects are fetched only for positions past
      // the end of m_Items.
      Refresh(m_Items[i], index);
      if (grouped) m_Items[i]->GetTransform()->SetParent(parent, false);
      continue;
    }
    const auto item = GetItem(index);
    if (!item) continue;
    item->GetTransform()->SetParent(parent, false);
    // The layout follows sibling order, so a new item has to stand after those already in its
    // parent.
    item->GetTransform()->SetAsLastSibling();
    // The template is inactive, so a fresh copy has to be switched on.
    item->GetGameObject()->SetActive(true);
    item->SetIndex(index);
    item->SetData((*m_Data)[index]);
    m_Items.push_back(item);
  }
}

void UIScrollList::Refresh(const Handle<SelectableItem>& item, int index) const {
  if (!item) return;
  item->SetIndex(index);
  item->SetData((*m_Data)[index]);
  item->GetGameObject()->SetName(fmt::format("Item_{}", index));
  // Compared on each refresh, because a reused item now shows other data than the data it was
  // selected for.
  item->SetIsSelected(m_SelectedData == (*m_Data)[index]);
}

Handle<SelectableItem> UIScrollList::GetItem(int index) {
  if (!m_Pool.empty()) {
    const auto item = m_Pool.back();
    m_Pool.pop_back();
    // A pooled object that has since been destroyed is dropped, and a new copy is made instead.
    if (item) {
      item->SetIndex(index);
      return item;
    }
  }
  const auto copy = Instantiate(m_GoItemTemplate, m_Content);
  const auto item = copy->GetComponent<SelectableItem>();
  if (!item) {
    // Without a SelectableItem the list could not track the copy, so it is removed at once.
    DestroyImmediate(copy);
    Log::Error("SetItemRender error:no LayoutElement or subclass of SelectAbleItem");
    return nullptr;
  }
  // Done for new copies only: a pooled item keeps its toggle listener, and a second one would
  // report each selection twice.
  item->Initialize(m_ToggleGroup, {this, [this](const Value& data) { SetSelectedItem(data); }});
  item->SetIndex(index);
  if (OnInstanceItem) OnInstanceItem(item);
  return item;
}

void UIScrollList::Release(const Handle<SelectableItem>& item) {
  if (!item) return;
  // Without loop items there is no reuse, so the object is destroyed instead of pooled.
  if (!m_UseLoopItems || !m_PoolRoot) {
    DestroyImmediate(item->GetGameObject());
    return;
  }
  item->GetTransform()->SetParent(m_PoolRoot, false);
  m_Pool.push_back(item);
}

REFLECT(SelectableItem, type) {}

REFLECT_ENUM(ColumRowMulti, None, ColumeMulti, RowMulti)

REFLECT(UIScrollList, type) {
  using Self = UIScrollList;
  // The item template is not among the saved members; SetItemRender supplies it.
  type.Saved("m_UseLoopItems", &Self::m_UseLoopItems);
  type.Saved("m_AutoSelectFirst", &Self::m_AutoSelectFirst);
  type.Saved("MultiType", &Self::MultiType);
  type.Saved("multiNum", &Self::multiNum);
  type.Saved("multiItemSpacing", &Self::multiItemSpacing);
}

}  // namespace Engine
