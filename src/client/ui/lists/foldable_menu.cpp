/*
 * Folds one menu of an accordion open and shut and tracks which of its children is selected. A
 * click on the header folds nothing by itself: it goes to the delegate view, and the menu moves
 * when DoFold, Fold or Unfold is called. Unfolding runs from Unfold, through a one-frame wait on
 * the view when the view is active, to ExecuteUnfold, which also selects the first child. A click
 * on a child comes back through its weak pointer to Select, which tells the view and the children.
 * A menu must be owned by a shared_ptr, as Make ensures, because it hands out shared_from_this.
 */
#include "client/ui/lists/foldable_menu.h"

#include "client/ui/framework/widgets/ui_text.h"
#include "client/ui/lists/ui_foldable_view.h"
#include "runtime/reflect/reflect.h"
#include "runtime/scene/game_object.h"
#include "runtime/toolkit/canvas/canvas.h"
#include "runtime/toolkit/controls/button.h"
#include "runtime/toolkit/layout/layout.h"

namespace Engine {

using namespace Runtime;

namespace {

void SetScaleY(const Handle<GameObject>& object, float y) {
  const auto transform = object->GetTransform();
  const Vector3 scale = transform->LocalScale();
  transform->SetLocalScale({scale.x, y, scale.z});
}

void RebuildPanel(const Handle<GameObject>& panel) {
  if (const auto rect = panel->GetRectTransform()) Layout::RebuildNow(*rect);
}

}  // namespace

void FoldableChildItem::Start() {
  if (const auto button = GetGameObject()->GetComponent<Button>())
    button->OnClick.Add({this, &FoldableChildItem::OnClicked});
}

void FoldableChildItem::OnClicked() {
  // A second click on the selected child stops here, so the delegate is not told of the same
  // selection again.
  if (m_IsSelected) return;
  if (const auto menu = m_Menu.lock()) menu->Select(m_Index);
}

void FoldableChildItem::OnSelected() {
  m_IsSelected = true;
  if (m_Selected) m_Selected->GetGameObject()->SetActive(true);
}

void FoldableChildItem::OnUnselected() {
  m_IsSelected = false;
  if (m_Selected) m_Selected->GetGameObject()->SetActive(false);
}

// The text is laid out first, so that its preferred height is read from a current layout. A text
// that reports no height leaves the panel as it was. With a text 120 high and a padding of 10, the
// parent panel becomes 130 high and keeps its width.
void FoldableChildItem::AdjustFoldContentHeight(float padding) const {
  const auto text = GetGameObject()->GetComponentInChildren<UIText>(true);
  if (!text) return;
  Layout::RebuildNow(*text->GetRectTransform());
  const float height = text->GetPreferedHeight();
  if (height <= 0) return;
  const auto panel = GetTransform()->Parent().As<RectTransform>();
  if (!panel) return;
  panel->SetSizeDelta({panel->SizeDelta().x, height + padding});
  Layout::RebuildNow(*panel);
}

std::shared_ptr<FoldableMenu> FoldableMenu::Make(Handle<FoldableItem> item, Handle<GameObject> foldPanel) {
  auto menu = std::make_shared<FoldableMenu>();
  menu->m_Item = item;
  menu->m_FoldPanel = foldPanel;
  menu->m_IsFolded = true;
  menu->m_UnSelectedFlagBG = item ? item->GetTransform()->Find("bg02") : nullptr;
  // Ids count up from 0 in the order the menus are made, and are not reused when a menu goes.
  menu->m_Id = s_Id++;
  if (const auto button = item ? item->GetGameObject()->GetComponent<Button>() : nullptr) {
    // The button's listener holds the menu weakly, so the header does not keep alive a menu that
    // its owner has dropped; a click after that does nothing.
    const std::weak_ptr<FoldableMenu> weak = menu;
    button->OnClick.Add({weak, [weak] {
                           if (const auto clicked = weak.lock()) clicked->OnMenuClicked();
                         }});
  }
  return menu;
}

void FoldableMenu::AddChild(Handle<FoldableChildItem> item) {
  if (!item) return;
  m_Children.push_back(item);
  item->SetMenu(shared_from_this());
  // The child is already in the list, so the index is the count less one: the third child gets 2,
  // the same number that GetIndex finds.
  item->SetIndex(ItemCount() - 1);
  item->AdjustFoldContentHeight(0);
}

int FoldableMenu::GetIndex(const Handle<FoldableChildItem>& item) const {
  const auto found = std::ranges::find(m_Children, item);
  return found == m_Children.end() ? -1 : static_cast<int>(found - m_Children.begin());
}

void FoldableMenu::ShowUnselectedLook(bool shown) const {
  if (m_UnSelectedFlagBG) m_UnSelectedFlagBG->GetGameObject()->SetActive(shown);
}

// The callback is moved into whichever branch runs. Both run it once the menu has reached its new
// state, which for an unfold may be a frame later.
void FoldableMenu::DoFold(Action callback) {
  if (m_IsFolded) {
    Unfold(std::move(callback));
  } else {
    Fold(std::move(callback));
  }
}

void FoldableMenu::Fold(Action callback) {
  // A menu that is already folded returns without running the callback; Unfold does the same for
  // one already open.
  if (m_IsFolded) return;
  if (m_FoldPanel) {
    SetScaleY(m_FoldPanel, 0);
    m_FoldPanel->SetActive(false);
  }
  ShowUnselectedLook(true);
  m_IsFolded = true;
  if (callback) callback();
}

// The panel is shown at scale 0 for a frame, so that its layout settles before it is shown at full height.
void FoldableMenu::Unfold(Action callback) {
  if (!m_IsFolded) return;
  // With no panel there is nothing to open: the menu stays folded, but the callback still runs so
  // that the caller can go on.
  if (!m_FoldPanel) {
    if (callback) callback();
    return;
  }
  // Set before the wait, so a second Unfold in the meantime returns at once rather than starting
  // another routine.
  m_IsFolded = false;
  SetScaleY(m_FoldPanel, 0);
  m_FoldPanel->SetActive(true);
  Canvas::ForceUpdateCanvases();
  RebuildPanel(m_FoldPanel);
  // The routine runs on the view, so it needs the view active and enabled. Otherwise the unfold
  // finishes within this call.
  if (m_Delegate && m_Delegate->IsActiveAndEnabled()) {
    m_Delegate->StartRoutine(UnfoldLater(weak_from_this(), std::move(callback)));
  } else {
    ExecuteUnfold(callback);
  }
}

// Takes the menu weakly, so a waiting routine does not prolong its life. If the menu or its panel
// is gone after the frame, the callback still runs.
Routine FoldableMenu::UnfoldLater(std::weak_ptr<FoldableMenu> menu, Action callback) {
  co_await Wait::NextFrame();
  const auto unfolding = menu.lock();
  if (unfolding && unfolding->m_FoldPanel) {
    unfolding->ExecuteUnfold(callback);
  } else if (callback) {
    callback();
  }
}

void FoldableMenu::ExecuteUnfold(const Action& callback) {
  if (m_FoldPanel) {
    // The scale may have been changed during the wait; it is put back to 0 so that the step to
    // full height starts from the same state.
    if (m_FoldPanel->GetTransform()->LocalScale().y > 0.01f) {
      SetScaleY(m_FoldPanel, 0);
      Canvas::ForceUpdateCanvases();
    }
    SetScaleY(m_FoldPanel, 1);
    Canvas::ForceUpdateCanvases();
    RebuildPanel(m_FoldPanel);
    ShowUnselectedLook(false);
    // Each unfold starts at the first child, whatever was selected before the menu was folded.
    Select(0);
  }
  if (callback) callback();
}

// Goes through the children in list order and tells the delegate of each one before that child
// changes its own state, so a listener still reads the old Selected(). Select(1) on three children
// reports 0 unselected, 1 selected, 2 unselected. An index such as -1 unselects them all.
Handle<FoldableChildItem> FoldableMenu::Select(int index) {
  // Held for the whole loop, so the menu outlives a listener that drops it.
  const auto self = shared_from_this();
  Handle<FoldableChildItem> selected;
  // Over a copy: the listeners may rebuild the view.
  const auto children = m_Children;
  for (int i = 0; i < static_cast<int>(children.size()); ++i) {
    const auto& child = children[i];
    if (!child) continue;
    if (i == index) {
      if (m_Delegate) m_Delegate->OnMenuItemSelected(self, child);
      child->OnSelected();
      selected = child;
    } else {
      if (m_Delegate) m_Delegate->OnMenuItemUnselected(self, child);
      child->OnUnselected();
    }
  }
  return selected;
}

void FoldableMenu::OnMenuClicked(const Action& callback) {
  // The callback runs before the delegate hears of the click, and runs even when there is no
  // delegate.
  if (callback) callback();
  if (m_Delegate) m_Delegate->OnMenuClicked(shared_from_this());
}

REFLECT(FoldableData, type) {
  type.Constructor();
  type.SavedAndField("Index", &FoldableData::Index);
  type.SavedAndField("ChildCount", &FoldableData::ChildCount);
}

REFLECT(FoldableItem, type) {
  type.Saved("m_Data", &FoldableItem::m_Data);
  type.Property("Data", &FoldableItem::Data);
}

REFLECT(FoldableChildItem, type) {
  type.Saved("m_Selected", &FoldableChildItem::m_Selected);
  type.Property("Selected", &FoldableChildItem::Selected);
}

REFLECT(FoldableMenu, type) {
  type.Property("IsFolded", &FoldableMenu::IsFolded);
  type.Property("Id", &FoldableMenu::Id);
  type.Property("ItemCount", &FoldableMenu::ItemCount);
  type.Property("Data", &FoldableMenu::Data);
  type.Property("Item", &FoldableMenu::Item);
  type.Property("FoldPanel", &FoldableMenu::FoldPanel);
}

}  // namespace Engine
