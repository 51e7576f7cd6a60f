#pragma once

#include <memory>
#include <optional>

#include "runtime/core/callback.h"
#include "runtime/core/object.h"
#include "runtime/motion/curve.h"
#include "runtime/motion/ease.h"

namespace Runtime {

class Tween;
using TweenPtr = std::shared_ptr<Tween>;

enum class LoopType {
  Restart,
  Yoyo,         // every second loop runs backwards
  Incremental,  // each loop starts where the last one ended
};

// The phase of the frame in which a tween moves.
enum class UpdateType { Normal, Late, Fixed };

// What can be set on any tween. One record can serve many, through Tween::SetAs.
struct TweenParams {
  Ease ease = Ease::Default;
  std::optional<Curve> easeCurve;  // over `ease`
  float delay = 0;
  int loops = 1;  // negative: endless
  LoopType loopType = LoopType::Restart;
  UpdateType updateType = UpdateType::Normal;
  bool unscaledTime = false;
  bool autoKill = true;  // on completion
};

// A change over time, made by `Tweens` or a shortcut (tweens.h, and the headers in shortcuts/). It plays from the
// next tween phase, and lives until it completes, is killed or loses its target; nobody need keep it. A dead tween
// has dropped its callbacks and ignores every call. What a callback throws goes to the console.
//
//   TweenScale(*icon, Vector3::One(), 0.3f)->SetEase(Ease::OutBack)->OnComplete({this, &Badge::OnShown});
class Tween : public std::enable_shared_from_this<Tween> {
 public:
  Tween(const Tween&) = delete;
  virtual ~Tween() = default;

  TweenPtr SetEase(Ease ease);
  TweenPtr SetEaseCurve(Curve curve);
  TweenPtr SetDelay(float seconds);
  TweenPtr SetLoops(int loops, LoopType type = LoopType::Restart);
  TweenPtr SetUpdate(UpdateType type);
  TweenPtr SetUnscaledTime(bool unscaled = true);
  TweenPtr SetAutoKill(bool autoKill);
  TweenPtr SetAs(const TweenParams& params);
  TweenPtr SetTimeScale(float scale);
  // The object that it dies with, and by which `Tweens` finds it.
  TweenPtr SetTarget(Handle<Object> target);

  // Each replaces the earlier callback of its kind.
  TweenPtr OnStart(Action callback);  // after the delay
  TweenPtr OnUpdate(Action callback);
  TweenPtr OnStepComplete(Action callback);  // once in a frame in which a loop has ended
  TweenPtr OnComplete(Action callback);
  TweenPtr OnKill(Action callback);

  // These do nothing to a tween inside a sequence, which the sequence drives.
  TweenPtr Play();  // in the direction that it last had
  TweenPtr Pause();
  void PlayForward();
  void PlayBackwards();
  void Restart();
  void Rewind();  // and pause
  // Jumps there without callbacks, unless it is the end.
  void Goto(float seconds, bool play = false);
  // Jumps to the end, with the completion callback. An endless tween has no end, and goes on.
  void Complete();
  void Kill(bool complete = false);

  bool IsActive() const { return !m_Dead && !IsOrphaned(); }
  bool IsPlaying() const { return IsActive() && m_Playing; }
  bool IsComplete() const { return m_Position >= TotalDuration(); }
  bool IsEndless() const { return m_Params.loops < 0; }
  Handle<Object> Target() const { return m_Target; }
  // Neither counts the delay.
  float Duration(bool includeLoops = true) const;
  float Elapsed() const;
  int CompletedLoops() const;

 protected:
  // A place on a tween's way: in which loop, and how far from its start value (0) to its end value (1), before easing.
  struct Moment {
    int loop = 0;
    double progress = 0;
    bool reached = false;  // false: before the start
  };

  explicit Tween(float duration);

  const TweenParams& Params() const { return m_Params; }
  double EasedProgress(double progress, Ease byDefault) const;

  // Runs once, when the delay is over.
  virtual void Begin() {}
  virtual void Show(Moment moment, bool withCallbacks) = 0;
  // Lets go of all that could keep a script's values, or this tween, alive.
  virtual void Release() = 0;
  virtual bool IsOrphaned() const { return !m_Target.Id().IsNone() && !m_Target; }

 private:
  friend class Sequence;
  friend class Tweens;

  static constexpr double kBeforeStart = -1;

  struct Callbacks {
    Action start, update, stepComplete, complete, kill;
  };

  double TotalDuration() const;
  Moment MomentAt(double position) const;
  bool IsControllable() const { return IsActive() && !m_Nested; }
  TweenPtr SetCallback(Action& slot, Action callback);

  void Advance(double seconds);
  void Seek(double position, bool withCallbacks);
  // Both answer whether the seek goes on: a callback may have killed the tween or sent it elsewhere.
  template <class Step>
  bool RunStep(Step step);
  bool Notify(const Action& callback);
  void Finish();
  void Die();

  TweenParams m_Params;
  Callbacks m_On;
  Handle<Object> m_Target;
  double m_Duration;                 // of one loop
  double m_Position = kBeforeStart;  // through all loops
  double m_Waited = 0;
  float m_TimeScale = 1;
  unsigned m_Interruptions = 0;
  bool m_Playing = true;
  bool m_Backwards = false;
  bool m_Begun = false;
  bool m_Nested = false;
  bool m_Dead = false;
};

}  // namespace Runtime
