#pragma once

#include <vector>

#include "runtime/core/callback.h"
#include "runtime/lua/reference.h"
#include "runtime/scene/template.h"
#include "runtime/toolkit/canvas/widget.h"
#include "runtime/toolkit/events/handlers.h"

namespace Runtime {
class Camera;
class ScrollRect;
}  // namespace Runtime

namespace Engine {

// One page indicator of a banner: its "on" object shows while its page is current.
class NavItem final : public Runtime::Widget {
 public:
  // A click on the off look calls `onClick` with the index, when it is set.
  void SetIndex(int index, Runtime::Callback<void(int)> onClick);
  void SwitchOn(bool state) const;
  int Index() const { return m_index; }
  bool IsOn() const { return m_On && m_On->IsActiveSelf(); }

 private:
  REFLECTED(NavItem);

  Runtime::Handle<Runtime::GameObject> m_On;
  Runtime::Handle<Runtime::GameObject> m_Off;
  bool m_OnOff = true;  // only the "on" object is switched
  int m_index = 0;
  Runtime::Callback<void(int)> _onClick;
};

enum class BannerState { AutoScrolling, Dragging, Aligning, Disabled };

// A horizontally paged carousel that wraps endlessly: N pages W wide inside a horizontal scroll rect, with a copy of
// the last page before the first and of the first after the last. It lands on a copy and then jumps to the page it
// copies. It advances by itself every few seconds, follows a drag and snaps to a page when the finger lifts. Page
// contents are Lua panels that the script fills.
class UIBanner final : public Runtime::Widget, public Runtime::IBeginDragHandler, public Runtime::IEndDragHandler {
 public:
  using CreateCallback = Runtime::Callback<void(Runtime::Lua::Table panel, int dataIndex)>;

  void CreateBanners(int count, CreateCallback onItemCreate);
  void StartAutoScroll();
  void CheckChangeScale() const;
  // Where `fromUI` lies in `targetParent`'s space, as the camera sees both; zero when that cannot be told.
  static Runtime::Vector2 CalculateUIPositionInAnotherUI(Runtime::Handle<Runtime::RectTransform> fromUI,
                                                         Runtime::Handle<Runtime::RectTransform> targetParent,
                                                         Runtime::Handle<Runtime::Camera> uiCamera);
  // The page nearest the content's place, a half going to the even neighbour.
  int GetCurrentPage() const;

  BannerState State() const { return currentState; }
  int RealItemCount() const { return m_RealItemCount; }
  float ItemWidth() const { return m_ItemWidth; }
  const std::vector<Runtime::Handle<NavItem>>& Indicators() const { return m_Indicators; }
  const std::vector<Runtime::Handle<Runtime::GameObject>>& Items() const { return m_Items; }

  void OnBeginDrag(Runtime::PointerEventData& event) override;
  void OnEndDrag(Runtime::PointerEventData& event) override;

  CreateCallback OnCreate;

 protected:
  void Start() override;
  void OnEnable() override { StartAutoScroll(); }
  void OnDisable() override { StopAllRoutines(); }
  void OnDestroy() override { Clear(); }

 private:
  REFLECTED(UIBanner);

  static Runtime::Routine AutoScroll(Runtime::Handle<UIBanner> banner);
  static Runtime::Routine AlignTo(Runtime::Handle<UIBanner> banner, int target);

  // One animated page change: where the content starts and ends, and how far along it is.
  struct PageChange {
    Runtime::Vector2 start, goal;
    float duration = 0, elapsed = 0;
  };
  PageChange BeginPageChange(int target);
  // Answers whether it goes on for another frame.
  bool StepPageChange(PageChange& change) const;
  void EndPageChange(const PageChange& change);

  void Update() override { CheckChangeScale(); }
  void Clear();
  void CreatePage(int dataIndex, int siblingIndex, bool clone);
  void AlignToNearest();
  void AlignToTarget(int target);
  void FinishPageChange();
  void UpdateIndicator(int index) const;
  int RealPage(int page) const;
  void SetContentAt(int page) const;

  Runtime::Handle<Runtime::ScrollRect> m_ScrollRect;
  Runtime::Handle<Runtime::RectTransform> m_Content;
  float m_ScrollSpeed = 500;
  float m_StayDuration = 3;
  Runtime::Handle<Runtime::Transform> m_IndicatorParent;
  Runtime::Handle<Runtime::GameObject> m_IndicatorPrefab;
  Runtime::Handle<Runtime::GameObject> m_BannerPrefab;
  bool m_toScale = false;
  float m_toScaleMin = 0.2f;
  float m_dragDIs = 150;
  float m_ItemWidth = 0;
  int m_RealItemCount = 0;
  std::vector<Runtime::Handle<NavItem>> m_Indicators;
  std::vector<Runtime::Handle<Runtime::GameObject>> m_Items;
  BannerState currentState = BannerState::Disabled;
  Runtime::Handle<Runtime::RectTransform> m_BannerRect;
  Runtime::Vector2 m_DragStartPosition;
};

}  // namespace Engine
