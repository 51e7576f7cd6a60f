/*
 * Runs coroutines as strands, each holding its innermost suspended coroutine and the wait that
 * must end before it goes on. Start steps a new strand to its first wait; Resume then steps those
 * that are due in each turn and drops the ended ones. A task has no root here and borrows a strand
 * for a single wait, after which the strand ends because nothing has set `next` again.
 */
#include "runtime/scene/routine.h"

#include <vector>

#include "runtime/core/console.h"
#include "runtime/core/scoped.h"
#include "runtime/scene/script_routine.h"
#include "runtime/scene/time.h"

namespace Runtime {

struct Strand {
  // A deadline is a sum of floats, and must not slip a frame for their rounding.
  static constexpr double kTolerance = 1e-6;

  void Adopt(Routine routine) {
    root = std::move(routine);
    root.m_Coroutine.promise().strand = this;
    next = root.m_Coroutine;
  }

  static bool IsEmpty(const Routine& routine) { return !routine.m_Coroutine; }

  void WaitFor(const Wait& what, std::coroutine_handle<> coroutine) {
    wait = what;
    next = coroutine;
    frame = Time::FrameCount();
    deadline = (wait.m_Kind == Wait::Kind::Seconds ? Time::Now() : Time::Real()) + wait.m_Seconds - kTolerance;
  }

  bool IsDue(Routines::Turn turn) const {
    using enum Wait::Kind;
    if (wait.m_Kind == FixedStep) return turn == Routines::Turn::FixedStep;
    if (wait.m_Kind == EndOfFrame) return turn == Routines::Turn::EndOfFrame;
    // A wait of 0 seconds begun in this frame thus lasts until the next one.
    if (turn != Routines::Turn::Frame || frame == Time::FrameCount()) return false;
    // Negated so that a NaN deadline counts as reached and cannot hold the routine for ever.
    if (wait.m_Kind == Seconds) return !(Time::Now() < deadline);
    if (wait.m_Kind == RealSeconds) return !(Time::Real() < deadline);
    return wait.m_Kind == NextFrame || wait.ConditionIsMet();
  }

  // A condition runs as part of the routine: it may fail, and it may stop it.
  void Step(std::optional<Routines::Turn> turn) {
    running = true;
    const bool sound = Guarded([&] {
      // The condition asked in IsDue may stop this strand, so `ended` is tested after it.
      if ((turn && !IsDue(*turn)) || ended) return;
      // Cleared before resuming, because the coroutine may set both `wait` and `next` again
      // through WaitFor. A `next` still empty afterwards means that the strand has finished.
      wait = {};
      std::exchange(next, nullptr).resume();
      // An error that reached the root waits in its promise; this rethrows it inside Guarded.
      if (root.m_Coroutine && root.m_Coroutine.done()) root.await_resume();
    });
    running = false;
    if (!sound || ended || !next) Stop();
  }

  void Stop() {
    ended = true;
    // The coroutine cannot be destroyed while it is executing. Step calls Stop again once
    // `running` is false.
    if (running) return;
    wait = {};
    root = {};
  }

  Routine root;           // empty for a task
  bool borrowed = false;  // by a task, for one wait: no handle names it
  std::coroutine_handle<> next;
  Wait wait;
  double deadline = 0;
  int64_t frame = 0;
  bool running = false;
  bool ended = false;
};

namespace {

// A few more than tasks usually wait at once.
constexpr size_t kMostSpareStrands = 64;

std::vector<std::shared_ptr<Strand>>& Strands() { return Immortal<std::vector<std::shared_ptr<Strand>>>(); }

// Ended strands of tasks, kept for their next waits: a task that waits in every frame then costs no allocation.
std::vector<std::shared_ptr<Strand>>& SpareStrands() {
  // The second type argument gives a list of its own, apart from the one in Strands.
  return Immortal<std::vector<std::shared_ptr<Strand>>, Strand>();
}

}  // namespace

void Wait::Begin(Strand& strand, std::coroutine_handle<> coroutine) const { strand.WaitFor(*this, coroutine); }

std::coroutine_handle<> Routine::promise_type::Return::await_suspend(Coroutine finished) const noexcept {
  const promise_type& promise = finished.promise();
  // Hands control straight back to the awaiting routine. In a stopped strand nothing is resumed,
  // so control returns to Step, which destroys the chain.
  return promise.caller && !promise.strand->ended ? promise.caller : std::noop_coroutine();
}

std::coroutine_handle<> Routine::await_suspend(Coroutine caller) const {
  Strand* strand = caller.promise().strand;
  // The awaited routine joins the caller's strand, so a wait inside it suspends the whole chain.
  m_Coroutine.promise().strand = strand;
  m_Coroutine.promise().caller = caller;
  if (strand->ended) return std::noop_coroutine();
  return m_Coroutine;
}

void Routine::await_resume() const {
  if (m_Coroutine && m_Coroutine.promise().error) std::rethrow_exception(m_Coroutine.promise().error);
}

RoutineHandle::operator bool() const {
  const auto strand = m_Strand.lock();
  return strand && !strand->ended;
}

void RoutineHandle::Stop() const {
  if (const auto strand = m_Strand.lock()) strand->Stop();
}

Wait RoutineHandle::operator co_await() const {
  return Wait::While([routine = *this] { return bool(routine); });
}

void Routines::Start(Routine routine, const Callback<void(RoutineHandle)>& started) {
  if (Strand::IsEmpty(routine)) return;
  // A copy of the pointer, since the first step may start other routines and make the list
  // reallocate.
  const auto strand = Strands().emplace_back(std::make_shared<Strand>());
  strand->Adopt(std::move(routine));
  started(RoutineHandle(strand));
  strand->Step(std::nullopt);
}

Strand& Routines::Borrow() {
  auto& spares = SpareStrands();
  std::shared_ptr<Strand> strand = spares.empty() ? std::make_shared<Strand>() : std::move(spares.back());
  if (!spares.empty()) spares.pop_back();
  strand->borrowed = true;
  return *Strands().emplace_back(std::move(strand));
}

void Routines::Resume(Turn turn) {
  // By index, and only as far as the list reaches now: routines start routines.
  for (size_t i = 0, count = Strands().size(); i < count; ++i) {
    if (Strand& strand = *Strands()[i]; !strand.ended) strand.Step(turn);
  }
  std::erase_if(Strands(), [](const std::shared_ptr<Strand>& strand) {
    if (!strand->ended) return false;
    // A count of 1 means that only the list still holds it.
    if (strand->borrowed && strand.use_count() == 1 && SpareStrands().size() < kMostSpareStrands) {
      *strand = Strand();
      SpareStrands().push_back(strand);
    }
    return true;
  });
}

void Routines::StopAll() {
  // Emptied first, so that destructors which start routines do not add to the list being walked.
  for (const auto& strand : std::exchange(Strands(), {})) strand->Stop();
}

Routine RunScript(Lua::Function body) {
  const Lua::Coroutine coroutine(body);
  for (Value yielded; coroutine.Resume(yielded);) {
    if (const auto wait = yielded.AsShared<Wait>()) {
      co_await *wait;
    } else if (const auto other = yielded.AsShared<RoutineHandle>()) {
      co_await *other;
    } else {
      co_await Wait::NextFrame();
    }
  }
}

REFLECT(Wait, type) {
  type.Static("NextFrame", &Wait::NextFrame);
  type.Static("EndOfFrame", &Wait::EndOfFrame);
  type.Static("FixedStep", &Wait::FixedStep);
  type.Static("Seconds", &Wait::Seconds);
  type.Static("RealSeconds", &Wait::RealSeconds);
  type.Static("Until", &Wait::Until);
  type.Static("While", &Wait::While);
}

REFLECT(RoutineHandle, type) {
  type.Property("IsRunning", [](const RoutineHandle& routine) { return bool(routine); });
  type.Method("Stop", &RoutineHandle::Stop);
}

}  // namespace Runtime
