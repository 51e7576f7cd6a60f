#pragma once

#include "runtime/core/maths/vector.h"
#include "runtime/scene/routine.h"
#include "runtime/toolkit/controls/scroll_rect.h"

namespace Engine {

class UITableView;

struct UITableViewSnapSettings {
  bool Enabled = false;
  // The longest snap, and the longest after a release beyond the bounds, in seconds.
  float Duration = 0.15f;
  float BoundsMaxDuration = 0.1f;
  // Units a second at or below which the content counts as settled.
  float VelocityThreshold = 50;
};

// Glides a table's content to the nearest group that can start the view once the user lets go, and animates snaps
// that scripts ask for. Its table owns it, forwards its drags to it and cancels it when destroyed; the settings are
// read from the table each time. Snaps run on unscaled time, so they work while the game is paused.
class UITableViewScrollSnap {
 public:
  static constexpr float AlignEpsilon = 0.01f;
  static constexpr float BoundsEpsilon = 0.5f;
  static constexpr float InertiaSettleTimeout = 0.25f;
  static constexpr float MinDuration = 0.06f;
  static constexpr float ScrollSpeed = 2800;

  explicit UITableViewScrollSnap(UITableView& tableView) : m_TableView(&tableView) {}

  void OnBeginDrag();
  void OnEndDrag();
  void SnapToGroup(int index, float duration);
  void SnapToNearestGroup(float duration) { SnapToGroup(GetNearestGroupIndex(), duration); }
  int GetNearestGroupIndex() const;
  void Cancel();

  UITableViewSnapSettings Snap() const;
  float GetCurrentScrollOffset() const;
  float GetMaxScrollOffset() const;
  bool IsScrollBeyondBounds() const;
  int FindNearestGroupIndex(float currentOffset) const;
  int ResolveGroupIndex(int candidateIndex) const;
  int GetLastValidGroupIndex() const;
  bool IsGroupIndexAlignable(int index) const;
  float ResolveDuration(Runtime::Vector2 targetPosition) const;
  Runtime::Vector2 GetContentMaxOffset() const;
  bool IsDragging() const { return m_IsDragging; }

  void AnimateToPosition(Runtime::Vector2 position, float duration);
  void BeginScrollSession();
  void EndScrollSession(Runtime::Vector2 position);
  void ApplyContentPosition(Runtime::Vector2 position) const;
  void RestoreMovementType();
  void TrySnapAfterDrag();

 private:
  static Runtime::Routine AfterDrag(Runtime::Handle<UITableView> table);
  bool CanSnap() const;

  Runtime::Handle<UITableView> m_TableView;
  bool m_IsDragging = false;
  bool m_FromBeyondBounds = false;
  Runtime::RoutineHandle m_AfterDragCoroutine;
  bool m_MovementTypeOverridden = false;
  Runtime::ScrollMovement m_RestoreMovementType = Runtime::ScrollMovement::Elastic;
};

}  // namespace Engine
