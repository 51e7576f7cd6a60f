/*
 * Turns a scroll offset into the group nearest to it and moves the table's content so that this
 * group starts the view. A release of the drag starts a routine that waits for the content to
 * settle and then takes the same path as a snap asked for by index: resolve the group, get its
 * target position from the table, animate. The move runs inside a session that stops inertia and
 * swaps elastic movement for clamped; ending or cancelling it puts the movement type back. Offsets
 * here are distances along the scroll axis, comparable with the table's GetScrollOffset.
 */
#include "client/ui/lists/ui_table_view_scroll_snap.h"

#include <cmath>
#include <limits>

#include "client/ui/lists/list_geometry.h"
#include "client/ui/lists/ui_table_view.h"
#include "runtime/motion/shortcuts/transform_tweens.h"
#include "runtime/motion/tweens.h"
#include "runtime/scene/time.h"

namespace Engine {

using namespace Runtime;

UITableViewSnapSettings UITableViewScrollSnap::Snap() const { return m_TableView->SnapSettings(); }

// The table is tested first because Snap() reads through it. A true result also promises at least
// one group, which SnapToGroup's clamp relies on.
bool UITableViewScrollSnap::CanSnap() const {
  return m_TableView && Snap().Enabled && m_TableView->IsReady() && m_TableView->GroupNum() > 0 &&
         m_TableView->GetScrollRect() && m_TableView->GetScrollRect()->Content();
}

// ---- Measures ----

Vector2 UITableViewScrollSnap::GetContentMaxOffset() const {
  const auto scrollRect = m_TableView->GetScrollRect();
  return scrollRect->Content()->Size() - scrollRect->Viewport()->Size();
}

float UITableViewScrollSnap::GetMaxScrollOffset() const {
  const Vector2 room = GetContentMaxOffset();
  // Content shorter than the view gives negative room, which counts as no scrolling: 500 in a view
  // of 600 yields 0.
  return std::max(m_TableView->GetScrollDirection() == ScrollDirection::Vertical ? room.y : room.x, 0.f);
}

float UITableViewScrollSnap::GetCurrentScrollOffset() const {
  const auto content = m_TableView->GetScrollRect()->Content();
  return ListGeometry(m_TableView->GetScrollDirection(), m_TableView->IsScrollReverse())
      .Offset(content->AnchoredPosition(), content->Size());
}

// Half a unit of slack on both sides: with a maximum of 300, an offset of 300.4 is still within
// bounds and 300.6 is beyond them.
bool UITableViewScrollSnap::IsScrollBeyondBounds() const {
  const float current = GetCurrentScrollOffset();
  return current < -BoundsEpsilon || current > GetMaxScrollOffset() + BoundsEpsilon;
}

// A group whose offset exceeds the maximum cannot start the view, since the content ends first.
bool UITableViewScrollSnap::IsGroupIndexAlignable(int index) const {
  return m_TableView->GetScrollOffset(index) <= GetMaxScrollOffset() + AlignEpsilon;
}

// Five groups of 100 with spacing 10 and no padding make 540 of content; a view of 300 leaves 240
// to scroll. The offsets are 0, 110, 220, 330 and 440, so the result is 2.
int UITableViewScrollSnap::GetLastValidGroupIndex() const {
  // The offsets grow with the index, so the alignable groups are the first ones.
  const float largest = GetMaxScrollOffset() + AlignEpsilon;
  const int count = m_TableView->GroupNum();
  int last = 0;
  float offset = 0;
  for (int i = 0; i < count; ++i) {
    // Adds up the same sum as GetScrollOffset in one pass; asking the table for each index would
    // walk uneven groups from the start every time.
    if (i > 0) offset += m_TableView->AxisSpacing() + m_TableView->AxisSize(i - 1);
    if (offset <= largest) last = i;
  }
  return last;
}

// Halfway between offsets 0 and 110, at 55, the result is group 1 with snapping enabled and group
// 0 without it. An empty table gives 0.
int UITableViewScrollSnap::FindNearestGroupIndex(float currentOffset) const {
  const bool snapping = Snap().Enabled;
  const int count = m_TableView->GroupNum();
  int nearest = 0;
  float best = std::numeric_limits<float>::max();
  float offset = 0;
  for (int i = 0; i < count; ++i) {
    if (i > 0) offset += m_TableView->AxisSpacing() + m_TableView->AxisSize(i - 1);
    const float distance = std::abs(offset - currentOffset);
    // Ties go to the later group.
    if (distance < best || (snapping && i > nearest && Maths::Approximately(best, distance))) {
      best = distance;
      nearest = i;
    }
  }
  return nearest;
}

int UITableViewScrollSnap::ResolveGroupIndex(int candidateIndex) const {
  // The inner max keeps the upper bound from falling below the lower one when there are no groups,
  // which std::clamp does not allow.
  const int index = std::clamp(candidateIndex, 0, std::max(m_TableView->GroupNum() - 1, 0));
  const int last = GetLastValidGroupIndex();
  return IsGroupIndexAlignable(index) && index <= last ? index : last;
}

int UITableViewScrollSnap::GetNearestGroupIndex() const {
  if (m_TableView->GroupNum() <= 0) return 0;
  float current = GetCurrentScrollOffset();
  const bool snapping = Snap().Enabled;
  // An overshoot counts as the end it went past. Without snapping the raw offset is used, and the
  // result may be a group that cannot start the view.
  if (snapping) current = std::clamp(current, 0.f, GetMaxScrollOffset());
  const int candidate = FindNearestGroupIndex(current);
  return snapping ? ResolveGroupIndex(candidate) : candidate;
}

float UITableViewScrollSnap::ResolveDuration(Vector2 targetPosition) const {
  const UITableViewSnapSettings settings = Snap();
  // With the default settings this gives 0.1 s, whatever the distance.
  if (m_FromBeyondBounds || IsScrollBeyondBounds()) return std::min(settings.Duration, settings.BoundsMaxDuration);
  const int axis = m_TableView->GetScrollDirection() == ScrollDirection::Vertical ? 1 : 0;
  const float distance =
      std::abs(targetPosition[axis] - m_TableView->GetScrollRect()->Content()->AnchoredPosition()[axis]);
  // At 2800 units a second, 280 units take 0.1 s; 28 units are raised to 0.06 s and 1000 are cut
  // to the default 0.15 s. The max keeps the range valid when the configured duration is below the
  // minimum.
  return std::clamp(distance / ScrollSpeed, MinDuration, std::max(settings.Duration, MinDuration));
}

// ---- Snapping ----

void UITableViewScrollSnap::SnapToGroup(int index, float duration) {
  if (!CanSnap()) return;
  const int group = ResolveGroupIndex(std::clamp(index, 0, m_TableView->GroupNum() - 1));
  const Vector2 target = m_TableView->GetTargetPosition(group);
  // A negative duration asks for one worked out from the distance; zero moves the content at once.
  AnimateToPosition(target, duration < 0 ? ResolveDuration(target) : duration);
}

void UITableViewScrollSnap::AnimateToPosition(Vector2 position, float duration) {
  BeginScrollSession();
  const auto content = m_TableView->GetScrollRect()->Content();
  Tweens::Kill(content);
  if (!(duration > 0)) return EndScrollSession(position);
  TweenAnchoredPosition(*content, position, duration)
      ->SetEase(Ease::OutCubic)
      ->SetUnscaledTime()
      ->OnComplete({m_TableView, [this, position] { EndScrollSession(position); }});
}

void UITableViewScrollSnap::BeginScrollSession() {
  const auto scrollRect = m_TableView->GetScrollRect();
  scrollRect->StopMovement();
  scrollRect->SetVelocity({});
  // Sessions may nest, as when a release opens one and the snap opens another. The second finds
  // the movement already clamped and leaves the recorded type alone.
  if (scrollRect->MovementType() == ScrollMovement::Elastic) {
    m_RestoreMovementType = ScrollMovement::Elastic;
    scrollRect->SetMovementType(ScrollMovement::Clamped);
    m_MovementTypeOverridden = true;
  }
}

void UITableViewScrollSnap::EndScrollSession(Vector2 position) {
  ApplyContentPosition(position);
  const auto scrollRect = m_TableView->GetScrollRect();
  // Cleared after the move, so that any speed it leaves behind goes too.
  scrollRect->SetVelocity({});
  scrollRect->StopMovement();
  RestoreMovementType();
}

void UITableViewScrollSnap::ApplyContentPosition(Vector2 position) const {
  const auto scrollRect = m_TableView->GetScrollRect();
  scrollRect->Content()->SetAnchoredPosition(position);
  // Raised after the position is set, so that listeners see the final place.
  m_TableView->RaiseValueChanged();
}

void UITableViewScrollSnap::RestoreMovementType() {
  // The exchange makes a second call do nothing, so both Cancel and the end of a session may call
  // this.
  if (!std::exchange(m_MovementTypeOverridden, false)) return;
  if (const auto scrollRect = m_TableView->GetScrollRect()) scrollRect->SetMovementType(m_RestoreMovementType);
}

// Stops the wait after a drag but leaves a running glide alone; OnBeginDrag kills that itself.
void UITableViewScrollSnap::Cancel() {
  if (m_AfterDragCoroutine) m_AfterDragCoroutine.Stop();
  m_AfterDragCoroutine = nullptr;
  RestoreMovementType();
}

// ---- Dragging ----

void UITableViewScrollSnap::OnBeginDrag() {
  if (!CanSnap()) return;
  m_IsDragging = true;
  Cancel();
  Tweens::Kill(m_TableView->GetScrollRect()->Content());
}

void UITableViewScrollSnap::OnEndDrag() {
  m_IsDragging = false;
  if (!CanSnap()) return;
  // Measured before the session starts, because clamped movement may bring the content back within
  // the bounds.
  m_FromBeyondBounds = IsScrollBeyondBounds();
  BeginScrollSession();
  m_AfterDragCoroutine = m_TableView->StartRoutine(AfterDrag(m_TableView));
}

Routine UITableViewScrollSnap::AfterDrag(Handle<UITableView> table) {
  co_await Wait::NextFrame();
  UITableViewScrollSnap& snap = *table->m_ScrollSnap;
  const auto scrollRect = table->GetScrollRect();
  // Squared to compare with the squared speed without a root: the default 50 becomes 2500.
  const float threshold = snap.Snap().VelocityThreshold * snap.Snap().VelocityThreshold;
  const auto settled = [&] { return !scrollRect || scrollRect->Velocity().SqrMagnitude() <= threshold; };
  if (!snap.m_FromBeyondBounds && !settled()) {
    // The wait is capped on unscaled time: 0.25 s is about 15 frames at 60 a second. After that
    // the snap goes ahead even if the content still moves.
    for (float left = InertiaSettleTimeout; left > 0 && !settled();) {
      left -= Time::UnscaledDelta();
      co_await Wait::NextFrame();
    }
  }
  table->m_ScrollSnap->TrySnapAfterDrag();
}

void UITableViewScrollSnap::TrySnapAfterDrag() {
  // A drag that is under way wins over the snap of the one before.
  if (m_IsDragging) return;
  SnapToNearestGroup(-1);
  m_AfterDragCoroutine = nullptr;
}

}  // namespace Engine
