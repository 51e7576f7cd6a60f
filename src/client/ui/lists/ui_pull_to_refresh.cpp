/*
 * Turns an over-pull at one end of a scroll rect into a load-more event and drives a spinner
 * meanwhile. Initialize arms it; the drag entries on the event trigger then flip m_IsDragging, and
 * Update measures the pull during the drag and watches the content return after it. The near-end
 * test, the boundary and the spinner's angle after release share WatchesHighEnd, so they agree on
 * the end they mean. Anchored positions give the pull's length, while normalised ones tell whether
 * the content is near that end.
 */
#include "client/ui/lists/ui_pull_to_refresh.h"

#include "framework/base/log.h"
#include "runtime/reflect/reflect.h"
#include "runtime/scene/game_object.h"
#include "runtime/toolkit/canvas/rect_utility.h"
#include "runtime/toolkit/controls/scroll_rect.h"
#include "runtime/toolkit/events/event_trigger.h"

namespace Engine {

using namespace Runtime;
namespace Log = Framework::Log;

namespace {

// The share of the scroll range at each end inside which a pull counts.
constexpr float kNearEnd = 0.01f;
// Within this many units of its boundary the content counts as home, and the spinner goes.
constexpr float kHomeDistance = 10;

}  // namespace

void UIPullToRefresh::Awake() {
  if (!m_ScrollRect) m_ScrollRect = GetComponent<ScrollRect>();
  if (m_LoadingIndicator) {
    // A spinner made without a rect gets one, so that it can turn.
    m_LoadingIndicatorRect = m_LoadingIndicator->GetOrAddComponent<RectTransform>();
    ShowSpinner(false);
  }
}

void UIPullToRefresh::OnDestroy() {
  OnTriggerLoadMore = nullptr;
  RemoveDragListeners();
}

void UIPullToRefresh::Initialize(ScrollDirection scrollDirection, bool scrollReverse) {
  // The list may arm it before it has woken.
  if (!m_ScrollRect) m_ScrollRect = GetComponent<ScrollRect>();
  if (!m_ScrollRect) return Log::Warning("PullToRefresh.Initialize: the scroll rect is missing; set it first.");
  if (!m_ScrollRect->Content()) return Log::Error("PullToRefresh.Initialize: the scroll rect has no content.");
  m_ScrollRectContent = m_ScrollRect->Content();
  m_ScrollDirection = scrollDirection;
  m_ScrollReverse = scrollReverse;
  m_IsInitialized = true;
  // A disabled component attaches nothing here; OnEnable does it later.
  if (IsActiveAndEnabled()) AddDragListeners();
}

// The old entries go first, while m_EventTrigger still points at the trigger that holds them. This
// does not arm the component: pulls count only after Initialize has succeeded.
void UIPullToRefresh::SetScrollRect(Handle<ScrollRect> scrollRect) {
  RemoveDragListeners();
  m_ScrollRect = scrollRect;
  m_ScrollRectContent = m_ScrollRect ? m_ScrollRect->Content() : nullptr;
  if (m_ScrollRect && IsActiveAndEnabled()) AddDragListeners();
}

// ---- Listening ----

bool UIPullToRefresh::CanListen() const {
  return m_ScrollRect && m_ScrollRect->Content() && m_PullToRefreshType != PullToRefreshType::None;
}

void UIPullToRefresh::AddDragListeners() {
  if (!CanListen()) return;
  m_EventTrigger = m_ScrollRect->GetGameObject()->GetOrAddComponent<EventTrigger>();
  // Both OnEnable and Initialize lead here, so entries from an earlier call are removed, or each
  // drag would be heard twice.
  RemoveDragListeners();
  m_BeginDragEntry = m_EventTrigger->Add(PointerEventKind::BeginDrag, {this, &UIPullToRefresh::OnBeginDrag});
  m_EndDragEntry = m_EventTrigger->Add(PointerEventKind::EndDrag, {this, &UIPullToRefresh::OnEndDrag});
}

void UIPullToRefresh::RemoveDragListeners() {
  if (m_EventTrigger) {
    // Only the two entries added here are erased; those of other listeners on the same trigger
    // stay.
    std::erase_if(m_EventTrigger->Triggers,
                  [&](const auto& entry) { return entry == m_BeginDragEntry || entry == m_EndDragEntry; });
  }
  m_BeginDragEntry = m_EndDragEntry = nullptr;
}

// ---- Dragging ----

void UIPullToRefresh::OnBeginDrag(PointerEventData&) {
  if (!Armed()) return;
  m_IsDragging = true;
  m_PullDistance = 0;
}

void UIPullToRefresh::OnEndDrag(PointerEventData&) {
  if (!Armed() || !m_IsDragging) return;
  m_IsDragging = false;
  // Measured once more, since the content may have moved after the last Update.
  TrackPull();
  // The pull is capped at m_MaxPullDistance, so the threshold must not exceed that to be
  // reachable. With the defaults of 80 and 120, a pull of 95 triggers and one of 79 does not.
  if (m_PullDistance >= m_RefreshThreshold) {
    if (OnTriggerLoadMore) OnTriggerLoadMore();
  } else if (m_LoadingIndicator && m_LoadingIndicator->IsActiveSelf()) {
    // The spinner stays on for now; FollowHome hides it once the content is close to its boundary.
    m_PullDistance = 0;
  }
}

void UIPullToRefresh::Update() {
  if (!Armed()) return;
  if (m_IsDragging) return TrackPull();
  if (m_LoadingIndicator && m_LoadingIndicator->IsActiveSelf()) FollowHome();
}

void UIPullToRefresh::TrackPull() {
  if (!m_ScrollRect || !m_ScrollRectContent) return;
  m_PullDistance = std::clamp(CurrentPull(), 0.f, m_MaxPullDistance);
  if (!m_LoadingIndicator || !m_LoadingIndicatorRect) return;
  const bool pulled = Position() != Boundary() && m_PullDistance > 0;
  ShowSpinner(pulled);
  // A pull of 60 out of 120 gives -180 degrees, and the full distance one whole turn.
  if (pulled) TurnSpinner(m_PullDistance / m_MaxPullDistance * -360);
}

void UIPullToRefresh::FollowHome() {
  if (!m_ScrollRect || !m_LoadingIndicatorRect || !m_ScrollRectContent) return;
  // The pull also reads 0 once the content has left the end zone, so scrolling away hides the
  // spinner too.
  if (CurrentPull() < kHomeDistance) {
    ShowSpinner(false);
    m_PullDistance = 0;
  } else {
    TurnSpinner(RotationAfterRelease());
  }
}

void UIPullToRefresh::ShowSpinner(bool shown) const {
  // SetActive is called only on a change, as this runs each frame of a drag.
  if (m_LoadingIndicator->IsActiveSelf() != shown) m_LoadingIndicator->SetActive(shown);
}

void UIPullToRefresh::TurnSpinner(float degrees) const { m_LoadingIndicatorRect->SetLocalEulerAngles({0, 0, degrees}); }

// ---- Measures ----

int UIPullToRefresh::Axis() const {
  // The result indexes a vector: 1 is y and 0 is x. Top on a horizontal list gives -1, and
  // CurrentPull then stays 0.
  switch (m_PullToRefreshType) {
    case PullToRefreshType::Top:
    case PullToRefreshType::Bottom:
      return m_ScrollDirection == ScrollDirection::Vertical ? 1 : -1;
    case PullToRefreshType::Left:
    case PullToRefreshType::Right:
      return m_ScrollDirection == ScrollDirection::Horizontal ? 0 : -1;
    default:
      return -1;
  }
}

bool UIPullToRefresh::IsNearTheEnd() const {
  const int axis = Axis();
  if (axis < 0) return false;
  const float n = m_ScrollRect->NormalizedPosition()[axis];
  // The high end counts from 0.99 and the low end up to 0.01. The test is one-sided, so a position
  // past 1 or 0 still counts.
  return WatchesHighEnd() ? n >= 1 - kNearEnd : n <= kNearEnd;
}

bool UIPullToRefresh::WatchesHighEnd() const {
  // Top and Right lie at the high end of the normalised range, unless the list runs the other way.
  const bool high = m_PullToRefreshType == PullToRefreshType::Top || m_PullToRefreshType == PullToRefreshType::Right;
  // The reversal swaps the ends: a reversed Top watches the low end and a reversed Bottom the high
  // one.
  return high != m_ScrollReverse;
}

float UIPullToRefresh::Boundary() const {
  // An axis of -1 would index outside the vector. TrackPull gets here even for a type that does
  // not lie on the list's axis.
  const int axis = std::max(Axis(), 0);
  const RectTransform& viewport = *m_ScrollRect->Viewport();
  const Rect view = viewport.GetRect();
  // The content's rect is brought into the viewport's space, so that the two edges can be
  // subtracted.
  const Rect content =
      RectUtility::Enclose(m_ScrollRectContent->GetRect(), RectUtility::RelativeMatrix(viewport, *m_ScrollRectContent));
  // If the viewport's top is at 0 and the content's has been pulled to -50, the gap is 50. From a
  // position of -50 the boundary is then 0 and the pull 50.
  const float gap = WatchesHighEnd() ? view.Max()[axis] - content.Max()[axis] : view.Min()[axis] - content.Min()[axis];
  return Position() + gap;
}

float UIPullToRefresh::Position() const { return m_ScrollRectContent->AnchoredPosition()[std::max(Axis(), 0)]; }

float UIPullToRefresh::CurrentPull() const {
  if (!m_ScrollRect || !m_ScrollRectContent || !IsNearTheEnd()) return 0;
  return std::abs(Position() - Boundary());
}

float UIPullToRefresh::RotationAfterRelease() const {
  const int axis = Axis();
  if (axis < 0) return 0;
  const float n = m_ScrollRect->NormalizedPosition()[axis];
  // At the watched end itself the angle is a full -360 at either end; a high-end position of 0.995
  // gives -358.2.
  return WatchesHighEnd() ? -360 * n : -360 * (1 - n);
}

REFLECT_ENUM(PullToRefreshType, None, Top, Bottom, Left, Right)

REFLECT(UIPullToRefresh, type) {
  using Self = UIPullToRefresh;
  // The scroll direction and its reversal are not among these; they come in through Initialize.
  type.Saved("m_PullToRefreshType", &Self::m_PullToRefreshType);
  type.Saved("m_ScrollRect", &Self::m_ScrollRect);
  type.Saved("m_LoadingIndicator", &Self::m_LoadingIndicator);
  type.Saved("m_RefreshThreshold", &Self::m_RefreshThreshold);
  type.Saved("m_MaxPullDistance", &Self::m_MaxPullDistance);
}

}  // namespace Engine
