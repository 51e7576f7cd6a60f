/*
 * Implements the cells of the virtualised lists: how a cell asks its list for content and how its
 * rectangle is sized and inset. SetScrollable binds the owner list once. After that a Lua cell's
 * UpdateContent passes its data index through AskToFill to the list's UpdateContent, which
 * receives the cell itself to fill.
 */
#include "client/ui/lists/scroll_cell.h"

#include "client/ui/framework/forms/ui_panel.h"
#include "client/ui/lists/ui_horizontal_scroll_view.h"
#include "framework/base/log.h"
#include "runtime/reflect/reflect.h"
#include "runtime/scene/game_object.h"
#include "runtime/toolkit/canvas/canvas_group.h"

namespace Engine {

using namespace Runtime;

void LogScriptError(std::string_view list, std::string_view name, std::string_view error) {
  Framework::Log::Error("[{}] {} error: {}", list, name, error);
}

void UIScrollCell::SetScrollable(Handle<Component> list) {
  // The cast finds the list's fill interface here, once, instead of on each fill. A component
  // without that interface, or a null handle, leaves the cell with no filler.
  IUIScrollable* owner = dynamic_cast<IUIScrollable*>(list.Get());
  m_Fill = owner ? ScrollableViewUpdater(
                       list, [owner](int index, Handle<UIScrollCell> cell) { owner->UpdateContent(index, cell); })
                 : nullptr;
}

Handle<CanvasGroup> UIScrollCell::GetCanvasGroup() {
  // The flag is set even when no group is found, so a cell without one is not searched again.
  if (!std::exchange(m_CanvasGroupTried, true)) m_CanvasGroup = GetComponent<CanvasGroup>();
  return m_CanvasGroup;
}

void UIScrollCell::UpdateScrollRect(Handle<GameObject> view) const {
  // A missing view, or one with no scroll rect, gives the strips a null handle, which replaces the
  // parent they had.
  const Handle<ScrollRect> scrollRect = view ? view->GetComponent<ScrollRect>() : nullptr;
  for (const auto& strip : GetGameObject()->GetComponentsInChildren<UIHorizontalScrollView>()) {
    if (strip->IsEnabled()) strip->SetParentScrollRect(scrollRect);
  }
}

void UIScrollCell::SetAnchors(Vector2 min, Vector2 max) const {
  m_RectTransform->SetAnchorMin(min);
  m_RectTransform->SetAnchorMax(max);
}

// Both arguments are insets, so the top one is negated: (10, 20) puts the upper edge 10 below its
// anchor and the lower edge 20 above its own. The horizontal offsets stay.
void UIScrollCell::SetOffsetVertical(float top, float bottom) const {
  m_RectTransform->SetOffsets({m_RectTransform->OffsetMin().x, bottom}, {m_RectTransform->OffsetMax().x, -top});
}

void UIScrollCell::SetOffsetHorizontal(float left, float right) const {
  m_RectTransform->SetOffsets({left, m_RectTransform->OffsetMin().y}, {-right, m_RectTransform->OffsetMax().y});
}

void UIScrollCell::SetWidth(float width) const {
  m_RectTransform->SetSizeDelta({width, m_RectTransform->SizeDelta().y});
}

void UIScrollCell::SetHeight(float height) const {
  m_RectTransform->SetSizeDelta({m_RectTransform->SizeDelta().x, height});
}

void UILuaScrollCell::UpdateContent(const std::shared_ptr<UIScrollData>&) { AskToFill(DataIndex()); }

Lua::Table UILuaScrollCell::GetTable() {
  // A panel set on the template is used as it is; otherwise it is looked up on the cell and kept
  // once found.
  if (!m_Template) m_Template = GetComponent<UIPanel>();
  return m_Template ? m_Template->GetLuaTable() : nullptr;
}

REFLECT(UIScrollData, type) {}

REFLECT(UILuaScrollData, type) { type.Static("Create", &UILuaScrollData::Create); }

REFLECT(UIScrollCell, type) {
  using Self = UIScrollCell;
  type.Saved("m_DataIndex", &Self::m_DataIndex);
}

REFLECT(UILuaScrollCell, type) {
  using Self = UILuaScrollCell;
  type.SavedAndField("m_Template", &Self::m_Template);
  type.Method("GetTable", &Self::GetTable);
}

}  // namespace Engine
