/*
 * Plays tweens, callbacks and pauses along one time, kept as entries sorted by start. The building
 * methods work only while the sequence is open, and they either insert an entry or, for a
 * prepended pause, shift those present. In play, Show carries the time over loop ends with
 * CrossInto and then to its place in the loop with MoveTo, which hands each entry to Visit. A
 * callback may kill or move the sequence on the way, so these steps report back and the outer ones
 * stop.
 */
#include "runtime/motion/sequence.h"

#include <algorithm>

#include "runtime/core/console.h"
#include "runtime/core/error.h"
#include "runtime/reflect/reflect.h"

namespace Runtime {
namespace {

// Seeking and killing go down through nested sequences, so this bounds the recursion.
constexpr int kMaxDepth = 64;
// However short the sequence and long the frame, no more of its loops than this are played through in one step.
constexpr int kMaxLoopsAtOnce = 64;

// NaN gives 0 too, since it does not compare as greater.
double NotNegative(float seconds) { return seconds > 0 ? seconds : 0; }

}  // namespace

// The old end becomes the place for a later Join; Insert leaves that place as it was.
SequencePtr Sequence::Append(const TweenPtr& tween) { return AddTween(m_LastAppended = m_Duration, tween); }
SequencePtr Sequence::Join(const TweenPtr& tween) { return AddTween(m_LastAppended, tween); }
SequencePtr Sequence::Insert(float at, const TweenPtr& tween) { return AddTween(NotNegative(at), tween); }

SequencePtr Sequence::AppendInterval(float seconds) {
  m_LastAppended = m_Duration;
  return Add({m_Duration, m_Duration + NotNegative(seconds)});
}

SequencePtr Sequence::PrependInterval(float seconds) {
  CheckOpen();
  const double shift = NotNegative(seconds);
  // All entries move by the same amount, so they stay sorted.
  for (Entry& entry : m_Entries) {
    entry.start += shift;
    entry.end += shift;
  }
  m_LastAppended += shift;
  m_Duration += shift;
  return Self();
}

SequencePtr Sequence::AppendCallback(Action callback) {
  m_LastAppended = m_Duration;
  return Add({m_Duration, m_Duration, nullptr, std::move(callback)});
}

SequencePtr Sequence::InsertCallback(float at, Action callback) {
  return Add({NotNegative(at), NotNegative(at), nullptr, std::move(callback)});
}

void Sequence::CheckOpen() const {
  if (m_Begun || m_Nested || m_Dead) throw Error("A sequence that is started, nested or dead cannot be added to.");
}

SequencePtr Sequence::AddTween(double at, const TweenPtr& tween) {
  CheckOpen();
  if (!tween || tween.get() == this || tween->m_Begun || tween->m_Nested || tween->m_Dead || tween->IsEndless()) {
    throw Error("A sequence takes only another tween that is alive, not endless, not started and in no sequence.");
  }
  // A sequence without inner ones has depth 1, and one that holds it has 2. Being nested closes
  // the inner sequence, so its depth is final here.
  if (const auto* inner = dynamic_cast<Sequence*>(tween.get())) {
    if (inner->m_Depth >= kMaxDepth) throw Error("Sequences are nested too deeply.");
    m_Depth = std::max(m_Depth, inner->m_Depth + 1);
  }
  tween->m_Nested = true;
  // Put at 2 with a delay of 0.5 and a total of 3, a tween takes the time from 2.5 to 5.5.
  const double start = at + NotNegative(tween->m_Params.delay);
  return Add({start, start + tween->TotalDuration(), tween});
}

SequencePtr Sequence::Add(Entry entry) {
  CheckOpen();
  m_Duration = std::max(m_Duration, entry.end);
  // Goes behind entries with an equal start, so that those at one time run forward in the order in
  // which they were added.
  const auto place = std::ranges::upper_bound(m_Entries, entry.start, {}, &Entry::start);
  m_Entries.insert(place, std::move(entry));
  return Self();
}

void Sequence::Show(Moment moment, bool withCallbacks) {
  if (!withCallbacks) m_Loop = moment.loop;
  // From loop 0 to loop 200 it jumps to 136 and plays the 64 crossings that are left.
  m_Loop = static_cast<int>(
      std::clamp<int64_t>(m_Loop, int64_t{moment.loop} - kMaxLoopsAtOnce, int64_t{moment.loop} + kMaxLoopsAtOnce));
  while (m_Loop != moment.loop) {
    if (!CrossInto(m_Loop < moment.loop ? m_Loop + 1 : m_Loop - 1, withCallbacks)) return;
  }
  const double share = std::clamp(EasedProgress(moment.progress, Ease::Linear), 0.0, 1.0);
  MoveTo(moment.reached ? share * m_Duration : kBeforeStart, withCallbacks);
}

bool Sequence::CrossInto(int loop, bool withCallbacks) {
  const int earlier = std::min(m_Loop, loop);
  const bool forward = m_Loop < loop;
  // Set before moving, since a callback may seek the sequence, and the loop it chose must then
  // stand.
  m_Loop = loop;
  // Even loops run forward and odd ones back: 0 and 1 meet at the end, 1 and 2 at the start,
  // whichever way they are crossed.
  if (Params().loopType == LoopType::Yoyo) return MoveTo(earlier % 2 == 0 ? m_Duration : 0, withCallbacks);
  // The jump to the other end runs no callbacks. Going forward it lands before the start rather
  // than on 0, so that a callback at 0 runs again in the new loop.
  return MoveTo(forward ? m_Duration : 0, withCallbacks) && MoveTo(forward ? kBeforeStart : m_Duration, false);
}

bool Sequence::MoveTo(double time, bool withCallbacks) {
  const double from = std::exchange(m_Time, time);
  // Compared after each visit: once a callback has interrupted, the entries that remain must not
  // be moved to a time that no longer holds.
  const unsigned interruptions = m_Interruptions;
  // Going back, later tweens are undone first, so that the earliest has the last word on a value that they share.
  for (size_t i = 0; i < m_Entries.size() && from != time; ++i) {
    Visit(m_Entries[time > from ? i : m_Entries.size() - 1 - i], from, time, withCallbacks);
    if (interruptions != m_Interruptions) return false;
  }
  return true;
}

void Sequence::Visit(const Entry& entry, double from, double to, bool withCallbacks) {
  if (entry.tween) {
    // Skips a tween that lies ahead of both times or was over at both.
    if (entry.start > std::max(from, to) || entry.end <= std::min(from, to)) return;
    // For a tween from 1 to 3, a move to 2 seeks 1, a move to 4 seeks its full length, and a move
    // back to 0.5 puts it before its start.
    const double position = to >= entry.end ? entry.tween->TotalDuration() : to - entry.start;
    entry.tween->Seek(to < entry.start ? kBeforeStart : position, withCallbacks);
  } else if (withCallbacks && entry.start != from && entry.start >= std::min(from, to) &&
             entry.start <= std::max(from, to)) {
    // The time that is left does not count, so going from 1 to 2 and on to 3 runs a callback at 2
    // once.
    Guarded(entry.callback);
  }
}

void Sequence::Release() {
  // The tweens belong to the sequence and die with it; emptying a callback lets go of what it
  // captured.
  for (Entry& entry : m_Entries) {
    entry.callback = {};
    if (entry.tween) entry.tween->Die();
  }
}

REFLECT(Sequence, type) {
  type.Method("Append", &Sequence::Append);
  type.Method("Join", &Sequence::Join);
  type.Method("Insert", &Sequence::Insert);
  type.Method("AppendInterval", &Sequence::AppendInterval);
  type.Method("PrependInterval", &Sequence::PrependInterval);
  type.Method("AppendCallback", &Sequence::AppendCallback);
  type.Method("InsertCallback", &Sequence::InsertCallback);
}

}  // namespace Runtime
