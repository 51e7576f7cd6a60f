#pragma once

#include <memory>

#include "client/ui/framework/binding/scroll_direction.h"
#include "runtime/core/callback.h"
#include "runtime/scene/behaviour.h"

namespace Runtime {
class EventTrigger;
struct EventTriggerEntry;
class PointerEventData;
class RectTransform;
class ScrollRect;
}  // namespace Runtime

namespace Engine {

// The end of a scroll rect at which an over-pull counts.
enum class PullToRefreshType { None, Top, Bottom, Left, Right };

// Watches a scroll rect for a pull past one of its ends. While the finger pulls, a spinner turns with the distance;
// a release after a pull of at least the threshold raises OnTriggerLoadMore, and the spinner then follows the content
// home. The over-pull itself is the scroll rect's elastic movement: this never moves the content. It hears the drags
// through an event trigger on the scroll rect's object, so that it needs no handler of its own there.
class UIPullToRefresh final : public Runtime::Behaviour {
 public:
  void Initialize(ScrollDirection scrollDirection, bool scrollReverse);
  void SetScrollRect(Runtime::Handle<Runtime::ScrollRect> scrollRect);
  void SetRefreshThreshold(float threshold) { m_RefreshThreshold = threshold; }

  bool IsInitialized() const { return m_IsInitialized; }
  float PullDistance() const { return m_PullDistance; }

  Runtime::Action OnTriggerLoadMore;

 private:
  REFLECTED(UIPullToRefresh);

  void Awake() override;
  void OnEnable() override { AddDragListeners(); }
  void OnDisable() override { RemoveDragListeners(); }
  void OnDestroy() override;
  void Update() override;

  bool Armed() const { return m_IsInitialized && m_PullToRefreshType != PullToRefreshType::None; }
  bool CanListen() const;
  void AddDragListeners();
  void RemoveDragListeners();
  void OnBeginDrag(Runtime::PointerEventData&);
  void OnEndDrag(Runtime::PointerEventData&);
  void TrackPull();
  void FollowHome();
  void ShowSpinner(bool shown) const;
  void TurnSpinner(float degrees) const;

  // Along the list's axis, or -1 for a type that does not lie on it.
  int Axis() const;
  bool IsNearTheEnd() const;
  // The end that the near-end test picks: that of the normalised position's high values, or its low ones.
  bool WatchesHighEnd() const;
  // The content's anchored position at which its edge meets the viewport's at the watched end.
  float Boundary() const;
  float Position() const;
  float CurrentPull() const;
  float RotationAfterRelease() const;

  PullToRefreshType m_PullToRefreshType = PullToRefreshType::None;
  Runtime::Handle<Runtime::ScrollRect> m_ScrollRect;
  Runtime::Handle<Runtime::GameObject> m_LoadingIndicator;
  float m_RefreshThreshold = 80;
  float m_MaxPullDistance = 120;
  Runtime::Handle<Runtime::RectTransform> m_ScrollRectContent;
  Runtime::Handle<Runtime::RectTransform> m_LoadingIndicatorRect;
  bool m_IsDragging = false;
  float m_PullDistance = 0;
  ScrollDirection m_ScrollDirection = ScrollDirection::Vertical;
  bool m_ScrollReverse = false;
  bool m_IsInitialized = false;
  Runtime::Handle<Runtime::EventTrigger> m_EventTrigger;
  std::shared_ptr<Runtime::EventTriggerEntry> m_BeginDragEntry;
  std::shared_ptr<Runtime::EventTriggerEntry> m_EndDragEntry;
};

}  // namespace Engine
