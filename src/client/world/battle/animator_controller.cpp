/*
 * Pauses, resumes and scales the animators on this object and, if m_IncludeChildren is set, below
 * it. CollectAnimators fills the list on first use and records each animator's own speed in
 * m_OriginalSpeeds; Pause, Resume and SetSpeed start from that list. Speeds are set as m_Speed
 * times the recorded value, so the records must never take in a speed this class has set.
 */
#include "client/world/battle/animator_controller.h"

#include <algorithm>

#include "runtime/motion/animator/animator.h"
#include "runtime/reflect/reflect.h"

namespace GamePlay {

using namespace Runtime;

// Speeds recorded before are kept, so that a refresh while paused does not take the paused speed for the real one.
void AnimatorController::CollectAnimators(bool forceRefresh) {
  // Animators added after the first collection are found only with forceRefresh.
  if (m_IsCollected && !forceRefresh) return;
  std::map<Handle<Animator>, float> known = std::exchange(m_OriginalSpeeds, {});
  m_Animators.clear();
  const Handle<Animator> own = GetComponent<Animator>();
  if (own) m_Animators.push_back(own);
  if (m_IncludeChildren) {
    for (const Handle<Animator>& animator : GetComponentsInChildren<Animator>(true)) {
      // The search in the children can return this object's own animator too, so duplicates are
      // skipped.
      if (animator && animator != own && std::ranges::find(m_Animators, animator) == m_Animators.end()) {
        m_Animators.push_back(animator);
      }
    }
  }
  for (const Handle<Animator>& animator : m_Animators) {
    const auto recorded = known.find(animator);
    // Example: an animator recorded at 1.5 now stands at 0 because of a pause; the refresh keeps
    // 1.5. Animators no longer found lose their record.
    m_OriginalSpeeds[animator] = recorded != known.end() ? recorded->second : animator->Speed();
  }
  m_IsCollected = true;
}

void AnimatorController::Pause() {
  CollectAnimators(false);
  // A second Pause changes nothing.
  if (m_IsPaused) return;
  m_IsPaused = true;
  for (const Handle<Animator>& animator : m_Animators) {
    if (!animator) continue;
    // Adds a record only where there is none, and must come before the speed is set to 0.
    m_OriginalSpeeds.try_emplace(animator, animator->Speed());
    animator->SetSpeed(0);
    animator->SetEnabled(false);
  }
}

void AnimatorController::Resume() {
  CollectAnimators(false);
  if (!m_IsPaused) return;
  m_IsPaused = false;
  for (const Handle<Animator>& animator : m_Animators) {
    const auto recorded = m_OriginalSpeeds.find(animator);
    if (!animator || recorded == m_OriginalSpeeds.end()) continue;
    animator->SetSpeed(m_Speed * recorded->second);
    animator->SetEnabled(true);
  }
}

void AnimatorController::SetSpeed(float speed) {
  m_Speed = speed;
  CollectAnimators(false);
  for (const Handle<Animator>& animator : m_Animators) {
    const auto recorded = m_OriginalSpeeds.find(animator);
    if (!animator || recorded == m_OriginalSpeeds.end()) continue;
    // Working from the record keeps repeated calls from adding up: with a recorded 1.5,
    // SetSpeed(2) gives 3 and a following SetSpeed(3) gives 4.5, not 9.
    animator->SetSpeed(m_Speed * recorded->second);
    animator->SetEnabled(true);
  }
}

void AnimatorController::OnEnable() {
  if (m_AutoPauseOnDisable && m_IsPaused) Resume();
}

void AnimatorController::OnDisable() {
  // An existing pause is left as it is. OnEnable is the counterpart that resumes.
  if (m_AutoPauseOnDisable && !m_IsPaused) Pause();
}

REFLECT(AnimatorController, type) {
  using Self = AnimatorController;
  type.Saved("m_IncludeChildren", &Self::m_IncludeChildren);
  type.Saved("m_AutoPauseOnDisable", &Self::m_AutoPauseOnDisable);
  type.Saved("m_Speed", &Self::m_Speed);
  type.Method("Pause", &Self::Pause);
  type.Method("Resume", &Self::Resume);
  type.Method("RefreshAnimators", &Self::RefreshAnimators);
  type.Method("SetSpeed", &Self::SetSpeed);
  type.Property("IsPaused", &Self::IsPaused);
  type.Method("CollectAnimators", &Self::CollectAnimators);
}

}  // namespace GamePlay
