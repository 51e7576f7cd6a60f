/*
 * Drives one skeleton graphic through the playback that it holds. A one-shot play adds a
 * completion handler and remembers the playback it was added to, so that the handler can later be
 * taken off that same playback. Play, the pool path and the destroy path take the old handler off
 * before they touch the tracks. Hiding picks one of the two clean-ups and then moves the transform
 * home.
 */
#include "client/ui/media/spine_entity.h"

#include "client/ui/media/skeleton_graphic_release_utility.h"
#include "runtime/motion/skeletons/skeleton_figure_graphic.h"
#include "runtime/reflect/reflect.h"
#include "runtime/scene/rect_transform.h"

namespace Engine {

using namespace Runtime;

void SpineEntity::Awake() {
  m_Graphic = GetComponent<SkeletonFigureGraphic>();
  m_RectTransform = GetRectTransform();
}

void SpineEntity::OnDestroy() { PrepareForDestroy(); }

void SpineEntity::Play(const std::string& animName, bool loop, bool forceReplay, Action onComplete) {
  const std::shared_ptr<SkeletonPlayback> state = m_Graphic ? m_Graphic->Playback() : nullptr;
  if (!state) return;
  const PlaybackEntryPtr current = state->Current(0);
  // Asking for the current animation again returns here, so the new loop flag and callback are not
  // taken up and the handler of the earlier play stays.
  if (!forceReplay && current && current->animation && current->Name() == animName) return;
  ClearCompleteHandler();
  const PlaybackEntryPtr entry = state->SetAnimation(0, animName, loop);
  if (loop || !onComplete || !entry) return;
  m_CompleteHandler = {this, [this, entry, onComplete](const PlaybackEntryPtr& completed) {
                         // The event serves the whole playback, so completions of entries other
                         // than the one started here are passed over.
                         if (completed != entry) return;
                         ClearCompleteHandler();
                         onComplete();
                       }};
  state->Completed.Add(m_CompleteHandler);
  m_AnimationStateWithHandler = state;
}

void SpineEntity::ClearCompleteHandler() {
  if (!m_CompleteHandler) return;
  // Held weakly, so that a waiting handler does not keep the playback alive; once it has gone
  // there is nothing to remove from.
  if (const auto state = m_AnimationStateWithHandler.lock()) state->Completed.Remove(m_CompleteHandler);
  m_AnimationStateWithHandler.reset();
  m_CompleteHandler = nullptr;
}

void SpineEntity::Pause() { SetTimeScale(0); }
void SpineEntity::Resume() { SetTimeScale(1); }

void SpineEntity::SetTimeScale(float timeScale) {
  if (m_Graphic) m_Graphic->SetTimeScale(timeScale);
}

std::optional<std::string> SpineEntity::GetCurrentAnimation() const {
  // CurrentPlayback, not Playback, since a mere question should not make one.
  const std::shared_ptr<SkeletonPlayback> state = m_Graphic ? m_Graphic->CurrentPlayback() : nullptr;
  const PlaybackEntryPtr entry = state ? state->Current(0) : nullptr;
  if (!entry) return std::nullopt;
  return entry->Name();
}

Vector2 SpineEntity::GetSize() const { return m_RectTransform ? m_RectTransform->SizeDelta() : Vector2(); }

void SpineEntity::PrepareForDestroy() {
  ClearCompleteHandler();
  SkeletonGraphicReleaseUtility::ReleaseRuntimeState(m_Graphic, true);
}

void SpineEntity::PrepareForPoolHide() {
  ClearCompleteHandler();
  if (!m_Graphic) return;
  // The playback itself and the model's cache are kept here, unlike in PrepareForDestroy, so the
  // entity can play again when it leaves the pool.
  if (const auto& state = m_Graphic->CurrentPlayback()) state->ClearTracks();
  m_Graphic->SetTimeScale(1);
}

void SpineEntity::ResetParentToEntityGroup() {
  const Handle<Framework::Entity> entity = GetEntity();
  const Handle<Framework::EntityGroup> group = entity ? entity->GetEntityGroup() : nullptr;
  const Handle<Transform> own = GetTransform();
  if (!group || !own || own->Parent() == group->GetTransform()) return;
  own->SetParent(group->GetTransform(), false);
}

void SpineEntity::OnHide(bool isShutdown, const Value& userData) {
  if (isShutdown) {
    PrepareForDestroy();
  } else {
    PrepareForPoolHide();
  }
  ResetParentToEntityGroup();
  EntityLogic::OnHide(isShutdown, userData);
}

REFLECT(SpineEntity, type) {
  type.Property("Graphic", &SpineEntity::Graphic);
  type.Property("RectTransform", &SpineEntity::RectTransform);
  type.Method("Play", &SpineEntity::Play, Defaults(false, false, nullptr));
  type.Method("ClearCompleteHandler", &SpineEntity::ClearCompleteHandler);
  type.Method("Pause", &SpineEntity::Pause);
  type.Method("Resume", &SpineEntity::Resume);
  type.Method("SetTimeScale", &SpineEntity::SetTimeScale);
  type.Method("GetCurrentAnimation", &SpineEntity::GetCurrentAnimation);
  // Hands the size out as two plain numbers in place of a Vector2.
  type.Method("GetSize", [](const SpineEntity& entity) {
    const Vector2 size = entity.GetSize();
    return std::tuple(size.x, size.y);
  });
}

}  // namespace Engine
