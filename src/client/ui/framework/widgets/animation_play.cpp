/*
 * Plays a named clip on enabling, follows it frame by frame in a routine and then closes the form.
 * Disabling stops clip and routine together, so an interrupted clip leaves the form open.
 */
#include "client/ui/framework/widgets/animation_play.h"

#include "client/ui/framework/forms/lua_ui_form.h"
#include "framework/base/log.h"
#include "runtime/motion/clips/clip_player.h"
#include "runtime/reflect/reflect.h"

namespace Engine {

using namespace Runtime;
namespace Log = Framework::Log;

void AnimationPlay::OnEnable() {
  if (!m_Animation) m_Animation = GetComponent<ClipPlayer>();
  StopAllRoutines();
  StartRoutine(EndWait(this, animationName));
}

Routine AnimationPlay::EndWait(Handle<AnimationPlay> player, std::string clipName) {
  const Handle<ClipPlayer> animation = player->m_Animation;
  // Both early exits leave the form open.
  if (!animation || clipName.empty()) {
    Log::Error("Animation component or clip name is invalid");
    co_return;
  }
  if (!animation->GetState(clipName)) {
    Log::Error("Animation state not found: {}", clipName);
    co_return;
  }
  animation->Play(clipName);
  // The handle is tested again after each frame, as the player may be gone by then. A clip still
  // playing at normalized time 1 also ends the wait.
  while (animation && animation->IsPlaying(clipName) && animation->GetState(clipName)->NormalizedTime() < 1) {
    co_await Wait::NextFrame();
  }
  if (player->luaUIForm) player->luaUIForm->CloseUIForm();
}

void AnimationPlay::OnDisable() {
  if (m_Animation) {
    m_Animation->StopAll();
  } else {
    Log::Warning("m_Animation is not assigned.");
  }
  StopAllRoutines();
}

REFLECT(AnimationPlay, type) {
  type.Saved("m_Animation", &AnimationPlay::m_Animation);
  type.Saved("animationName", &AnimationPlay::animationName);
  type.Saved("luaUIForm", &AnimationPlay::luaUIForm);
}

}  // namespace Engine
