#pragma once

#include <vector>

#include "client/ui/framework/binding/scroll_direction.h"
#include "runtime/core/callback.h"
#include "runtime/lua/reference.h"
#include "runtime/scene/behaviour.h"
#include "runtime/scene/routine.h"

namespace Runtime {
class CanvasGroup;
class RectTransform;
class ScrollRect;
class VerticalLayoutGroup;
}  // namespace Runtime

namespace Engine {

// What the two chapter lists share: one item per chapter, made from templates under a content node that a vertical
// layout group arranges, each handed to a script to fill; the content sized to the items; the list kept clear for a
// frame after a reload, and then scrolled to an item. Items are kept and reused by position.
class UIChapterList : public Runtime::Behaviour {
 public:
  // The item's panel table (nil without one) and its index from 0.
  using ItemCallback = Runtime::Callback<void(Runtime::Lua::Table, int)>;

  void SetItemCreatAciton(ItemCallback onItemCreat);
  void ReLoad(int itemNum, int nowItem);
  // From 1: at once when the list shows, else once it does.
  void JumpToIndex(int index);
  // From 0.
  void ReLoadIndex(int index);
  void CreateItem();
  void ClearItems();

  Runtime::Handle<Runtime::ScrollRect> ScrollRectOf() const;
  const std::vector<Runtime::Handle<Runtime::RectTransform>>& Items() const { return m_Items; }

  Runtime::Handle<Runtime::GameObject> m_ItemPrefab;
  ScrollDirection m_ScrollDirection = ScrollDirection::Horizontal;
  ItemCallback m_OnItemCreat;
  Runtime::Handle<Runtime::RectTransform> m_subRtm;
  float space = 30;

 protected:
  REFLECTED(UIChapterList);

  void Awake() override { Init(); }
  void OnDestroy() override;

  virtual const char* ClassName() const = 0;
  virtual bool HasTemplate() const = 0;
  // Null, with the error logged, when the item cannot be made.
  virtual Runtime::Handle<Runtime::GameObject> TemplateFor(int index) const = 0;
  virtual void UpdateContentSize() = 0;
  virtual void OnReloading(int /*nowItem*/) {}
  virtual void OnReloaded(int /*nowItem*/) {}
  virtual void BeforeReveal() {}

  bool Init();
  void ScrollTo(int index);
  void ResetItems();
  Runtime::Handle<Runtime::RectTransform> ListRect() const;
  Runtime::Handle<Runtime::CanvasGroup> CanvasGroupOf() const;
  static float HeightOf(const Runtime::Handle<Runtime::GameObject>& object);
  void SetAlpha(float alpha) const;
  static Runtime::Routine DelayedCanvasAlpha(Runtime::Handle<UIChapterList> list);
  static Runtime::Routine DelayedScrollToBottom(Runtime::Handle<UIChapterList> list, int index);

  std::vector<Runtime::Handle<Runtime::RectTransform>> m_Items;
  int m_ItemCount = 0;
  bool m_IsInitialized = false;
  Runtime::Handle<Runtime::VerticalLayoutGroup> m_VerticalLayoutGroup;
  float m_topPadding = 0;
  float m_bottomPadding = 0;
  bool m_ScrollTo = false;
  int m_ScrollToIndex = 0;
  bool m_ok = false;

 private:
  Runtime::Handle<Runtime::RectTransform> MakeItem(int index);
};

// One template for every item; the scrollable height covers the first items only.
class UIChapterCtl final : public UIChapterList {
 protected:
  const char* ClassName() const override { return "UIChapterCtl"; }
  bool HasTemplate() const override { return bool(m_ItemPrefab); }
  Runtime::Handle<Runtime::GameObject> TemplateFor(int index) const override;
  void UpdateContentSize() override;
  void OnReloading(int nowItem) override { m_NowItemNum = nowItem; }

 private:
  REFLECTED(UIChapterCtl);

  int m_NowItemNum = 0;
};

// A template of its own for the first item, and the others in turn from a list; the content takes the height that
// its layout measures, and every reload ends with a scroll to the chosen item.
class UIChapterMainType final : public UIChapterList {
 public:
  std::vector<Runtime::Handle<Runtime::GameObject>> m_ItemPrefabs;

 protected:
  const char* ClassName() const override { return "UIChapterMainType"; }
  bool HasTemplate() const override { return m_ItemPrefab || !m_ItemPrefabs.empty(); }
  Runtime::Handle<Runtime::GameObject> TemplateFor(int index) const override;
  void UpdateContentSize() override;
  void OnReloaded(int nowItem) override;
  void BeforeReveal() override { UpdateContentSize(); }

 private:
  REFLECTED(UIChapterMainType);

  float GetItemHeight(int index) const;
  float CalculateContentHeight() const;
};

}  // namespace Engine
