/*
 * Runs one play at a time, either a clip watched by a routine or a tween that grows a mask. Both
 * share one stored callback, and their results go out through Report. A new play, a stop or a snap
 * first ends the tween and the routines of the previous one, so a play that is replaced by another
 * does not report its end. Disabling the component turns whatever is still running into a failure
 * report.
 */
#include "client/ui/framework/widgets/ui_animation_player.h"

#include <algorithm>

#include "client/ui/framework/binding/widget_type.h"
#include "framework/base/log.h"
#include "runtime/motion/clips/clip_player.h"
#include "runtime/motion/tweens.h"
#include "runtime/reflect/reflect.h"
#include "runtime/scene/game_object.h"
#include "runtime/scene/rect_transform.h"
#include "runtime/toolkit/canvas/canvas.h"
#include "runtime/toolkit/layout/layout.h"
#include "runtime/toolkit/layout/layout_group.h"

namespace Engine {

using namespace Runtime;
namespace Log = Framework::Log;

namespace {

// The nearest node upward that a layout group arranges, or the node itself.
void RebuildLayoutAbove(RectTransform& node) {
  // The search begins at the node itself, so a node with its own layout group is the one rebuilt.
  Handle<Transform> place = &node;
  while (place && !place->GetGameObject()->GetComponent<LayoutGroup>()) place = place->Parent();
  // The node is also the fallback when the walk passes the root or ends on a transform without a
  // rectangle.
  const Handle<RectTransform> rect = place ? place.As<RectTransform>() : nullptr;
  Layout::RebuildNow(rect ? *rect : node);
}

}  // namespace

// The callback is held in a local while it runs, because it may start another play, which replaces
// the member.
void UIAnimationPlayer::Report(const std::string& clipName, bool success) const {
  // Always the callback stored at that moment; it stays.
  if (const PlayCallback callback = m_LoadCallBack) callback(clipName, success);
}

void UIAnimationPlayer::KillMaskTween() {
  // The member is emptied before the kill, so code that runs during the kill finds no tween here.
  if (const auto tween = std::exchange(m_MaskSizeTween, nullptr)) tween->Kill(false);
}

void UIAnimationPlayer::PlayAnimation(const std::string& clipName, PlayCallback callback) {
  m_LoadCallBack = std::move(callback);
  KillMaskTween();
  StopAllRoutines();
  StartRoutine(EndWait(this, clipName));
}

// The name is taken by value because the routine outlives the call that started it; a reference
// could dangle across the waits.
Routine UIAnimationPlayer::EndWait(Handle<UIAnimationPlayer> player, std::string clipName) {
  player->m_ClipName = clipName;
  const Handle<ClipPlayer> animation = player->m_Animation;
  if (!animation || clipName.empty()) {
    Log::Error("Animation component or clip name is invalid");
    co_return player->Report(clipName, false);
  }
  if (!animation->GetState(clipName)) {
    Log::Error("Animation state not found: {}", clipName);
    co_return player->Report(clipName, false);
  }
  animation->Play(clipName);
  // Reaching normalised time 1 ends the wait even if the clip is still playing, so a looping clip
  // is reported after one pass. The handle is tested again each frame because the component may go
  // away during the wait.
  while (animation && animation->IsPlaying(clipName) && animation->GetState(clipName)->NormalizedTime() < 1) {
    co_await Wait::NextFrame();
  }
  player->Report(clipName, true);
}

void UIAnimationPlayer::OnEnable() {
  if (!m_Animation) m_Animation = GetComponent<ClipPlayer>();
  if (!m_AutoPlay) return;
  // Auto-play leaves the stored callback in place, so the caller of the last play hears about this
  // one too.
  StopAllRoutines();
  StartRoutine(EndWait(this, animationName));
}

void UIAnimationPlayer::StopAnimation() {
  KillMaskTween();
  if (m_Animation) {
    m_Animation->StopAll();
  } else {
    Log::Warning("m_Animation is not assigned.");
  }
  // The routine has to end before the report below, or it would see the stopped clip on its next
  // frame and report success as well.
  StopAllRoutines();
  Report(m_ClipName, false);
}

void UIAnimationPlayer::OnDisable() {
  // This has to be read before KillMaskTween empties the member.
  const bool revealing = m_MaskSizeTween && m_MaskSizeTween->IsActive();
  KillMaskTween();
  // StopAnimation makes the report itself, so returning here keeps a reveal that ran beside the
  // clip from being reported a second time.
  if (m_Animation && m_Animation->IsPlayingAny()) return StopAnimation();
  if (revealing) Report("", false);
}

bool UIAnimationPlayer::SnapToClipEnd(const std::string& clipName) {
  if (!m_Animation || clipName.empty()) return false;
  KillMaskTween();
  StopAllRoutines();
  m_Animation->StopAll();
  const ClipStatePtr state = m_Animation->GetState(clipName);
  // By now the earlier play has been stopped, so an unknown name still ends it.
  if (!state) {
    Log::Warning("Animation state not found: {}", clipName);
    return false;
  }
  state->SetEnabled(true);
  // Sampling at normalised time 1 applies the last pose at once, and the stop afterwards keeps the
  // clip from running on. The stored callback is not called.
  state->SetNormalizedTime(1);
  m_Animation->Sample();
  m_Animation->Stop(clipName);
  return true;
}

void UIAnimationPlayer::PlayMaskAnimation(bool isPlay, PlayCallback callback) {
  if (!m_maskTransform || !m_sizeTransform) {
    Log::Warning("m_maskTransform or m_sizeTransform is not assigned.");
    // The callback is called directly and not stored, so a play already under way goes on and
    // keeps its own.
    if (callback) callback("", false);
    return;
  }
  m_LoadCallBack = std::move(callback);
  KillMaskTween();
  StopAllRoutines();

  // The target size is read below, so pending layout has to be settled first or the mask would
  // grow to an outdated size.
  RebuildLayoutAbove(*m_sizeTransform);
  if (m_maskTransform != m_sizeTransform) RebuildLayoutAbove(*m_maskTransform);
  Canvas::ForceUpdateCanvases();

  const int axis = m_ScrollDirection == ScrollDirection::Horizontal ? 0 : 1;
  const float endSize = m_sizeTransform->Size()[axis];
  if (!isPlay) {
    m_maskTransform->SetSize(axis, endSize);
    return Report("", true);
  }
  m_maskTransform->SetSize(axis, 0);
  const auto getSize = [axis](RectTransform& mask) { return mask.Size()[axis]; };
  const auto setSize = [axis](RectTransform& mask, float size) { mask.SetSize(axis, size); };
  // Size divided by speed gives the duration: a size of 300 at speed 100 takes 3. The floor of
  // 0.0001 keeps a zero or negative speed from producing a division by zero or a negative
  // duration.
  m_MaskSizeTween =
      Tweens::Property(*m_maskTransform, getSize, setSize, endSize, endSize / std::max(m_maskSpeed, 0.0001f))
          ->SetEase(Ease::Linear)
          ->OnComplete({this, [this] {
                          // Cleared before the report, because the callback may start another
                          // reveal, whose tween would otherwise be wiped out here.
                          m_MaskSizeTween = nullptr;
                          Report("", true);
                        }});
}

ZUVI_WIDGET_KIND(UIWidgetType::Animation, UIAnimationPlayer)

REFLECT(UIAnimationPlayer, type) {
  using Self = UIAnimationPlayer;
  type.SavedAndField("m_Animation", &Self::m_Animation);
  type.SavedAndField("animationName", &Self::animationName);
  type.SavedAndField("m_maskTransform", &Self::m_maskTransform);
  type.SavedAndField("m_sizeTransform", &Self::m_sizeTransform);
  type.SavedAndField("m_maskSpeed", &Self::m_maskSpeed);
  type.SavedAndField("m_AutoPlay", &Self::m_AutoPlay);
  type.SavedAndField("m_ScrollDirection", &Self::m_ScrollDirection);
  type.Method("PlayAnimation", &Self::PlayAnimation);
  type.Method("StopAnimation", &Self::StopAnimation);
  type.Method("SnapToClipEnd", &Self::SnapToClipEnd);
  // Scripts may leave out the callback; the stored one is then empty and Report does nothing.
  type.Method("PlayMaskAnimation", &Self::PlayMaskAnimation, Defaults(nullptr));
}

}  // namespace Engine
