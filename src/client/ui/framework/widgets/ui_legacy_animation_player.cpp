/*
 * Looks for a clip on the node's clip player, plays it from its start and runs the caller's
 * callback once it is over. Play hands the waiting to a routine that polls the clip every frame,
 * and m_WaitRoutine is the handle by which a later Play or Stop can cancel it. A cancelled wait
 * never runs its callback.
 */
#include "client/ui/framework/widgets/ui_legacy_animation_player.h"

#include "runtime/core/text.h"
#include "runtime/motion/clips/clip_player.h"
#include "runtime/reflect/reflect.h"

namespace Engine {

using namespace Runtime;

Handle<ClipPlayer> UILegacyAnimationPlayer::Animation() {
  if (!m_Animation) m_Animation = GetComponent<ClipPlayer>();
  return m_Animation;
}

Handle<Clip> UILegacyAnimationPlayer::Find(std::string_view nameOrKeyword) {
  if (!Animation() || nameOrKeyword.empty()) return nullptr;
  // An equal name also contains the keyword, so the first clip that contains it wins.
  for (const ClipStatePtr& state : m_Animation->States()) {
    const auto clip = state->GetClip();
    if (clip && ContainsIgnoreCase(clip->Name(), nameOrKeyword)) return clip;
  }
  return nullptr;
}

void UILegacyAnimationPlayer::Play(const std::string& clipNameOrKeyword, Action onComplete) {
  const auto clip = Find(clipNameOrKeyword);
  if (!clip || !m_Animation) return onComplete();
  // Cancelled before the rewind, so that an earlier wait on the same clip cannot take the new
  // playback for its own.
  std::exchange(m_WaitRoutine, nullptr).Stop();
  m_Animation->Rewind(clip->Name());
  m_Animation->Play(clip->Name());
  m_WaitRoutine = StartRoutine(EndWait(this, clip->Name(), std::move(onComplete)));
}

Routine UILegacyAnimationPlayer::EndWait(Handle<UILegacyAnimationPlayer> player, std::string clipName,
                                         Action onComplete) {
  const Handle<ClipPlayer> animation = player->m_Animation;
  if (animation && animation->GetState(clipName)) {
    while (animation && animation->GetState(clipName) && animation->GetState(clipName)->NormalizedTime() < 1 &&
           animation->IsPlaying(clipName)) {
      co_await Wait::NextFrame();
    }
    // Cleared before the callback, which may call Play again: Play would otherwise stop the
    // routine it is being called from, and clearing afterwards would lose the new wait's handle.
    player->m_WaitRoutine = nullptr;
    if (animation) animation->Rewind(clipName);
    co_return onComplete();
  }
  player->m_WaitRoutine = nullptr;
  onComplete();
}

void UILegacyAnimationPlayer::Stop() {
  if (Animation()) m_Animation->StopAll();
  std::exchange(m_WaitRoutine, nullptr).Stop();
}

REFLECT(UILegacyAnimationPlayer, type) {
  using Self = UILegacyAnimationPlayer;
  type.Saved("m_Animation", &Self::m_Animation);
  type.Property("Animation", &Self::Animation);
  type.Method("Play", &Self::Play, Defaults(nullptr));
  type.Method("Stop", &Self::Stop);
}

}  // namespace Engine
