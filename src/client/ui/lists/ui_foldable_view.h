#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "client/ui/lists/foldable_menu.h"

namespace Engine {

// An accordion: a column of menu headers, each followed by a panel of its children that folds away. A click on a
// header opens or closes its menu, and by default closes the others; a click on a child selects it within its menu.
// Previous and next walk through the children of all menus in order. Every header, panel and child is an object.
class UIFoldableView final : public Runtime::Widget {
 public:
  using MenuCallback = Runtime::Callback<void(std::shared_ptr<FoldableMenu> menu)>;
  using MenuItemCallback = Runtime::Callback<void(std::shared_ptr<FoldableMenu> menu,
                                                  Runtime::Handle<FoldableChildItem> item, bool selected)>;
  using MenuExpandCallback = Runtime::Callback<void(std::shared_ptr<FoldableMenu> menu)>;
  using ItemCallback = Runtime::Callback<void(Runtime::Handle<Runtime::Transform> item, bool flag)>;
  using SelectCallback = Runtime::Callback<void(Runtime::Handle<FoldableChildItem> item)>;

  void Create(std::vector<FoldableData> data);
  bool AutoFoldOthers() const { return m_AutoFoldOthers; }
  void SetAutoFoldOthers(bool autoFold) { m_AutoFoldOthers = autoFold; }
  void FoldAll() const;
  void UnfoldAll() const;
  void SelectPrev(SelectCallback callback);
  void SelectNext(SelectCallback callback);
  // What the widget does when it starts: puts its templates away.
  void InitTemplates() const;

  void OnMenuClicked(const std::shared_ptr<FoldableMenu>& clicked);
  void OnMenuItemSelected(const std::shared_ptr<FoldableMenu>& menu, Runtime::Handle<FoldableChildItem> item);
  void OnMenuItemUnselected(const std::shared_ptr<FoldableMenu>& menu, Runtime::Handle<FoldableChildItem> item) const;

  const std::vector<std::shared_ptr<FoldableMenu>>& Menus() const;
  int MenuIndex() const { return m_MenuIndex; }
  int ChildIndex() const { return m_ChildIndex; }

  ItemCallback OnItemCreated;
  ItemCallback OnItemExpanded;
  Runtime::Action OnCreateCompleted;
  MenuCallback MenuEventListener;
  MenuItemCallback MenuItemEventListener;
  MenuExpandCallback MenuExpandListener;

 protected:
  void Start() override { InitTemplates(); }
  void OnDestroy() override;

 private:
  REFLECTED(UIFoldableView);

  void DestroyMenus();
  std::shared_ptr<FoldableMenu> MakeMenu(const FoldableData& data, Runtime::Vector2 childSize);
  void FoldAsSideEffect(const std::shared_ptr<FoldableMenu>& menu) const;
  const std::shared_ptr<FoldableMenu>& CurrentMenu() const;

  Runtime::Handle<Runtime::GameObject> m_ItemTemplate;
  Runtime::Handle<Runtime::GameObject> m_ChildItemTemplate;
  Runtime::Handle<Runtime::GameObject> m_FoldContent;
  bool m_AutoFoldOthers = true;
  std::optional<std::vector<std::shared_ptr<FoldableMenu>>> m_MenuList;
  std::vector<FoldableData> m_Data;
  int m_MenuIndex = 0;
  int m_ChildIndex = 0;
};

}  // namespace Engine
