/*
 * Drives the animation, drawing and dissolve of one object's skeleton. Prepare looks up the
 * skeleton and renderer when a call needs them, and State builds on it to fetch the playback and
 * notice when that has been replaced. Completions travel from the playback through OnComplete to
 * OnAnimationFinished, while the dissolve runs as a tween that feeds SetDissolveAmount.
 * ClearSpineState undoes this and also serves as teardown; a later Play or PlayDissolve turns
 * updating back on.
 */
#include "client/world/battle/spine_anim_player.h"

#include "framework/base/log.h"
#include "runtime/core/maths/scalar.h"
#include "runtime/motion/skeletons/skeleton_figure.h"
#include "runtime/motion/tweens.h"
#include "runtime/reflect/reflect.h"
#include "runtime/render/material.h"
#include "runtime/render/shader.h"
#include "runtime/scene/transform.h"

namespace GamePlay {

using namespace Runtime;
namespace Log = Framework::Log;

bool SpineAnimPlayer::Prepare() {
  if (m_SkeletonAnim && m_Renderer) return true;
  // Each component is looked for separately, so one already found is kept while later calls go on
  // looking for the other.
  if (!m_SkeletonAnim) {
    m_SkeletonAnim = GetComponent<SkeletonFigure>();
    if (m_SkeletonAnim && m_SkeletonAnim->Model()) m_AnimationStateData = m_SkeletonAnim->Model()->Mixing();
  }
  if (!m_Renderer) {
    m_Renderer = GetComponent<Renderer>();
    if (m_Renderer) {
      // Read when the renderer is first found. SetSortingOrder calls Prepare before it writes, so
      // it cannot change the order before the default is captured.
      m_DefaultOrder = m_Renderer->SortingOrder();
      m_PropertyBlock.emplace();
    }
  }
  return m_SkeletonAnim && m_Renderer;
}

// Made on demand for a skeleton that is valid; the handler follows a playback made anew.
std::shared_ptr<SkeletonPlayback> SpineAnimPlayer::State() {
  Prepare();
  if (!m_SkeletonAnim || !m_SkeletonAnim->IsValid()) return nullptr;
  const std::shared_ptr<SkeletonPlayback> state = m_SkeletonAnim->Playback();
  // The weak pointer also differs when the old playback is gone. Detaching clears
  // m_EventRegistered, which makes the next Play subscribe to the new playback.
  if (m_EventRegistered && m_HandledState.lock() != state) {
    DetachHandler();
  }
  // Fallback for when the model offered no mixing data in Prepare.
  if (!m_AnimationStateData) m_AnimationStateData = state->Mixing();
  return state;
}

bool SpineAnimPlayer::HasAnimation(const std::string& animName) {
  const std::shared_ptr<SkeletonPlayback> state = State();
  return state && state->HasAnimation(animName);
}

void SpineAnimPlayer::Play(const std::string& animName, int trackIndex, bool loop) {
  if (!HasAnimation(animName)) return;
  // ClearSpineState leaves updating and the renderer off, so without this the animation would be
  // set on a hidden skeleton.
  if (!m_SpineUpdateEnabled) SetSpineUpdateEnabled(true);
  const std::shared_ptr<SkeletonPlayback> state = State();
  // One subscription per playback: adding the handler on each Play would report a single
  // completion several times.
  if (!m_EventRegistered) {
    state->Completed.Add({this, &SpineAnimPlayer::OnComplete});
    m_HandledState = state;
    m_EventRegistered = true;
  }
  state->SetAnimation(trackIndex, animName, loop);
}

void SpineAnimPlayer::OnComplete(const PlaybackEntryPtr& entry) {
  if (OnAnimationFinished) OnAnimationFinished(entry->Name());
}

void SpineAnimPlayer::DetachHandler() {
  // The handler is built anew here, so removal relies on it matching the one added in Play by
  // object and method. If the playback is already gone, only the bookkeeping is reset.
  if (const auto state = m_HandledState.lock()) state->Completed.Remove({this, &SpineAnimPlayer::OnComplete});
  m_HandledState.reset();
  m_EventRegistered = false;
}

void SpineAnimPlayer::Pause() {
  Prepare();
  // Only the first Pause saves the scale. A second one would otherwise save the 0 just set, and
  // Resume would leave the skeleton frozen.
  if (!m_PausedTimeScale && m_SkeletonAnim) {
    m_PausedTimeScale = m_SkeletonAnim->TimeScale();
    m_SkeletonAnim->SetTimeScale(0);
  }
  if (m_DissolveTween) m_DissolveTween->Pause();
}

void SpineAnimPlayer::Resume() {
  Prepare();
  if (m_PausedTimeScale && m_SkeletonAnim) {
    m_SkeletonAnim->SetTimeScale(*m_PausedTimeScale);
    m_PausedTimeScale.reset();
  }
  if (m_DissolveTween) m_DissolveTween->Play();
}

void SpineAnimPlayer::SetTimeScale(float timeScale) {
  Prepare();
  if (m_SkeletonAnim) m_SkeletonAnim->SetTimeScale(timeScale);
}

void SpineAnimPlayer::SetSpineUpdateEnabled(bool enabled) {
  Prepare();
  // Without a skeleton the flag stays as it was, so a later call with the same value still takes
  // effect.
  if (!m_SkeletonAnim || enabled == m_SpineUpdateEnabled) return;
  m_SpineUpdateEnabled = enabled;
  m_SkeletonAnim->SetUpdating(enabled);
  if (m_Renderer) m_Renderer->SetEnabled(enabled);
}

void SpineAnimPlayer::SetSortingOrder(int order) {
  Prepare();
  if (m_Renderer) m_Renderer->SetSortingOrder(order);
}

int SpineAnimPlayer::GetSortingOrder() {
  Prepare();
  return m_Renderer ? m_Renderer->SortingOrder() : 0;
}

void SpineAnimPlayer::SetSortingLayer(const std::string& layerName) {
  Prepare();
  if (m_Renderer) m_Renderer->SetSortingLayerName(layerName);
}

void SpineAnimPlayer::ResetOrder() {
  Prepare();
  if (m_Renderer) m_Renderer->SetSortingOrder(m_DefaultOrder);
}

std::optional<Bounds> SpineAnimPlayer::GetBounds() {
  Prepare();
  if (!m_Renderer) return std::nullopt;
  return m_Renderer->GetBounds();
}

// Depth first, each child before its own children; a later name replaces an earlier.
Handle<Transform> SpineAnimPlayer::FindBone(const std::string& boneName) {
  // The subtree is walked once, on the first call. Objects added or renamed later are not found
  // under their new names, and a miss does not start another search.
  if (!m_BonesFound) {
    m_BonesFound = true;
    std::vector<Handle<Transform>> open{GetTransform()};
    while (!open.empty()) {
      const Handle<Transform> place = open.back();
      open.pop_back();
      if (!place) continue;
      m_Bones[place->GetGameObject()->Name()] = place;
      const auto& children = place->Children();
      // Pushed in reverse because the walk pops from the back: children A, B go in as B, A, so A
      // and its subtree come before B.
      open.insert(open.end(), children.rbegin(), children.rend());
    }
  }
  const auto found = m_Bones.find(boneName);
  return found == m_Bones.end() ? nullptr : found->second;
}

void SpineAnimPlayer::EnableMix(bool enable) {
  // Called for its side effect of filling m_AnimationStateData; the returned playback is not
  // needed.
  State();
  if (m_AnimationStateData) m_AnimationStateData->defaultMix = enable ? m_MixDuration : 0;
}

void SpineAnimPlayer::SetDissolveAmount(float amount) {
  Prepare();
  if (!m_Renderer || !m_PropertyBlock) return;
  // Both values go into the block before it is handed to the renderer. An amount of 0 still leaves
  // the dissolve switched on.
  m_PropertyBlock->SetFloat(DissolveId, Maths::Clamp01(amount));
  m_PropertyBlock->SetFloat(EnableDissolveId, 1);
  m_Renderer->SetPropertyBlock(*m_PropertyBlock);
}

void SpineAnimPlayer::PlayDissolve(float time, Action callback) {
  if (!m_SpineUpdateEnabled) SetSpineUpdateEnabled(true);
  Prepare();
  // The callback runs on the failure paths too, at once, so a caller waiting for the end of the
  // dissolve is not left hanging.
  if (!m_Renderer || !m_PropertyBlock) {
    if (callback) callback();
    return;
  }
  const Handle<Material> material = m_Renderer->SharedMaterial();
  if (!material || !material->HasProperty(DissolveId)) {
    const Handle<Shader> shader = material ? material->GetShader() : nullptr;
    Log::Warning("Material does not have property '_DissolveAmount'. Shader: {}", shader ? shader->Name() : "");
    if (callback) callback();
    return;
  }
  StopDissolve();
  // The block remembers the last amount set. After a dissolve stopped at 0.4 the next one runs
  // from 0.4 to 1 instead of jumping back to 0.
  const float start = m_PropertyBlock->Has(DissolveId) ? m_PropertyBlock->GetFloat(DissolveId) : 0;
  m_DissolveTween = Tweens::Between<float>(start, 1, time, {this, &SpineAnimPlayer::SetDissolveAmount});
  m_DissolveTween->SetEase(Ease::OutQuad);
  m_DissolveTween->SetTarget(this);
  m_DissolveTween->OnComplete({this, [this, callback] {
                                 // Cleared before the callback, which may start another dissolve:
                                 // clearing afterwards would lose the new tween.
                                 m_DissolveTween = nullptr;
                                 if (callback) callback();
                               }});
}

void SpineAnimPlayer::StopDissolve() {
  // The member is emptied before the kill, so it never refers to a tween that has been killed
  // here.
  if (const TweenPtr tween = std::exchange(m_DissolveTween, nullptr)) tween->Kill(false);
}

void SpineAnimPlayer::ClearSpineState() {
  StopDissolve();
  OnAnimationFinished = nullptr;
  // A scale saved by an earlier Pause must not be put back by a Resume that comes after the
  // clearing.
  m_PausedTimeScale.reset();
  Prepare();
  // The handler comes off before the playback is dropped below. CurrentPlayback is asked rather
  // than State, whose playback is made on demand.
  if (m_SkeletonAnim && m_SkeletonAnim->CurrentPlayback()) DetachHandler();
  if (m_SkeletonAnim && m_SkeletonAnim->IsValid()) {
    if (const auto& state = m_SkeletonAnim->CurrentPlayback()) state->ClearTracks();
    m_SkeletonAnim->DropPlayback();
  }
  // This also disables the renderer, so the skeleton is hidden until updating is turned on again.
  if (m_SpineUpdateEnabled) SetSpineUpdateEnabled(false);
}

void SpineAnimPlayer::OnDestroy() { ClearSpineState(); }

REFLECT(SpineAnimPlayer, type) {
  using Self = SpineAnimPlayer;
  type.Field("OnAnimationFinished", &Self::OnAnimationFinished);
  type.Method("Play", &Self::Play);
  type.Method("HasAnimation", &Self::HasAnimation);
  type.Method("Pause", &Self::Pause);
  type.Method("Resume", &Self::Resume);
  type.Method("SetTimeScale", &Self::SetTimeScale);
  type.Method("SetSpineUpdateEnabled", &Self::SetSpineUpdateEnabled);
  type.Method("IsSpineUpdateEnabled", &Self::IsSpineUpdateEnabled);
  type.Method("SetSortingOrder", &Self::SetSortingOrder);
  type.Method("GetSortingOrder", &Self::GetSortingOrder);
  type.Method("SetSortingLayer", &Self::SetSortingLayer);
  type.Method("ResetOrder", &Self::ResetOrder);
  type.Method("GetBounds", &Self::GetBounds);
  type.Method("FindBone", &Self::FindBone);
  type.Method("EnableMix", &Self::EnableMix);
  type.Method("SetDissolveAmount", &Self::SetDissolveAmount);
  // The default lets callers through reflection leave the callback out; PlayDissolve checks it
  // before each call.
  type.Method("PlayDissolve", &Self::PlayDissolve, Defaults(nullptr));
  type.Method("StopDissolve", &Self::StopDissolve);
  type.Method("ClearSpineState", &Self::ClearSpineState);
}

}  // namespace GamePlay
