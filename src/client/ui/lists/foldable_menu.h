#pragma once

#include <memory>
#include <vector>

#include "runtime/core/callback.h"
#include "runtime/scene/routine.h"
#include "runtime/toolkit/canvas/widget.h"

namespace Engine {

class FoldableMenu;
class UIFoldableView;

// What the scripts say of one menu of an accordion: their own number for it, and how many children it has.
struct FoldableData {
  int Index = 0;
  int ChildCount = 0;
};

// The header of a menu, with the record it was built from.
class FoldableItem final : public Runtime::Widget {
 public:
  const FoldableData& Data() const { return m_Data; }
  void SetData(FoldableData data) { m_Data = data; }

 private:
  REFLECTED(FoldableItem);

  FoldableData m_Data;
};

// One child of a menu, which a click selects within its menu.
class FoldableChildItem final : public Runtime::Widget {
 public:
  bool Selected() const { return m_IsSelected; }
  int Index() const { return m_Index; }
  std::shared_ptr<FoldableMenu> Menu() const { return m_Menu.lock(); }
  void SetMenu(const std::shared_ptr<FoldableMenu>& menu) { m_Menu = menu; }
  void SetIndex(int index) { m_Index = index; }
  void OnSelected();
  void OnUnselected();
  // Makes the panel that holds it as high as its first text, and the padding.
  void AdjustFoldContentHeight(float padding) const;

 protected:
  void Start() override;

 private:
  REFLECTED(FoldableChildItem);

  void OnClicked();

  Runtime::Handle<Runtime::Transform> m_Selected;
  bool m_IsSelected = false;
  std::weak_ptr<FoldableMenu> m_Menu;
  int m_Index = 0;
};

// One menu of an accordion: its header, and the panel of its children, which folds away. Its id is unique for the
// life of the process.
class FoldableMenu final : public std::enable_shared_from_this<FoldableMenu> {
 public:
  static std::shared_ptr<FoldableMenu> Make(Runtime::Handle<FoldableItem> item,
                                            Runtime::Handle<Runtime::GameObject> foldPanel);

  void SetDelegate(Runtime::Handle<UIFoldableView> view) { m_Delegate = view; }
  void AddChild(Runtime::Handle<FoldableChildItem> item);
  void DoFold(Runtime::Action callback = nullptr);
  void Fold(Runtime::Action callback = nullptr);
  void Unfold(Runtime::Action callback = nullptr);
  // The child at that index is selected and the others are not; none when it is outside the list.
  Runtime::Handle<FoldableChildItem> Select(int index);
  void OnMenuClicked() { OnMenuClicked(nullptr); }
  void OnMenuClicked(const Runtime::Action& callback);
  int GetIndex(const Runtime::Handle<FoldableChildItem>& item) const;

  bool IsFolded() const { return m_IsFolded; }
  int Id() const { return m_Id; }
  int ItemCount() const { return static_cast<int>(m_Children.size()); }
  FoldableData Data() const { return m_Item ? m_Item->Data() : FoldableData{}; }
  Runtime::Handle<FoldableItem> Item() const { return m_Item; }
  Runtime::Handle<Runtime::GameObject> FoldPanel() const { return m_FoldPanel; }
  const std::vector<Runtime::Handle<FoldableChildItem>>& Children() const { return m_Children; }

 private:
  static Runtime::Routine UnfoldLater(std::weak_ptr<FoldableMenu> menu, Runtime::Action callback);
  void ExecuteUnfold(const Runtime::Action& callback);
  void ShowUnselectedLook(bool shown) const;

  Runtime::Handle<FoldableItem> m_Item;
  std::vector<Runtime::Handle<FoldableChildItem>> m_Children;
  Runtime::Handle<Runtime::GameObject> m_FoldPanel;
  Runtime::Handle<Runtime::Transform> m_UnSelectedFlagBG;
  bool m_IsFolded = true;
  Runtime::Handle<UIFoldableView> m_Delegate;
  int m_Id = 0;

  static inline int s_Id = 0;
};

}  // namespace Engine
