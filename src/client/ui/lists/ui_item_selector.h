#pragma once

#include <string>
#include <vector>

#include "runtime/core/callback.h"
#include "runtime/core/maths/color.h"
#include "runtime/toolkit/canvas/widget.h"
#include "runtime/toolkit/events/handlers.h"

namespace Runtime {
class ScrollRect;
}

namespace Engine {

class UIText;

// A vertical picker wheel of text rows. The row nearest the middle of the view is the selection: rows shrink with
// their distance from it, the selected one takes the highlight colour, and after a drag or a tap the wheel glides
// until a row sits exactly in the middle. The wheel bounds its content itself.
class UIItemSelector final : public Runtime::Widget,
                             public Runtime::IBeginDragHandler,
                             public Runtime::IEndDragHandler {
 public:
  void Create(const std::vector<std::string>& items);
  void JumpToIndex(int index, bool animate);
  int CurrentIndex() const { return m_CurrentIndex; }
  bool IsGliding() const { return m_NeedsSnap; }
  const std::vector<Runtime::Handle<Runtime::GameObject>>& Rows() const { return m_ItemList; }

  void OnBeginDrag(Runtime::PointerEventData& event) override;
  void OnEndDrag(Runtime::PointerEventData& event) override;

  Runtime::Callback<void(int index)> OnValueChanged;

 protected:
  void Awake() override;
  void OnDestroy() override { OnValueChanged = nullptr; }

 private:
  REFLECTED(UIItemSelector);

  void Update() override;
  float Slot() const { return m_ItemHeight + m_ItemSpacing; }
  float ContentHeight() const;
  float RestingY(int index) const;
  int SelectionAt(float y) const;
  void Glide(int selected);
  void UpdateRowLooks() const;

  Runtime::Handle<Runtime::GameObject> m_Template;
  Runtime::Color m_NormalColor{1, 1, 1, 1};
  Runtime::Color m_SelectedColor{1, 0.92156863f, 0.015686275f, 1};
  Runtime::Handle<Runtime::ScrollRect> m_ScrollRect;
  Runtime::Handle<Runtime::RectTransform> m_Content;
  std::vector<Runtime::Handle<Runtime::GameObject>> m_ItemList;
  std::vector<Runtime::Handle<UIText>> m_Texts;
  int m_CurrentIndex = -1;
  bool m_NeedsSnap = true;
  float m_SnapSpeed = 30;
  float m_ItemSpacing = 10;
  int m_JumpIndex = -1;
  int m_ItemCount = 0;
  float m_ItemHeight = 0;
  bool m_LayoutDirty = false;
};

}  // namespace Engine
