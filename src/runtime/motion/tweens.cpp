/*
 * Keeps the process's list of running tweens and moves them from three loop hooks, one for each
 * update type. Start and NewSequence add to the list, and the calls that act on a target or on all
 * go through ForEach. Killed tweens stay listed until Advance clears them out, so callbacks may
 * make or kill tweens during a walk.
 */
#include "runtime/motion/tweens.h"

#include "runtime/core/scoped.h"
#include "runtime/reflect/reflect.h"
#include "runtime/scene/loop_hook.h"
#include "runtime/scene/time.h"

namespace Runtime {
namespace {

// In the order of their making. Only Advance removes from it, so an index stays good across a callback.
std::vector<TweenPtr>& Running() { return Immortal<std::vector<TweenPtr>, Tweens>(); }

template <class T>
std::shared_ptr<T> Enlist(std::shared_ptr<T> tween) {
  Running().push_back(tween);
  return tween;
}

auto Killer(bool complete) {
  // Answers true for each tween it is given, so ForEach counts all that it kills.
  return [complete](Tween& tween) {
    tween.Kill(complete);
    return true;
  };
}

template <UpdateType phase>
void AdvanceFrame() {
  Tweens::Advance(phase, Time::Delta(), Time::UnscaledDelta());
}

// Fixed steps come at the pace of scaled time, so one of them takes longer in real time as the scale falls.
void AdvanceFixedStep() {
  // With a step of 0.02 at half speed, the unscaled time is 0.04. A scale of 0 gives 0 rather than
  // a division by zero.
  Tweens::Advance(UpdateType::Fixed, Time::FixedDelta(), Time::Scale() > 0 ? Time::FixedDelta() / Time::Scale() : 0);
}

const LoopHook kFixedTweens(Phase::FixedStep, &AdvanceFixedStep);
const LoopHook kTweens(Phase::Motion, &AdvanceFrame<UpdateType::Normal>);
const LoopHook kLateTweens(Phase::LateMotion, &AdvanceFrame<UpdateType::Late>);

}  // namespace

TweenerPtr Tweens::Start(Tweener::Access access, Tweener::Channels end, float duration) {
  return Enlist(std::make_shared<Tweener>(std::move(access), end, duration));
}

SequencePtr Tweens::NewSequence() { return Enlist(std::make_shared<Sequence>()); }

TweenPtr Tweens::DelayedCall(float seconds, Action callback, bool unscaledTime) {
  // The sequence holds nothing but the interval, so its completion is the moment to call back.
  return NewSequence()->AppendInterval(seconds)->SetUnscaledTime(unscaledTime)->OnComplete(std::move(callback));
}

template <class Act>
int Tweens::ForEach(std::optional<Handle<Object>> target, Act act) {
  // A null target affects nothing. Without this it could match the tweens that were never given a
  // target.
  if (target && !*target) return 0;
  int affected = 0;
  // The count is taken beforehand, so tweens that `act` adds are not visited. Adding may move the
  // vector's storage, which is why the loop goes by index; the reference is to the tween itself,
  // which stays where it is.
  for (size_t i = 0, count = Running().size(); i < count; ++i) {
    Tween& tween = *Running()[i];
    if ((!target || tween.m_Target == *target) && tween.IsControllable()) affected += act(tween);
  }
  return affected;
}

int Tweens::Kill(Handle<Object> target, bool complete) { return ForEach(target, Killer(complete)); }

int Tweens::KillAll(bool complete) { return ForEach(std::nullopt, Killer(complete)); }

int Tweens::Complete(Handle<Object> target) {
  return ForEach(target, [](Tween& tween) {
    // An endless tween has no end to jump to, so it is passed over and not counted.
    const bool completes = !tween.IsComplete() && !tween.IsEndless();
    if (completes) tween.Complete();
    return completes;
  });
}

int Tweens::Pause(Handle<Object> target) {
  // Counts only the tweens that were playing and have really stopped, not those already paused.
  return ForEach(target, [](Tween& tween) { return tween.IsPlaying() && !tween.Pause()->IsPlaying(); });
}

int Tweens::Play(Handle<Object> target) {
  return ForEach(target, [](Tween& tween) { return !tween.IsPlaying() && tween.Play()->IsPlaying(); });
}

bool Tweens::IsTweening(Handle<Object> target) { return ForEach(target, std::mem_fn(&Tween::IsPlaying)) > 0; }

int Tweens::ActiveCount() { return ForEach(std::nullopt, std::mem_fn(&Tween::IsActive)); }

void Tweens::Advance(UpdateType phase, float scaledSeconds, float unscaledSeconds) {
  // A tween made by a callback in this pass is beyond `count`, and first moves in a later one.
  for (size_t i = 0, count = Running().size(); i < count; ++i) {
    Tween& tween = *Running()[i];
    if (tween.m_Nested || tween.m_Params.updateType != phase) continue;
    if (!tween.IsActive()) {
      // A killed tween is marked dead here, in the pass of its own update type, and removed below.
      tween.Die();
    } else if (tween.m_Playing) {
      tween.Advance(tween.m_Params.unscaledTime ? unscaledSeconds : scaledSeconds);
    }
  }
  // Removal waits until the loop is over, since erasing earlier would shift the tweens still to
  // come. Nested ones leave the list too, as this loop does not move them.
  std::erase_if(Running(), [](const TweenPtr& tween) { return tween->m_Dead || tween->m_Nested; });
}

template <class T>
static void DescribeTweensOf(StaticDescriptor& type, std::string_view to = "To", std::string_view between = "Between") {
  type.Static(to, &Tweens::To<T>);
  type.Static(between, &Tweens::Between<T>);
}

REFLECT(Tweens, type) {
  DescribeTweensOf<float>(type);
  DescribeTweensOf<Vector2>(type);
  DescribeTweensOf<Vector3>(type);
  DescribeTweensOf<Vector4>(type);
  DescribeTweensOf<Color>(type);
  // Named apart, or a fade from 0 to 1 would be taken for whole numbers.
  DescribeTweensOf<int>(type, "ToInt", "BetweenInts");
  type.Static("NewSequence", &Tweens::NewSequence);
  type.Static("DelayedCall", &Tweens::DelayedCall, Defaults(false));
  type.Static("Kill", &Tweens::Kill, Defaults(false));
  type.Static("Complete", &Tweens::Complete);
  type.Static("Pause", &Tweens::Pause);
  type.Static("Play", &Tweens::Play);
  type.Static("IsTweening", &Tweens::IsTweening);
  type.Static("KillAll", &Tweens::KillAll, Defaults(false));
  type.Static("ActiveCount", &Tweens::ActiveCount);
}

}  // namespace Runtime
