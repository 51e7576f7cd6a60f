/*
 * Builds the accordion from data records and keeps track of the current menu and child. Create
 * checks the templates, removes the old menus, builds a header, panel and children for each
 * record, and opens the first menu. Each menu has this view as its delegate, and OnMenuClicked and
 * OnMenuItemSelected update m_MenuIndex and m_ChildIndex. SelectNext and SelectPrev move that same
 * pair, so Create must have made at least one menu before they are called.
 */
#include "client/ui/lists/ui_foldable_view.h"

#include "client/ui/framework/binding/widget_type.h"
#include "runtime/core/error.h"
#include "runtime/reflect/reflect.h"
#include "runtime/scene/game_object.h"
#include "runtime/scene/template.h"
#include "runtime/toolkit/controls/button.h"

namespace Engine {

using namespace Runtime;

namespace {

// The local scale is forced to 1 whatever the original has. The active state is left for the
// caller to set.
Handle<GameObject> Place(const Handle<GameObject>& original, const Handle<Transform>& parent) {
  const auto copy = Instantiate(original, parent);
  copy->GetTransform()->SetLocalScale({1, 1, 1});
  return copy;
}

}  // namespace

const std::vector<std::shared_ptr<FoldableMenu>>& UIFoldableView::Menus() const {
  // A shared empty list lets this return a reference even before the first Create, while
  // m_MenuList is unset.
  static const std::vector<std::shared_ptr<FoldableMenu>> kNone;
  return m_MenuList ? *m_MenuList : kNone;
}

void UIFoldableView::InitTemplates() const {
  for (const auto& original : {m_ItemTemplate, m_ChildItemTemplate}) {
    if (original) original->SetActive(false);
  }
}

void UIFoldableView::OnDestroy() {
  OnItemCreated = nullptr;
  OnItemExpanded = nullptr;
}

void UIFoldableView::DestroyMenus() {
  if (!m_MenuList) return;
  for (const auto& menu : *m_MenuList) {
    // Destroyed at once, so the old objects are gone before Create places new ones under the same
    // parent. The children sit under the panel and go with it.
    if (menu->Item()) DestroyImmediate(menu->Item()->GetGameObject());
    if (menu->FoldPanel()) DestroyImmediate(menu->FoldPanel());
  }
  m_MenuList->clear();
}

void UIFoldableView::Create(std::vector<FoldableData> data) {
  // Checked before anything is taken down, so that a failed rebuild leaves the old menus.
  const bool anyChildren = std::ranges::any_of(data, [](const FoldableData& d) { return d.ChildCount > 0; });
  // Empty data needs no templates: it just clears the view.
  if (!data.empty() && (!m_ItemTemplate || !m_ItemTemplate->GetComponent<Button>() ||
                        !m_ItemTemplate->GetComponent<FoldableItem>() || !m_FoldContent)) {
    throw Error("UIFoldableView.Create: the header template needs a FoldableItem and a Button, and a fold panel");
  }
  if (anyChildren && (!m_ChildItemTemplate || !m_ChildItemTemplate->GetComponent<FoldableChildItem>())) {
    throw Error("UIFoldableView.Create: the child template needs a FoldableChildItem");
  }
  DestroyMenus();
  m_Data = std::move(data);
  // Without a child template the size is zero, which is allowed only when no record has children.
  const auto childRect = m_ChildItemTemplate ? m_ChildItemTemplate->GetRectTransform() : nullptr;
  const Vector2 childSize = childRect ? childRect->GetRect().Size() : Vector2();
  m_MenuList.emplace();
  // The loop runs over a copy because MakeMenu calls OnItemCreated, and a script that changes
  // m_Data from there must not disturb the iteration.
  const auto records = m_Data;
  for (const auto& record : records) m_MenuList->push_back(MakeMenu(record, childSize));
  if (!m_MenuList->empty()) {
    const auto first = m_MenuList->front();
    // Folded first because OnMenuClicked toggles: it has to find the menu folded in order to open
    // it.
    first->DoFold();
    OnMenuClicked(first);
  }
  if (OnCreateCompleted) OnCreateCompleted();
}

std::shared_ptr<FoldableMenu> UIFoldableView::MakeMenu(const FoldableData& data, Vector2 childSize) {
  const auto header = Place(m_ItemTemplate, GetTransform());
  const auto item = header->GetComponent<FoldableItem>();
  item->SetData(data);
  header->SetActive(true);
  // The flag is true for a header and false for a child. At this point the header has its data,
  // but its panel and menu do not exist yet.
  if (OnItemCreated) OnItemCreated(header->GetTransform(), true);

  const auto panel = Place(m_FoldContent, GetTransform());
  if (const auto rect = panel->GetRectTransform()) {
    // The height is the child height times the count, with no spacing: 3 children of 200 by 40
    // give a panel of 200 by 120.
    rect->SetSizeDelta({childSize.x, childSize.y * static_cast<float>(data.ChildCount)});
  }
  panel->SetActive(false);

  const auto menu = FoldableMenu::Make(item, panel);
  menu->SetDelegate(Handle<UIFoldableView>(this));
  for (int i = 0; i < data.ChildCount; ++i) {
    const auto child = Place(m_ChildItemTemplate, panel->GetTransform());
    child->SetActive(true);
    const auto childItem = child->GetComponent<FoldableChildItem>();
    childItem->SetIndex(i);
    menu->AddChild(childItem);
    if (OnItemCreated) OnItemCreated(child->GetTransform(), false);
  }
  return menu;
}

// Listeners run after the fold and so see the menu closed. MenuEventListener is not called, as
// this menu was not the one clicked.
void UIFoldableView::FoldAsSideEffect(const std::shared_ptr<FoldableMenu>& menu) const {
  menu->Fold();
  if (MenuExpandListener) MenuExpandListener(menu);
  if (OnItemExpanded) OnItemExpanded(menu->Item() ? menu->Item()->GetTransform() : nullptr, false);
}

void UIFoldableView::OnMenuClicked(const std::shared_ptr<FoldableMenu>& clicked) {
  // Read before any listener runs, since it decides both the toggle and the flag reported at the
  // end.
  const bool wasFolded = clicked->IsFolded();
  // A copy of the list keeps the loop valid and the menus alive if a listener rebuilds the view.
  const auto menus = Menus();
  for (int i = 0; i < static_cast<int>(menus.size()); ++i) {
    if (menus[i]->Id() == clicked->Id()) {
      m_MenuIndex = i;
      m_ChildIndex = 0;
    } else if (m_AutoFoldOthers) {
      FoldAsSideEffect(menus[i]);
    }
  }
  // These two run before the toggle and still see the old state, while OnItemExpanded runs after
  // it. A folded menu has wasFolded true, is unfolded, and is reported with true, meaning open.
  if (MenuExpandListener) MenuExpandListener(clicked);
  if (MenuEventListener) MenuEventListener(clicked);
  if (wasFolded) {
    clicked->Unfold();
  } else {
    clicked->Fold();
  }
  if (OnItemExpanded) OnItemExpanded(clicked->Item() ? clicked->Item()->GetTransform() : nullptr, wasFolded);
}

void UIFoldableView::OnMenuItemSelected(const std::shared_ptr<FoldableMenu>& menu, Handle<FoldableChildItem> item) {
  // Called before m_ChildIndex changes, so a listener that reads ChildIndex still gets the
  // previous child.
  if (MenuItemEventListener) MenuItemEventListener(menu, item, true);
  m_ChildIndex = menu->GetIndex(item);
}

void UIFoldableView::OnMenuItemUnselected(const std::shared_ptr<FoldableMenu>& menu,
                                          Handle<FoldableChildItem> item) const {
  if (MenuItemEventListener) MenuItemEventListener(menu, item, false);
}

void UIFoldableView::FoldAll() const {
  for (const auto& menu : Menus()) {
    if (menu->IsFolded()) continue;
    FoldAsSideEffect(menu);
  }
}

// Goes to each folded menu directly instead of through OnMenuClicked, so several can be open even
// with m_AutoFoldOthers set. The current indices stay as they are.
void UIFoldableView::UnfoldAll() const {
  for (const auto& menu : Menus()) {
    if (!menu->IsFolded()) continue;
    menu->Unfold();
    if (MenuExpandListener) MenuExpandListener(menu);
    if (OnItemExpanded) OnItemExpanded(menu->Item() ? menu->Item()->GetTransform() : nullptr, true);
  }
}

// The returned reference points into the menu list and does not outlast a rebuild.
const std::shared_ptr<FoldableMenu>& UIFoldableView::CurrentMenu() const {
  const auto& menus = Menus();
  if (m_MenuIndex < 0 || m_MenuIndex >= static_cast<int>(menus.size())) {
    throw Error("UIFoldableView: menu index {} is outside the {} menus", m_MenuIndex, menus.size());
  }
  return menus[m_MenuIndex];
}

// With menus of 2 and 3 children, going on from menu 0, child 1 makes the child index 2, which is
// past the end, so menu 1 is clicked and its child 0 selected. From menu 1, child 2 there is no
// next menu, so both indices are set back and that last child is selected again.
void UIFoldableView::SelectNext(SelectCallback callback) {
  const auto current = CurrentMenu();
  const auto& menus = Menus();
  m_ChildIndex += 1;
  if (m_ChildIndex >= current->ItemCount()) {
    m_MenuIndex += 1;
    if (m_MenuIndex < static_cast<int>(menus.size())) {
      // The selection waits in the callback handed to the menu's click, and the early return keeps
      // the code below from selecting as well.
      menus[m_MenuIndex]->OnMenuClicked({this, [this, callback] {
                                           const auto selected = CurrentMenu()->Select(0);
                                           if (callback) callback(selected);
                                         }});
      return;
    }
    m_MenuIndex = static_cast<int>(menus.size()) - 1;
    m_ChildIndex = CurrentMenu()->ItemCount() - 1;
  }
  const auto selected = CurrentMenu()->Select(m_ChildIndex);
  if (callback) callback(selected);
}

void UIFoldableView::SelectPrev(SelectCallback callback) {
  // Called only for its range check, which throws before either index is changed.
  CurrentMenu();
  const auto& menus = Menus();
  m_ChildIndex -= 1;
  if (m_ChildIndex < 0) {
    m_MenuIndex -= 1;
    if (m_MenuIndex >= 0) {
      // Taken before the click, because OnMenuClicked sets m_ChildIndex back to 0.
      const int last = menus[m_MenuIndex]->ItemCount() - 1;
      menus[m_MenuIndex]->OnMenuClicked({this, [this, callback, last] {
                                           const auto selected = CurrentMenu()->Select(last);
                                           if (callback) callback(selected);
                                         }});
      return;
    }
    // Already at the very first child, so it stays there and is selected again.
    m_MenuIndex = 0;
    m_ChildIndex = 0;
  }
  const auto selected = CurrentMenu()->Select(m_ChildIndex);
  if (callback) callback(selected);
}

REFLECT(UIFoldableView, type) {
  using Self = UIFoldableView;
  type.Saved("m_ItemTemplate", &Self::m_ItemTemplate);
  type.Saved("m_ChildItemTemplate", &Self::m_ChildItemTemplate);
  type.Saved("m_FoldContent", &Self::m_FoldContent);
  type.Saved("m_AutoFoldOthers", &Self::m_AutoFoldOthers);
  type.Field("OnItemCreated", &Self::OnItemCreated);
  type.Field("OnItemExpanded", &Self::OnItemExpanded);
  type.Field("OnCreateCompleted", &Self::OnCreateCompleted);
  type.Field("MenuEventListener", &Self::MenuEventListener);
  type.Field("MenuItemEventListener", &Self::MenuItemEventListener);
  type.Field("MenuExpandListener", &Self::MenuExpandListener);
  type.Method("Create", &Self::Create);
  type.Method("SetAutoFoldOthers", &Self::SetAutoFoldOthers);
  type.Method("FoldAll", &Self::FoldAll);
  type.Method("UnfoldAll", &Self::UnfoldAll);
  type.Method("SelectPrev", &Self::SelectPrev);
  type.Method("SelectNext", &Self::SelectNext);
  // Reflection's "Start" runs InitTemplates, the same work the Start override does.
  type.Method("Start", &Self::InitTemplates);
  type.Property("AutoFoldOthers", &Self::AutoFoldOthers, &Self::SetAutoFoldOthers);
}

ZUVI_WIDGET_KIND(UIWidgetType::FoldableView, UIFoldableView)

}  // namespace Engine
