/*
 * Shows a row of template copies in a scroll rect. SetItemCount drives the work: it hides the
 * items it has, picks fixed or scrolling mode by the count, fills the items in order, then sizes
 * and places the content. Fill leaves the item scale in m_scale and SizeAndPlace reads it, so the
 * fill must come first. Items stay in m_Items when the count falls and are reused when it rises
 * again.
 */
#include "client/ui/lists/ui_item_scroll_view.h"

#include <algorithm>

#include "client/foundation/utils/ui.h"
#include "client/ui/framework/binding/widget_type.h"
#include "client/ui/framework/forms/ui_panel.h"
#include "framework/base/log.h"
#include "runtime/reflect/reflect.h"
#include "runtime/scene/game_object.h"
#include "runtime/scene/template.h"
#include "runtime/toolkit/controls/scroll_rect.h"
#include "runtime/toolkit/layout/linear_layout_group.h"

namespace Engine {

using namespace Runtime;
namespace Log = Framework::Log;

// Stops at the first missing part and leaves m_IsInitialized false, so the next SetItemCount tries
// again. A vertical group passes the check but leaves m_HorizontalLayoutGroup null, which the
// later steps test for.
bool UIItemScrollView::Setup() {
  if (!m_ItemPrefab) {
    Log::Error("UIItemScrollView: the item template is not assigned.");
    return false;
  }
  if (!m_ScrollRect) m_ScrollRect = GetGameObject()->GetComponent<ScrollRect>();
  if (!m_ScrollRect) {
    Log::Error("UIItemScrollView: no ScrollRect is found on {}.", GetGameObject()->Name());
    return false;
  }
  if (!m_Content) m_Content = m_ScrollRect->Content();
  if (!m_Content) {
    Log::Error("UIItemScrollView: the content rect is neither assigned nor found.");
    return false;
  }
  const auto content = m_Content->GetGameObject();
  m_HorizontalLayoutGroup = content->GetComponent<HorizontalLayoutGroup>();
  if (!m_HorizontalLayoutGroup && !content->GetComponent<VerticalLayoutGroup>()) {
    Log::Error("UIItemScrollView: the content rect needs a VerticalLayoutGroup or a HorizontalLayoutGroup.");
    return false;
  }
  m_IsInitialized = true;
  return true;
}

void UIItemScrollView::SetItemCount(int count) {
  // Nothing can be laid out on a strip that is not set up.
  if (!m_IsInitialized && !Setup()) return;
  m_ItemCount = count;
  for (const auto& item : m_Items) {
    if (item) item->SetActive(false);
  }
  // With m_ScrollCount 5, four items stay fixed and five scroll. The default of 0 makes every
  // count from 0 up scroll.
  const bool scrolls = count >= m_ScrollCount;
  m_ScrollRect->SetEnabled(scrolls);
  const float spacing = scrolls ? m_ScrollSpacing : m_Spacing;
  if (m_HorizontalLayoutGroup) {
    m_HorizontalLayoutGroup->SetSpacing(spacing);
    m_HorizontalLayoutGroup->SetChildAlignment(TextAnchor::MiddleCenter);
  }
  for (int i = 0; i < count; ++i) Fill(ItemAt(i), i);
  Utils::UI::RebuildLayout(m_Content, false);
  SizeAndPlace(spacing);
}

// A slot whose object has died gets a new copy in place. The push_back lands at `index` because
// SetItemCount asks for the indices in rising order from 0.
Handle<GameObject> UIItemScrollView::ItemAt(int index) {
  if (index < static_cast<int>(m_Items.size()) && m_Items[index]) return m_Items[index];
  const auto item = Instantiate(m_ItemPrefab, m_Content);
  if (index < static_cast<int>(m_Items.size())) {
    m_Items[index] = item;
  } else {
    m_Items.push_back(item);
  }
  return item;
}

void UIItemScrollView::Fill(const Handle<GameObject>& item, int index) {
  item->SetActive(true);
  const auto rect = item->GetRectTransform();
  const float width = rect ? rect->SizeDelta().x : 0;
  // The width alone sets the scale: an item size of 80 on a template 160 wide gives 0.5. A missing
  // rect or a zero width leaves it at 1.
  const float k = width != 0 ? m_ItemSize.x / width : 1;
  item->GetTransform()->SetLocalScale({k, k, k});
  m_scale = k;
  if (!OnItemCreated) return;
  Lua::Table table;
  if (const auto panel = item->GetComponent<UIPanel>()) {
    // The panel must be inited before its table is read. An item without a panel hands the
    // callback a default table.
    if (!panel->IsInited()) panel->OnInit();
    table = panel->GetLuaTable();
  }
  OnItemCreated(item->GetTransform(), table, index);
}

// Without a horizontal group the spacing that was chosen stands in for the group's.
void UIItemScrollView::SizeAndPlace(float spacing) const {
  const auto n = static_cast<float>(m_ItemCount);
  const float g = m_HorizontalLayoutGroup ? m_HorizontalLayoutGroup->Spacing() : spacing;
  // Four items of 100 with a gap of 10 at scale 0.5 take 400 + 10 * 3 * 0.5 = 415. With no items
  // the total can fall below zero, which the max below turns into a width of 0.
  const float total = m_ItemSize.x * n + g * (n - 1) * m_scale;
  const float view = m_ScrollRect->GetRect().width;
  if (const auto content = m_ScrollRect->Content()) content->SetSizeDelta({std::max(0.f, total - view), m_ItemSize.y});
  const auto placeX = [](const Handle<RectTransform>& rect, float x) {
    if (rect) rect->SetAnchoredPosition({x, rect->AnchoredPosition().y});
  };
  if (!m_ScrollRect->IsEnabled()) {
    // Without centring, a strip of 200 in a view of 300 is placed at 100 - 150 = -50.
    placeX(m_Content, m_Center ? 0 : total / 2 - view / 2);
  } else {
    placeX(m_Content, total < view ? total / 2 - view / 2 : 0);
    placeX(m_ScrollRect->Content(), total / 2);
  }
}

void UIItemScrollView::OnDestroy() {
  m_IsInitialized = false;
  m_ItemCount = 0;
  for (const auto& item : m_Items) {
    if (!item) continue;
    // Detached first, so that the parent no longer counts an item that is being destroyed.
    item->GetTransform()->SetParent(nullptr);
    Destroy(item);
  }
  m_Items.clear();
  OnItemCreated = nullptr;
}

REFLECT(UIItemScrollView, type) {
  using Self = UIItemScrollView;
  type.Saved("m_ScrollRect", &Self::m_ScrollRect);
  type.Saved("m_Content", &Self::m_Content);
  type.Saved("m_ItemPrefab", &Self::m_ItemPrefab);
  type.Saved("m_ItemSize", &Self::m_ItemSize);
  type.Saved("m_Spacing", &Self::m_Spacing);
  type.Saved("m_ScrollCount", &Self::m_ScrollCount);
  type.Saved("m_ScrollSpacing", &Self::m_ScrollSpacing);
  type.Saved("m_Center", &Self::m_Center);
  type.Field("OnItemCreated", &Self::OnItemCreated);
  type.Method("SetItemCount", &Self::SetItemCount);
}

ZUVI_WIDGET_KIND(UIWidgetType::UIItemScrollView, UIItemScrollView)

}  // namespace Engine
