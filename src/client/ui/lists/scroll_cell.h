#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "client/ui/framework/binding/scroll_direction.h"
#include "framework/pools/reference_pool.h"
#include "runtime/core/callback.h"
#include "runtime/lua/reference.h"
#include "runtime/toolkit/canvas/widget.h"

namespace Runtime {
class CanvasGroup;
}

namespace Engine {

class UIPanel;
class UIScrollCell;

// One item of a list's data. The lists never look inside it: the data only fixes how many cells there are and which
// index each one shows.
class UIScrollData {
 public:
  virtual ~UIScrollData() = default;
};

using ScrollDataList = std::vector<std::shared_ptr<UIScrollData>>;

// A row whose content only the scripts know, for a list that is given a count. It comes from the reference pool, and
// its owner gives it back when it drops it.
class UILuaScrollData final : public UIScrollData, public Framework::IReference {
 public:
  static std::shared_ptr<UILuaScrollData> Create() { return Framework::ReferencePool::Acquire<UILuaScrollData>(); }
};

// A list that owns cells, which ask it to fill them.
class IUIScrollable {
 public:
  virtual void UpdateContent(int index, Runtime::Handle<UIScrollCell> cell) = 0;

 protected:
  ~IUIScrollable() = default;
};

// What the scripts give the lists.
using ScrollableViewUpdater = Runtime::Callback<void(int index, Runtime::Handle<UIScrollCell> cell)>;
using UIScrollViewEvent = Runtime::Callback<void(Runtime::Handle<UIScrollCell> cell)>;
using TableViewPlaceHolder = Runtime::Callback<void(int count, std::shared_ptr<ScrollDataList> allData)>;

void LogScriptError(std::string_view list, std::string_view name, std::string_view error);

// Calls a script's callback of a list, when it is set. An error is logged, so that a list that is halfway through
// moving its cells finishes the move.
void CallScript(std::string_view list, std::string_view name, const auto& callback, const auto&... arguments) {
  if (!callback) return;
  try {
    callback(arguments...);
  } catch (const std::exception& error) {
    LogScriptError(list, name, error.what());
  }
}

// One slot of a virtualised list, copied from the list's template. Its edges are measured from its anchor reference
// point, which the list's templates put at the content corner where the list starts; setting one edge moves the cell
// along that axis and zeroes its other anchored coordinate.
class UIScrollCell : public Runtime::Widget {
 public:
  Runtime::Handle<Runtime::RectTransform> Rect() const { return m_RectTransform; }
  int DataIndex() const { return m_DataIndex; }
  void SetDataIndex(int index) { m_DataIndex = index; }

  // Looked for once: a canvas group added later is not seen.
  Runtime::Handle<Runtime::CanvasGroup> GetCanvasGroup();
  void SetScrollable(Runtime::Handle<Runtime::Component> list);
  // Lets the active horizontal strips on it and below it hand the drags that are not theirs to that object's scroll
  // rect.
  void UpdateScrollRect(Runtime::Handle<Runtime::GameObject> view) const;

  void SetAnchors(Runtime::Vector2 min, Runtime::Vector2 max) const;
  void SetOffsetVertical(float top, float bottom) const;
  void SetOffsetHorizontal(float left, float right) const;

  float Width() const { return m_RectTransform->SizeDelta().x; }
  void SetWidth(float width) const;
  float Height() const { return m_RectTransform->SizeDelta().y; }
  void SetHeight(float height) const;

  float Left() const { return m_RectTransform->AnchoredPosition().x + m_RectTransform->GetRect().XMin(); }
  float Top() const { return m_RectTransform->AnchoredPosition().y + m_RectTransform->GetRect().YMax(); }
  float Right() const { return m_RectTransform->AnchoredPosition().x + m_RectTransform->GetRect().XMax(); }
  float Bottom() const { return m_RectTransform->AnchoredPosition().y + m_RectTransform->GetRect().YMin(); }
  void SetLeft(float value) const {
    m_RectTransform->SetAnchoredPosition({value - m_RectTransform->GetRect().XMin(), 0});
  }
  void SetTop(float value) const {
    m_RectTransform->SetAnchoredPosition({0, value - m_RectTransform->GetRect().YMax()});
  }
  void SetRight(float value) const {
    m_RectTransform->SetAnchoredPosition({value - m_RectTransform->GetRect().XMax(), 0});
  }
  void SetBottom(float value) const {
    m_RectTransform->SetAnchoredPosition({0, value - m_RectTransform->GetRect().YMin()});
  }

  virtual void UpdateContent(const std::shared_ptr<UIScrollData>& content) = 0;

 protected:
  void Awake() override { m_RectTransform = GetRectTransform(); }

  // Asks the owner list to fill the cell; nothing without one, or once it is gone.
  void AskToFill(int index) { m_Fill(index, this); }

 private:
  REFLECTED(UIScrollCell);

  Runtime::Handle<Runtime::RectTransform> m_RectTransform;
  int m_DataIndex = -1;
  // Its UpdateContent, found once rather than on every fill.
  ScrollableViewUpdater m_Fill;
  Runtime::Handle<Runtime::CanvasGroup> m_CanvasGroup;
  bool m_CanvasGroupTried = false;
};

// A cell whose content is a Lua panel: the list asks the scripts to fill it, and they write into the panel's table.
class UILuaScrollCell final : public UIScrollCell {
 public:
  // Asks the owner list to fill it for its data index; the item itself is not looked at.
  void UpdateContent(const std::shared_ptr<UIScrollData>& content) override;
  // The panel's table, its chunk run on first use; none without a panel or after a failed init.
  Runtime::Lua::Table GetTable();

 private:
  REFLECTED(UILuaScrollCell);

  Runtime::Handle<UIPanel> m_Template;
};

}  // namespace Engine
