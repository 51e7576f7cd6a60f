/*
 * Runs the movers from two loop hooks over one shared list of handles. OnEnable adds a mover,
 * MoveAll moves the active ones and drops the others, and SettleAll visits those that are left
 * later in the frame.
 */
#include "runtime/motion/mover.h"

#include "runtime/core/console.h"
#include "runtime/core/scoped.h"
#include "runtime/scene/loop_hook.h"
#include "runtime/scene/time.h"

namespace Runtime {
namespace {

std::vector<Handle<Mover>>& Movers() { return Immortal<std::vector<Handle<Mover>>, Mover>(); }

const LoopHook kMovers(Phase::Motion, &Mover::MoveAll, 1);
const LoopHook kLateMovers(Phase::LateMotion, &Mover::SettleAll, 1);

}  // namespace

void Mover::OnEnable() {
  // The flag outlasts a disabling until MoveAll sees it, so a mover switched off and on in between
  // is not listed twice.
  if (!std::exchange(m_Moving, true)) Movers().emplace_back(this);
}

void Mover::MoveAll() {
  // By index: a move may enable further movers, which wait for the next frame.
  for (size_t i = 0, count = Movers().size(); i < count; ++i) {
    Mover* mover = Movers()[i].Get();
    if (!mover) continue;
    if (mover->IsActiveAndEnabled()) {
      Guarded([&] { mover->Move(Time::Delta()); });
    } else {
      mover->m_Moving = false;
      // Emptied, not erased, so that the indices hold until the loop is over. The flag is cleared
      // before Rest, so a mover enabled again there gets a new entry.
      Movers()[i] = nullptr;
      mover->Rest();
    }
  }
  std::erase_if(Movers(), [](const Handle<Mover>& mover) { return !mover; });
}

void Mover::SettleAll() {
  for (size_t i = 0; i < Movers().size(); ++i) {
    Mover* mover = Movers()[i].Get();
    if (mover && mover->IsActiveAndEnabled()) Guarded([&] { mover->Settle(); });
  }
}

}  // namespace Runtime
