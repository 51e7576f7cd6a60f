/*
 * Builds and scrolls a list of chapter items, with the template choice and the content height left
 * to two subclasses. ReLoad hides the list, switches off the old items, reuses or makes the ones
 * it needs, sizes the content and starts a routine that reveals the list a frame later. Until then
 * m_ok is false, and a jump is parked in m_ScrollTo and m_ScrollToIndex for that routine to carry
 * out. Item slots outlive a reload, so m_Items can be longer than m_ItemCount.
 */
#include "client/ui/framework/chapters/ui_chapter_list.h"

#include <algorithm>

#include "client/foundation/utils/ui.h"
#include "client/ui/framework/binding/widget_type.h"
#include "client/ui/framework/forms/ui_panel.h"
#include "framework/base/log.h"
#include "runtime/reflect/reflect.h"
#include "runtime/scene/game_object.h"
#include "runtime/scene/rect_transform.h"
#include "runtime/scene/template.h"
#include "runtime/toolkit/canvas/canvas.h"
#include "runtime/toolkit/canvas/canvas_group.h"
#include "runtime/toolkit/controls/scroll_rect.h"
#include "runtime/toolkit/layout/layout.h"
#include "runtime/toolkit/layout/linear_layout_group.h"

namespace Engine {

using namespace Runtime;

Handle<ScrollRect> UIChapterList::ScrollRectOf() const { return GetComponent<ScrollRect>(); }
Handle<RectTransform> UIChapterList::ListRect() const { return GetTransform().As<RectTransform>(); }
Handle<CanvasGroup> UIChapterList::CanvasGroupOf() const { return GetComponent<CanvasGroup>(); }

float UIChapterList::HeightOf(const Handle<GameObject>& object) {
  const auto rect = object ? object->GetTransform().As<RectTransform>() : nullptr;
  return rect ? rect->GetRect().height : 0;
}

void UIChapterList::SetAlpha(float alpha) const {
  if (const auto group = CanvasGroupOf()) group->SetAlpha(alpha);
}

// Runs from Awake and again at the start of the calls that need it, so a script may call in before
// Awake. A failure leaves m_IsInitialized false, and the next call checks and logs again.
bool UIChapterList::Init() {
  if (m_IsInitialized) return true;
  if (!HasTemplate()) {
    Framework::Log::Error("[{}] The item template is not assigned.", ClassName());
    return false;
  }
  if (!ScrollRectOf()) {
    Framework::Log::Error("[{}] The ScrollRect component is not found on this node.", ClassName());
    return false;
  }
  if (!m_subRtm) {
    Framework::Log::Error("[{}] The content RectTransform is not assigned or found.", ClassName());
    return false;
  }
  const auto group = m_subRtm->GetComponent<VerticalLayoutGroup>();
  if (!group) {
    Framework::Log::Error("[{}] The content must have a VerticalLayoutGroup or a HorizontalLayoutGroup.", ClassName());
    return false;
  }
  m_VerticalLayoutGroup = group;
  // Spacing and padding are exchanged with the group once, at the first success; a later change to
  // space does not reach the group through here.
  group->SetSpacing(space);
  group->SetChildAlignment(TextAnchor::UpperCenter);
  m_topPadding = group->Padding().top;
  m_bottomPadding = group->Padding().bottom;
  m_IsInitialized = true;
  return true;
}

void UIChapterList::SetItemCreatAciton(ItemCallback onItemCreat) {
  Init();
  m_OnItemCreat = std::move(onItemCreat);
}

void UIChapterList::ReLoad(int itemNum, int nowItem) {
  if (!Init()) return;
  // Cleared first, so that a JumpToIndex made from an item callback during this reload is parked
  // instead of scrolling a half-built list.
  m_ok = false;
  SetAlpha(0);
  // Switches off every kept item; CreateItem switches the needed ones on again. Going from 5 items
  // to 3 leaves items 3 and 4 inactive in m_Items, ready for a longer list.
  ResetItems();
  m_ItemCount = itemNum;
  // Has to come before UpdateContentSize, because UIChapterCtl stores here the count that its
  // height is computed from.
  OnReloading(nowItem);
  CreateItem();
  UpdateContentSize();
  // The routine looks at m_ScrollTo only after waiting a frame, so a target that OnReloaded sets
  // on the next line is still in time.
  StartRoutine(DelayedCanvasAlpha(this));
  OnReloaded(nowItem);
}

void UIChapterList::ResetItems() {
  for (const auto& item : m_Items)
    if (item) item->GetGameObject()->SetActive(false);
}

Handle<RectTransform> UIChapterList::MakeItem(int index) {
  const auto original = TemplateFor(index);
  if (!original) return nullptr;
  const auto made = Instantiate(original);
  const auto item = made->GetTransform().As<RectTransform>();
  item->SetParent(m_subRtm, true);
  item->SetLocalScale({1, 1, 1});
  // In the place of the item that it stands for, so that the layout keeps the order of the list.
  const bool afterPrevious = index > 0 && m_Items[index - 1] && m_Items[index - 1]->Parent() == m_subRtm;
  // If slot 3 is empty while item 2 has sibling index 2, the new item gets 3 and pushes item 4
  // back by one. Without a usable predecessor it goes to the front.
  item->SetSiblingIndex(afterPrevious ? m_Items[index - 1]->SiblingIndex() + 1 : 0);
  return item;
}

void UIChapterList::CreateItem() {
  if (!Init()) return;
  for (int i = 0; i < m_ItemCount; ++i) {
    if (i >= static_cast<int>(m_Items.size())) m_Items.resize(i + 1);
    // The reference holds only while m_Items keeps its size. MakeItem does not resize it, and the
    // item is last read before the callback, which may.
    auto& item = m_Items[i];
    if (!item) {
      item = MakeItem(i);
      // The pass ends there. A slot that it had just opened goes; the items after a closed one stay in the list.
      if (!item) {
        if (i + 1 == static_cast<int>(m_Items.size())) m_Items.pop_back();
        break;
      }
    }
    item->GetGameObject()->SetActive(true);
    // A copy, so that the script can replace or clear m_OnItemCreat from inside the call. The item
    // is already active when the script gets it.
    if (const auto callback = m_OnItemCreat) {
      const auto panel = item->GetComponent<UIPanel>();
      callback(panel ? panel->GetLuaTable() : Lua::Table(), i);
    }
  }
  // Lays the items out before ReLoad goes on to size the content.
  Utils::UI::RebuildLayout(m_subRtm, false);
}

// Hands one kept item to the script again. It makes no item and does not resize the content, and
// its bound is the kept items, so an inactive one beyond m_ItemCount is passed too.
void UIChapterList::ReLoadIndex(int index) {
  const auto callback = m_OnItemCreat;
  if (!callback || index < 0 || index >= static_cast<int>(m_Items.size()) || !m_Items[index]) return;
  const auto panel = m_Items[index]->GetComponent<UIPanel>();
  callback(panel ? panel->GetLuaTable() : Lua::Table(), index);
}

void UIChapterList::JumpToIndex(int index) {
  if (!Init()) return;
  if (m_ok) return ScrollTo(index);
  // One request is kept: a later jump before the reveal replaces this one.
  m_ScrollTo = true;
  m_ScrollToIndex = index;
}

void UIChapterList::ScrollTo(int index) {
  // The index counts from 1, so 0 means no scroll. This return leaves m_ScrollTo set, and a parked
  // request stays for the next reveal unless another replaces it.
  if (index < 1 || index > static_cast<int>(m_Items.size()) || !m_Items[index - 1]) return;
  const auto scroll = ScrollRectOf();
  const auto content = scroll ? scroll->Content() : nullptr;
  if (content) {
    const Vector2 item = m_Items[index - 1]->AnchoredPosition();
    const auto list = ListRect();
    const Vector2 view = list->AnchoredPosition();
    const float height = list->GetRect().height;
    const Vector2 room = content->SizeDelta();
    const float x = std::min(item.x - view.x, room.x);
    // Aims the item's position at the middle of the view, within the content's size delta, which
    // UpdateContentSize sets to the height beyond the view. With view.y 0, height 600 and room.y
    // 1000, an item at -900 gives 600, one at -1500 is held to 1000, and one at -100 gives -200,
    // raised to 0 below.
    const float y = std::min(view.y - item.y - height / 2, room.y);
    Vector2 position = content->AnchoredPosition();
    if (scroll->IsHorizontal() && x > 0) position.x = -x;
    if (scroll->IsVertical()) position.y = std::max(y, 0.0f);
    content->SetAnchoredPosition(position);
  }
  m_ScrollTo = false;
}

Routine UIChapterList::DelayedCanvasAlpha(Handle<UIChapterList> list) {
  Canvas::ForceUpdateCanvases();
  co_await Wait::NextFrame();
  // The order matters: BeforeReveal may resize the content, and ScrollTo limits its target by that
  // size.
  list->BeforeReveal();
  list->SetAlpha(1);
  list->m_ok = true;
  if (list->m_ScrollTo) list->ScrollTo(list->m_ScrollToIndex);
}

Routine UIChapterList::DelayedScrollToBottom(Handle<UIChapterList> list, int index) {
  Canvas::ForceUpdateCanvases();
  co_await Wait::NextFrame();
  list->ScrollTo(index);
  list->SetAlpha(1);
}

void UIChapterList::ClearItems() {
  for (const auto& item : m_Items) {
    if (!item) continue;
    // Detached first, so that the content stops counting the item at once, whenever the
    // destruction takes effect. m_ItemCount is kept, so a CreateItem after this builds the same
    // number anew.
    item->SetParent(nullptr);
    Destroy(item->GetGameObject());
  }
  m_Items.clear();
}

void UIChapterList::OnDestroy() {
  m_OnItemCreat = nullptr;
  ClearItems();
}

Handle<GameObject> UIChapterCtl::TemplateFor(int) const { return m_ItemPrefab; }

void UIChapterCtl::UpdateContentSize() {
  const auto scroll = ScrollRectOf();
  if (!scroll || !scroll->Content() || !m_VerticalLayoutGroup) return;
  // The count is the nowItem of the last reload, not the number of items. With 3 items of 100,
  // spacing 30 and padding 10 + 10, the total is 20 + 300 + 60 = 380: a view of 300 leaves 80 to
  // scroll, a view of 400 leaves 0.
  const auto n = static_cast<float>(m_NowItemNum);
  const float total =
      m_topPadding + m_bottomPadding + HeightOf(m_ItemPrefab) * n + m_VerticalLayoutGroup->Spacing() * (n - 1);
  const float view = ListRect()->GetRect().height;
  scroll->Content()->SetSizeDelta({0, view > total ? 0 : total - view});
}

// Init accepts the list when either kind of template is set, so the one that an item really needs
// is checked here.
Handle<GameObject> UIChapterMainType::TemplateFor(int index) const {
  if (index == 0) {
    if (!m_ItemPrefab) Framework::Log::Error("[UIChapterMainType] The template of the first item is not assigned.");
    return m_ItemPrefab;
  }
  if (m_ItemPrefabs.empty()) {
    Framework::Log::Error("[UIChapterMainType] No templates for the items after the first: m_ItemPrefabs is empty.");
    return nullptr;
  }
  // Index 0 has its own template, hence the shift by one: with two templates, items 1, 2 and 3
  // take entries 0, 1 and 0. GetItemHeight repeats this formula and has to stay in step with it.
  const auto& original = m_ItemPrefabs[(index - 1) % m_ItemPrefabs.size()];
  if (!original) Framework::Log::Error("[UIChapterMainType] The template of item {} is missing.", index);
  return original;
}

float UIChapterMainType::GetItemHeight(int index) const {
  if (index >= 0 && index < static_cast<int>(m_Items.size()) && m_Items[index]) return m_Items[index]->GetRect().height;
  if (index == 0) return HeightOf(m_ItemPrefab);
  if (m_ItemPrefabs.empty()) return 0;
  return HeightOf(m_ItemPrefabs[(index - 1) % m_ItemPrefabs.size()]);
}

float UIChapterMainType::CalculateContentHeight() const {
  if (m_subRtm) {
    Layout::RebuildNow(*m_subRtm);
    if (const float preferred = Layout::Measure(*m_subRtm, 1).preferred; preferred > 0) return preferred;
  }
  // Reached when the layout measures nothing. Space goes between items only: three of 100 with
  // space 30 and padding 20 in total give 20 + 100 + 130 + 130 = 380.
  float total = m_topPadding + m_bottomPadding;
  for (int i = 0; i < m_ItemCount; ++i) total += GetItemHeight(i) + (i > 0 ? space : 0);
  return total;
}

// Runs in ReLoad and once more through BeforeReveal, a frame later, when the items' layout may
// have changed. The size is the excess over the viewport: 1000 in a view of 600 gives 400.
void UIChapterMainType::UpdateContentSize() {
  const auto scroll = ScrollRectOf();
  if (!scroll) return;
  const float total = CalculateContentHeight();
  const float view = scroll->Viewport()->GetRect().height;
  const auto content = scroll->Content() ? scroll->Content() : m_subRtm;
  if (!content) return;
  content->SetSizeDelta({content->SizeDelta().x, std::max(0.0f, total - view)});
}

// Replaces any jump parked by an item callback during the reload; a JumpToIndex made after ReLoad
// returns still wins. nowItem counts from 1 here, as ScrollTo expects.
void UIChapterMainType::OnReloaded(int nowItem) {
  m_ScrollTo = true;
  m_ScrollToIndex = nowItem;
}

ZUVI_WIDGET_KIND(UIWidgetType::ChapterCtl, UIChapterCtl)
ZUVI_WIDGET_KIND(UIWidgetType::ChapterMainType, UIChapterMainType)

REFLECT(UIChapterList, type) {
  using Self = UIChapterList;
  type.Saved("m_ItemPrefab", &Self::m_ItemPrefab);
  type.Saved("m_ScrollDirection", &Self::m_ScrollDirection);
  type.Saved("m_subRtm", &Self::m_subRtm);
  type.Saved("space", &Self::space);
  type.Method("SetItemCreatAciton", &Self::SetItemCreatAciton);
  type.Method("ReLoad", &Self::ReLoad);
  type.Method("JumpToIndex", &Self::JumpToIndex);
  type.Method("ReLoadIndex", &Self::ReLoadIndex);
  type.Method("CreateItem", &Self::CreateItem);
  type.Method("ClearItems", &Self::ClearItems);
  type.Field("m_ItemPrefab", &Self::m_ItemPrefab);
  type.Field("m_ScrollDirection", &Self::m_ScrollDirection);
  type.Field("m_OnItemCreat", &Self::m_OnItemCreat);
  type.Field("m_subRtm", &Self::m_subRtm);
  type.Field("space", &Self::space);
  // A property, since the ScrollRect is looked up on each read and not stored.
  type.Property("m_ScrollRect", &Self::ScrollRectOf);
}

REFLECT(UIChapterCtl, type) {}

REFLECT(UIChapterMainType, type) {
  type.Saved("m_ItemPrefabs", &UIChapterMainType::m_ItemPrefabs);
  type.Field("m_ItemPrefabs", &UIChapterMainType::m_ItemPrefabs);
}

}  // namespace Engine
