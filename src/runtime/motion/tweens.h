#pragma once

#include <type_traits>

#include "runtime/motion/sequence.h"
#include "runtime/motion/tweener.h"

namespace Runtime {

// Makes tweens, and moves all that are alive once a frame. They belong to the process, not to a scene.
class Tweens {
 public:
  // For float, int, Vector2, Vector3, Vector4 and Color. It dies with the owner of its setter.
  //   Tweens::To<float>({this, &Dial::Value}, {this, &Dial::SetValue}, 1, 0.3f)
  template <class T>
  static TweenerPtr To(Callback<T()> get, Callback<void(T)> set, T end, float duration) {
    return Start({[get] { return Tweener::Channels(get()); },
                  [set](const Tweener::Channels& value) { set(value.As<T>()); }, [set] { return !set; }},
                 end, duration);
  }

  // A value that lives nowhere but in the calls to `onValue`, which may be empty.
  template <class T>
  static TweenerPtr Between(T start, T end, float duration, Callback<void(T)> onValue) {
    return To<T>([start] { return start; }, [onValue](T value) { onValue(value); }, end, duration);
  }

  // A property of an object, which becomes the target. `get` and `set` are member functions, or take the object first.
  template <class Owner, class Get, class Set, class T = std::remove_cvref_t<std::invoke_result_t<Get, Owner&>>>
  static TweenerPtr Property(Owner& owner, Get get, Set set, std::type_identity_t<T> end, float duration) {
    const Handle<Owner> handle(&owner);
    TweenerPtr tween = To<T>({handle, [=] { return std::invoke(get, *handle); }},
                             {handle, [=](T value) { std::invoke(set, *handle, value); }}, end, duration);
    tween->SetTarget(handle);
    return tween;
  }

  static SequencePtr NewSequence();
  static TweenPtr DelayedCall(float seconds, Action callback, bool unscaledTime = false);

  // These act on the tweens of one target, outside sequences, and answer how many they affected.
  static int Kill(Handle<Object> target, bool complete = false);
  static int Complete(Handle<Object> target);
  static int Pause(Handle<Object> target);
  static int Play(Handle<Object> target);
  static bool IsTweening(Handle<Object> target);

  static int KillAll(bool complete = false);
  static int ActiveCount();

  // For the frame loop.
  static void Advance(UpdateType phase, float scaledSeconds, float unscaledSeconds);

 private:
  static TweenerPtr Start(Tweener::Access access, Tweener::Channels end, float duration);

  // Calls `act` on the live tweens, of one target or of all, and counts the times that it answers true.
  template <class Act>
  static int ForEach(std::optional<Handle<Object>> target, Act act);
};

}  // namespace Runtime
