/*
 * Moves one value of up to four channels through a getter and a setter. Begin reads the start once
 * and settles the end, and Show writes the blend of the two for each moment. From calls Begin
 * early, so that both ends are known when it swaps them.
 */
#include "runtime/motion/tweener.h"

#include "runtime/reflect/reflect.h"

namespace Runtime {

Tweener::Tweener(Access access, Channels end, float duration)
    : Tween(duration), m_Access(std::move(access)), m_End(end) {}

TweenerPtr Tweener::From() {
  const TweenerPtr self = Self();
  if (IsActive()) {
    Begin();
    std::swap(*m_Start, m_End);
    m_Access.set(*m_Start);
  }
  return self;
}

TweenerPtr Tweener::SetRelative(bool relative) {
  m_Relative = relative;
  return Self();
}

TweenerPtr Tweener::SetSnapping(bool snapping) {
  m_Snapping = snapping;
  return Self();
}

TweenerPtr Tweener::SetShortestTurn(bool shortest) {
  m_ShortestTurn = shortest;
  return Self();
}

void Tweener::Begin() {
  // The end is settled only once, so changing the relative or shortest-turn flag after this has no
  // effect.
  if (m_Start) return;
  m_Start = m_Access.get();
  for (size_t i = 0; i < m_End.values.size(); ++i) {
    const double start = m_Start->values[i];
    double& end = m_End.values[i];
    if (m_Relative) {
      end += start;
    } else if (m_ShortestTurn) {
      // From 350 to 10 the remainder of -340 is 20, so the end becomes 370 and the turn goes
      // forward by 20 degrees.
      end = start + std::remainder(end - start, 360);
    }
  }
}

void Tweener::Show(Moment moment, bool) {
  if (!m_Start) return;  // its own getter has sent it here
  const int earlierLoops = Params().loopType == LoopType::Incremental ? moment.loop : 0;
  // Each earlier incremental loop adds a whole share: from 0 to 10, two loops done and half of the
  // third give 2.5, which shows 25.
  const double share = earlierLoops + EasedProgress(moment.progress, Ease::OutQuad);
  Channels now;
  for (size_t i = 0; i < now.values.size(); ++i) {
    const double value = std::lerp(m_Start->values[i], m_End.values[i], share);
    now.values[i] = m_Snapping ? RoundHalfEven(value) : value;
  }
  m_Access.set(now);
}

REFLECT(Tweener, type) {
  type.Method("From", &Tweener::From);
  type.Method("SetRelative", &Tweener::SetRelative, Defaults(true));
  type.Method("SetSnapping", &Tweener::SetSnapping, Defaults(true));
  type.Method("SetShortestTurn", &Tweener::SetShortestTurn, Defaults(true));
}

}  // namespace Runtime
