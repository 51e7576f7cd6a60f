#pragma once

#include <optional>
#include <utility>
#include <variant>
#include <vector>

#include "runtime/scene/routine.h"

namespace Runtime {

// What a task and its waiters share, apart from the result. An error that nobody asked for goes to the console.
class TaskState {
 public:
  ~TaskState();

  bool IsDone() const { return m_Done; }
  void Finish(std::exception_ptr error);
  void Then(Action continuation);
  void ThrowIfFailed();
  void KeepQuiet() { m_ErrorSeen = true; }

  // The coroutines that have not finished, which shutdown destroys.
  static void Remember(std::coroutine_handle<> coroutine);
  static void Forget(std::coroutine_handle<> coroutine);
  static void DestroyUnfinished();

 private:
  bool m_Done = false;
  bool m_ErrorSeen = false;
  std::exception_ptr m_Error;
  std::vector<std::pair<Action, uint64_t>> m_Continuations;  // with the life they were added in
};

// Work without an owner that ends in a result or an error, or never. As the result type of a coroutine it starts at
// once; it goes on whether or not anyone keeps it. Copies share the outcome, and any number may await it: a task is
// resumed on completion, a routine in the next routine phase. After each wait, check the handles that you hold.
template <class T = void>
class Task {
  using Stored = std::conditional_t<std::is_void_v<T>, std::monostate, T>;
  struct State : TaskState {
    std::optional<Stored> result;
  };

 public:
  // Completes a task from outside a coroutine. Only the first completion counts.
  class Source {
   public:
    Task GetTask() const { return Task(m_State); }
    void Complete(Stored result = {}) const {
      if (m_State->IsDone()) return;
      m_State->result = std::move(result);
      std::shared_ptr(m_State)->Finish(nullptr);
    }
    void Fail(std::exception_ptr error) const {
      if (!m_State->IsDone()) std::shared_ptr(m_State)->Finish(std::move(error));
    }

   private:
    std::shared_ptr<State> m_State = std::make_shared<State>();
  };

  struct ReturnsValue : Source {
    void return_value(Stored result) const { this->Complete(std::move(result)); }
  };
  struct ReturnsNothing : Source {
    void return_void() const { this->Complete(); }
  };
  struct promise_type : std::conditional_t<std::is_void_v<T>, ReturnsNothing, ReturnsValue> {
    promise_type() { TaskState::Remember(std::coroutine_handle<promise_type>::from_promise(*this)); }
    ~promise_type() { TaskState::Forget(std::coroutine_handle<promise_type>::from_promise(*this)); }

    Task get_return_object() const { return this->GetTask(); }
    std::suspend_never initial_suspend() const { return {}; }
    std::suspend_never final_suspend() const noexcept { return {}; }
    void unhandled_exception() const { this->Fail(std::current_exception()); }
    Strand& StrandToWaitOn() const { return Routines::Borrow(); }
  };

  static Task Completed(Stored result = {}) {
    const Source source;
    source.Complete(std::move(result));
    return source.GetTask();
  }

  bool IsDone() const { return m_State->IsDone(); }
  // Of a task that is done. Throws its error.
  T Result() const {
    m_State->ThrowIfFailed();
    return static_cast<T>(m_State->result.value());
  }
  // Its error will not go to the console, even if nobody asks for it.
  void KeepQuiet() const { m_State->KeepQuiet(); }
  // At once, if it is done.
  void Then(Action continuation) const { m_State->Then(std::move(continuation)); }

  bool await_ready() const { return IsDone(); }
  void await_suspend(Routine::Coroutine routine) const {
    Wait::Until([task = *this] { return task.IsDone(); }).await_suspend(routine);
  }
  void await_suspend(std::coroutine_handle<> task) const {
    Then([task] { task.resume(); });
  }
  T await_resume() const { return Result(); }

 private:
  explicit Task(std::shared_ptr<State> state) : m_State(std::move(state)) {}

  std::shared_ptr<State> m_State;
};

}  // namespace Runtime
