#pragma once

#include <vector>

#include "runtime/motion/tween.h"

namespace Runtime {

class Sequence;
using SequencePtr = std::shared_ptr<Sequence>;

// Tweens and callbacks on one line of time, which is built before it starts. It takes over the tweens put into it, with
// the delay and loops that they have then: they must be alive, not endless, not started and in no other sequence.
class Sequence final : public Tween {
 public:
  // Use Tweens::NewSequence, which also starts it.
  Sequence() : Tween(0) {}

  SequencePtr Append(const TweenPtr& tween);
  // Starts together with what was last appended.
  SequencePtr Join(const TweenPtr& tween);
  SequencePtr Insert(float at, const TweenPtr& tween);
  SequencePtr AppendInterval(float seconds);
  SequencePtr PrependInterval(float seconds);
  SequencePtr AppendCallback(Action callback);
  SequencePtr InsertCallback(float at, Action callback);

 private:
  struct Entry {
    double start = 0;
    double end = 0;
    TweenPtr tween;
    Action callback;
  };

  void Show(Moment moment, bool withCallbacks) override;
  void Release() override;

  void CheckOpen() const;
  SequencePtr AddTween(double at, const TweenPtr& tween);
  SequencePtr Add(Entry entry);
  SequencePtr Self() { return std::static_pointer_cast<Sequence>(shared_from_this()); }

  // Each answers false when a callback has killed the sequence or sent it elsewhere.
  bool CrossInto(int loop, bool withCallbacks);
  bool MoveTo(double time, bool withCallbacks);
  static void Visit(const Entry& entry, double from, double to, bool withCallbacks);

  std::vector<Entry> m_Entries;  // by start
  double m_LastAppended = 0;
  double m_Time = kBeforeStart;  // within the loop
  int m_Loop = 0;
  int m_Depth = 1;
};

}  // namespace Runtime
