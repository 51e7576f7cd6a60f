#pragma once

#include <vector>

#include "runtime/core/callback.h"
#include "runtime/lua/reference.h"
#include "runtime/toolkit/canvas/widget.h"

namespace Runtime {
class HorizontalLayoutGroup;
class ScrollRect;
}  // namespace Runtime

namespace Engine {

using UIItemScrollViewEvent =
    Runtime::Callback<void(Runtime::Handle<Runtime::Transform> item, Runtime::Lua::Table panel, int index)>;

// A horizontal strip of equally sized items, such as rewards, in a scroll rect. Below a set count the strip is fixed,
// and centred; from it on the strip scrolls, with a spacing of its own. Items are copies of a template scaled to the
// display size, kept for reuse and handed one by one to the script to fill.
class UIItemScrollView final : public Runtime::Widget {
 public:
  void SetItemCount(int count);
  int ItemCount() const { return m_ItemCount; }
  const std::vector<Runtime::Handle<Runtime::GameObject>>& Items() const { return m_Items; }

  UIItemScrollViewEvent OnItemCreated;

 protected:
  void Awake() override { Setup(); }
  void OnDestroy() override;

 private:
  REFLECTED(UIItemScrollView);

  bool Setup();
  Runtime::Handle<Runtime::GameObject> ItemAt(int index);
  void Fill(const Runtime::Handle<Runtime::GameObject>& item, int index);
  void SizeAndPlace(float spacing) const;

  Runtime::Handle<Runtime::ScrollRect> m_ScrollRect;
  Runtime::Handle<Runtime::RectTransform> m_Content;
  Runtime::Handle<Runtime::GameObject> m_ItemPrefab;
  Runtime::Vector2 m_ItemSize;
  float m_Spacing = 10;
  int m_ScrollCount = 0;
  float m_ScrollSpacing = 10;
  bool m_Center = true;
  std::vector<Runtime::Handle<Runtime::GameObject>> m_Items;
  int m_ItemCount = 0;
  Runtime::Handle<Runtime::HorizontalLayoutGroup> m_HorizontalLayoutGroup;
  float m_scale = 1;
  bool m_IsInitialized = false;
};

}  // namespace Engine
