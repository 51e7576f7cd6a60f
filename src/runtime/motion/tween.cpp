/*
 * Moves a tween along its time and runs its callbacks. A position in seconds counts through all
 * loops, with -1 for before the start. Advance turns frame time into a new position, while Goto,
 * Rewind and Complete choose one directly; they all end in Seek, which shows the moment and
 * notifies. Callbacks may seek or kill the same tween, so m_Interruptions tells an outer seek to
 * give up when that happens. Die is the single way out.
 */
#include "runtime/motion/tween.h"

#include "runtime/core/console.h"
#include "runtime/core/numbers.h"
#include "runtime/reflect/reflect.h"

namespace Runtime {
namespace {

// Three frames of 0.1 s are to end a tween of 0.3 s, whichever way each was rounded.
constexpr double kTimeTolerance = 1e-6;

}  // namespace

// Zero, negative and NaN durations all become 0; such a tween shows its end value at once.
Tween::Tween(float duration) : m_Duration(duration > 0 ? duration : 0) {}

TweenPtr Tween::SetEase(Ease ease) {
  m_Params.ease = ease;
  // EasedProgress prefers the curve, so an old one would hide the new ease.
  m_Params.easeCurve.reset();
  return shared_from_this();
}

TweenPtr Tween::SetEaseCurve(Curve curve) {
  m_Params.easeCurve = std::move(curve);
  return shared_from_this();
}

TweenPtr Tween::SetDelay(float seconds) {
  m_Params.delay = seconds;
  return shared_from_this();
}

TweenPtr Tween::SetLoops(int loops, LoopType type) {
  m_Params.loops = loops;
  m_Params.loopType = type;
  return shared_from_this();
}

TweenPtr Tween::SetUpdate(UpdateType type) {
  m_Params.updateType = type;
  return shared_from_this();
}

TweenPtr Tween::SetUnscaledTime(bool unscaled) {
  m_Params.unscaledTime = unscaled;
  return shared_from_this();
}

TweenPtr Tween::SetAutoKill(bool autoKill) {
  m_Params.autoKill = autoKill;
  return shared_from_this();
}

// Replaces the whole record, including what earlier setters put there; the time scale, target and
// callbacks are kept apart and stay.
TweenPtr Tween::SetAs(const TweenParams& params) {
  m_Params = params;
  return shared_from_this();
}

TweenPtr Tween::SetTimeScale(float scale) {
  m_TimeScale = scale;
  return shared_from_this();
}

TweenPtr Tween::SetTarget(Handle<Object> target) {
  m_Target = target;
  return shared_from_this();
}

TweenPtr Tween::OnStart(Action callback) { return SetCallback(m_On.start, std::move(callback)); }
TweenPtr Tween::OnUpdate(Action callback) { return SetCallback(m_On.update, std::move(callback)); }
TweenPtr Tween::OnStepComplete(Action callback) { return SetCallback(m_On.stepComplete, std::move(callback)); }
TweenPtr Tween::OnComplete(Action callback) { return SetCallback(m_On.complete, std::move(callback)); }
TweenPtr Tween::OnKill(Action callback) { return SetCallback(m_On.kill, std::move(callback)); }

TweenPtr Tween::SetCallback(Action& slot, Action callback) {
  // Die has already emptied the slots; a callback stored after that would stay with the tween and
  // never run.
  if (!m_Dead) slot = std::move(callback);
  return shared_from_this();
}

TweenPtr Tween::Play() {
  m_Playing = m_Backwards ? m_Position >= 0 : !IsComplete();
  return shared_from_this();
}

TweenPtr Tween::Pause() {
  m_Playing = false;
  return shared_from_this();
}

void Tween::PlayForward() {
  m_Backwards = false;
  Play();
}

void Tween::PlayBackwards() {
  m_Backwards = true;
  Play();
}

void Tween::Restart() {
  // The update callback runs during Rewind and may drop the last outside reference, while
  // PlayForward still needs the object.
  const TweenPtr pinned = shared_from_this();
  Rewind();
  PlayForward();
}

void Tween::Rewind() {
  if (!IsControllable()) return;
  m_Playing = false;
  // Makes a later forward play wait out the delay again.
  m_Waited = 0;
  Seek(kBeforeStart, false);
}

void Tween::Goto(float seconds, bool play) {
  if (!IsControllable()) return;
  // Set before the seek so that Finish can clear it: Goto(5, true) on a tween of 3 seconds lands
  // on 3 and ends up stopped.
  m_Playing = play;
  Seek(seconds > 0 ? seconds : 0, false);
}

void Tween::Complete() {
  if (IsControllable() && !IsEndless()) Seek(TotalDuration(), false);
}

void Tween::Kill(bool complete) {
  const TweenPtr pinned = shared_from_this();
  // Completing may already kill the tween through autoKill; the Die below then does nothing.
  if (complete) Complete();
  if (!m_Nested) Die();
}

float Tween::Duration(bool includeLoops) const {
  return static_cast<float>(includeLoops ? TotalDuration() : m_Duration);
}

float Tween::Elapsed() const { return static_cast<float>(std::max(m_Position, 0.0)); }

// At the end MomentAt still gives the last loop, so one is added. With 3 loops of 2 seconds,
// position 5 gives 2 and position 6 gives 2 + 1 = 3.
int Tween::CompletedLoops() const { return MomentAt(m_Position).loop + IsComplete(); }

double Tween::TotalDuration() const {
  return IsEndless() ? std::numeric_limits<double>::infinity() : m_Duration * std::max(m_Params.loops, 1);
}

double Tween::EasedProgress(double progress, Ease byDefault) const {
  if (m_Params.easeCurve) return m_Params.easeCurve->Evaluate(static_cast<float>(progress));
  return Eased(m_Params.ease == Ease::Default ? byDefault : m_Params.ease, progress);
}

Tween::Moment Tween::MomentAt(double position) const {
  if (position < 0) return {};
  // Begins as the very end: the last loop, fully run. Dividing there would give 6 / 2 = 3, a
  // fourth loop at progress 0.
  Moment moment{std::max(m_Params.loops, 1) - 1, 1, true};
  if (position < TotalDuration() && m_Duration > 0) {
    const double loops = position / m_Duration;
    moment.loop = FloorToInt(loops);
    moment.progress = loops - std::floor(loops);
  }
  // Odd loops are mirrored: with 1 second loops, 1.25 gives loop 1 at 0.75. A yoyo of two loops
  // thus ends at progress 0, its start value.
  if (m_Params.loopType == LoopType::Yoyo && moment.loop % 2 == 1) moment.progress = 1 - moment.progress;
  return moment;
}

void Tween::Advance(double seconds) {
  seconds *= m_TimeScale;
  // Written this way round to turn away NaN as well as negative time.
  if (!(seconds >= 0)) return;
  if (m_Backwards) {
    // Going backwards waits for no delay. Once no more than the tolerance is left, the tween stops
    // and goes to before the start, not to 0.
    m_Playing = m_Position - seconds > kTimeTolerance;
    return Seek(m_Playing ? m_Position - seconds : kBeforeStart, true);
  }
  if (m_Position < 0 && m_Params.delay > 0) {
    m_Waited += seconds;
    // What is left over from the delay moves the tween: with a delay of 0.5 and steps of 0.2, the
    // third step makes 0.6 waited and seeks to 0.1.
    seconds = m_Waited - m_Params.delay;
    if (seconds < -kTimeTolerance) return;
  }
  Seek(std::max(m_Position, 0.0) + std::max(seconds, 0.0), true);
}

// A step that seeks or dies raises the counter. If it was 5 and the callback calls Goto, it
// becomes 6, the answer is false, and the outer seek leaves the newer position as it is.
template <class Step>
bool Tween::RunStep(Step step) {
  const unsigned interruptions = m_Interruptions;
  if (!Guarded(step)) Die();
  return interruptions == m_Interruptions;
}

bool Tween::Notify(const Action& callback) {
  // The inner guard's result is dropped, so a callback that throws does not kill the tween,
  // whereas a failure in Begin or Show does.
  return RunStep([&] { Guarded(callback); });
}

void Tween::Seek(double position, bool withCallbacks) {
  const TweenPtr pinned = shared_from_this();
  if (!IsActive()) return Die();
  // Nothing has been shown yet, so there is nothing to take back.
  if (position < 0 && !m_Begun) return;
  ++m_Interruptions;

  // The flag is set before Begin runs, so a seek from inside it does not begin a second time.
  if (!std::exchange(m_Begun, true) && !RunStep([this] { Begin(); })) return;
  if (m_Position < 0 && position >= 0 && withCallbacks && !Notify(m_On.start)) return;

  const bool wasComplete = IsComplete();
  const int loopsBefore = CompletedLoops();
  // A sum that falls just short, such as 0.2999999 of 0.3, is stored as the exact end, because
  // IsComplete compares without tolerance.
  m_Position = position + kTimeTolerance >= TotalDuration() ? TotalDuration() : position;
  if (!RunStep([&] { Show(MomentAt(m_Position), withCallbacks); }) || !Notify(m_On.update)) return;
  // Runs once per seek however many loops it passed, and not when moving backwards.
  if (withCallbacks && CompletedLoops() > loopsBefore && !Notify(m_On.stepComplete)) return;
  // A jump without callbacks still finishes a tween that stands alone; one inside a sequence is
  // left as it is.
  if (IsComplete() && !wasComplete && (withCallbacks || !m_Nested)) Finish();
}

void Tween::Finish() {
  // Cleared before the callback, which may call Restart; Notify then answers false and the tween
  // lives on.
  m_Playing = false;
  if (Notify(m_On.complete) && m_Params.autoKill && !m_Nested) Die();
}

void Tween::Die() {
  if (std::exchange(m_Dead, true)) return;
  ++m_Interruptions;
  // The callbacks are moved out first, so the kill callback can still run after m_On is empty and
  // Release has let go, and all of them are freed on return.
  const Callbacks callbacks = std::exchange(m_On, {});
  Release();
  Guarded(callbacks.kill);
}

REFLECT_ENUM(LoopType, Restart, Yoyo, Incremental)
REFLECT_ENUM(UpdateType, Normal, Late, Fixed)

REFLECT(TweenParams, type) {
  type.SavedAndField("ease", "Ease", &TweenParams::ease);
  type.SavedAndField("easeCurve", "EaseCurve", &TweenParams::easeCurve);
  type.SavedAndField("delay", "Delay", &TweenParams::delay);
  type.SavedAndField("loops", "Loops", &TweenParams::loops);
  type.SavedAndField("loopType", "LoopType", &TweenParams::loopType);
  type.SavedAndField("updateType", "UpdateType", &TweenParams::updateType);
  type.SavedAndField("unscaledTime", "UnscaledTime", &TweenParams::unscaledTime);
  type.SavedAndField("autoKill", "AutoKill", &TweenParams::autoKill);
  type.Constructor<>();
}

REFLECT(Tween, type) {
  type.Method("SetEase", &Tween::SetEase);
  // Shares its name with the overload above, so scripts pass either an ease or a curve.
  type.Method("SetEase", &Tween::SetEaseCurve);
  type.Method("SetDelay", &Tween::SetDelay);
  // A member pointer carries no default arguments, so those in the header are repeated here and
  // must be kept equal.
  type.Method("SetLoops", &Tween::SetLoops, Defaults(LoopType::Restart));
  type.Method("SetUpdate", &Tween::SetUpdate);
  type.Method("SetUnscaledTime", &Tween::SetUnscaledTime, Defaults(true));
  type.Method("SetAutoKill", &Tween::SetAutoKill, Defaults(true));
  type.Method("SetAs", &Tween::SetAs);
  type.Method("SetTimeScale", &Tween::SetTimeScale);
  type.Method("SetTarget", &Tween::SetTarget);
  type.Method("OnStart", &Tween::OnStart);
  type.Method("OnUpdate", &Tween::OnUpdate);
  type.Method("OnStepComplete", &Tween::OnStepComplete);
  type.Method("OnComplete", &Tween::OnComplete);
  type.Method("OnKill", &Tween::OnKill);
  type.Method("Play", &Tween::Play);
  type.Method("Pause", &Tween::Pause);
  type.Method("PlayForward", &Tween::PlayForward);
  type.Method("PlayBackwards", &Tween::PlayBackwards);
  type.Method("Restart", &Tween::Restart);
  type.Method("Rewind", &Tween::Rewind);
  type.Method("Goto", &Tween::Goto, Defaults(false));
  type.Method("Complete", &Tween::Complete);
  type.Method("Kill", &Tween::Kill, Defaults(false));
  type.Method("IsActive", &Tween::IsActive);
  type.Method("IsPlaying", &Tween::IsPlaying);
  type.Method("IsComplete", &Tween::IsComplete);
  type.Method("Duration", &Tween::Duration, Defaults(true));
  type.Method("Elapsed", &Tween::Elapsed);
  type.Method("CompletedLoops", &Tween::CompletedLoops);
  type.Property("Target", &Tween::Target);
}

}  // namespace Runtime
