#pragma once

#include <coroutine>
#include <exception>
#include <memory>
#include <utility>

#include "runtime/core/callback.h"
#include "runtime/core/object.h"

namespace Runtime {

class RoutineHandle;
// One chain of suspended coroutines and what it is waiting for.
struct Strand;

// Something to `co_await` in a Routine or a Task. It is only a description, so one value serves any number of waits.
// No wait ends inside the frame's phase in which it began, except a condition that already holds.
class Wait {
 public:
  enum class Kind { NextFrame, EndOfFrame, FixedStep, Seconds, RealSeconds, Condition };

  Wait() = default;
  static Wait NextFrame() { return {}; }
  static Wait EndOfFrame() { return Wait(Kind::EndOfFrame); }
  static Wait FixedStep() { return Wait(Kind::FixedStep); }
  static Wait Seconds(float seconds) { return Wait(Kind::Seconds, seconds); }
  static Wait RealSeconds(float seconds) { return Wait(Kind::RealSeconds, seconds); }
  // Asked once a frame. A condition that is empty, or whose owner is gone, ends the wait.
  static Wait Until(Callback<bool()> condition) { return Wait(std::move(condition), true); }
  static Wait While(Callback<bool()> condition) { return Wait(std::move(condition), false); }

  bool await_ready() const { return m_Kind == Kind::Condition && ConditionIsMet(); }
  template <class Promise>
  void await_suspend(std::coroutine_handle<Promise> coroutine) const {
    Begin(coroutine.promise().StrandToWaitOn(), coroutine);
  }
  void await_resume() const {}

 private:
  friend Strand;

  explicit Wait(Kind kind, float seconds = 0) : m_Kind(kind), m_Seconds(seconds) {}
  Wait(Callback<bool()> condition, bool awaited)
      : m_Kind(Kind::Condition), m_Condition(std::move(condition)), m_Awaited(awaited) {}

  bool ConditionIsMet() const { return !m_Condition || m_Condition() == m_Awaited; }
  void Begin(Strand& strand, std::coroutine_handle<> coroutine) const;

  Kind m_Kind = Kind::NextFrame;
  float m_Seconds = 0;
  Callback<bool()> m_Condition;
  bool m_Awaited = true;
};

// The result of a coroutine that belongs to a behaviour. Nothing runs until it is given to Behaviour::StartRoutine, or
// awaited by another routine, which then runs it in place and receives its error.
class [[nodiscard]] Routine {
 public:
  struct promise_type;
  using Coroutine = std::coroutine_handle<promise_type>;

  struct promise_type {
    struct Return : std::suspend_always {
      std::coroutine_handle<> await_suspend(Coroutine finished) const noexcept;
    };

    Routine get_return_object() { return Routine(Coroutine::from_promise(*this)); }
    std::suspend_always initial_suspend() const { return {}; }
    Return final_suspend() const noexcept { return {}; }
    void return_void() const {}
    void unhandled_exception() { error = std::current_exception(); }
    Strand& StrandToWaitOn() const { return *strand; }

    Strand* strand = nullptr;  // which owns this coroutine
    std::coroutine_handle<> caller;
    std::exception_ptr error;
  };

  Routine() = default;
  Routine(Routine&& other) noexcept : m_Coroutine(std::exchange(other.m_Coroutine, nullptr)) {}
  Routine& operator=(Routine other) noexcept {
    std::swap(m_Coroutine, other.m_Coroutine);
    return *this;
  }
  ~Routine() {
    if (m_Coroutine) m_Coroutine.destroy();
  }

  bool await_ready() const { return !m_Coroutine; }
  std::coroutine_handle<> await_suspend(Coroutine caller) const;
  void await_resume() const;

 private:
  friend Strand;

  explicit Routine(Coroutine coroutine) : m_Coroutine(coroutine) {}

  Coroutine m_Coroutine;
};

// Names a routine that has been started. Awaiting it waits until that has ended or been stopped.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  RoutineHandle(std::nullptr_t) {}
  explicit RoutineHandle(std::weak_ptr<Strand> strand) : m_Strand(std::move(strand)) {}

  // Whether it is still running.
  explicit operator bool() const;
  // Runs its destructors and nothing else. A routine that stops itself goes on to its next wait.
  void Stop() const;

  Wait operator co_await() const;

 private:
  std::weak_ptr<Strand> m_Strand;
};

// For Behaviour, Task and the frame loop.
namespace Routines {

// `started` is set before the routine's first step.
void Start(Routine routine, const Callback<void(RoutineHandle)>& started);
// A strand for one wait of a task, which owns itself.
Strand& Borrow();

enum class Turn { FixedStep, Frame, EndOfFrame };
void Resume(Turn turn);
void StopAll();

}  // namespace Routines

}  // namespace Runtime
