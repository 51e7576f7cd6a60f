#pragma once

#include <memory>
#include <vector>

#include "runtime/reflect/value.h"
#include "runtime/scene/routine.h"

namespace Engine {

// The result of an operation that a callback completes. Copies share it. A Task that awaits it resumes inside
// Completed, a Routine in the next routine phase.
template <class T = Runtime::Value>
class Awaiter {
 public:
  Awaiter GetAwaiter() const { return *this; }
  bool IsCompleted() const { return m_State->completed; }
  void SetIsCompleted(bool completed) const { m_State->completed = completed; }
  // The default until it completes.
  T GetResult() const { return m_State->result; }

  // Runs at each later call of Completed, and never at once.
  void OnCompleted(Runtime::Action continuation) const { m_State->continuations.push_back(std::move(continuation)); }

  void Completed(T result = {}) const {
    m_State->result = std::move(result);
    m_State->completed = true;
    for (const Runtime::Action& continuation : std::vector(m_State->continuations)) continuation();
  }

  auto operator co_await() const { return Waiting{*this}; }

 private:
  struct State {
    T result{};
    bool completed = false;
    std::vector<Runtime::Action> continuations;
  };

  struct Waiting {
    bool await_ready() const { return awaiter.IsCompleted(); }
    void await_suspend(Runtime::Routine::Coroutine routine) const {
      Runtime::Wait::Until([awaiter = awaiter] { return awaiter.IsCompleted(); }).await_suspend(routine);
    }
    void await_suspend(std::coroutine_handle<> task) {
      suspended = std::make_shared<bool>();
      awaiter.OnCompleted({suspended, [task] { task.resume(); }});
    }
    T await_resume() {
      suspended.reset();
      return awaiter.GetResult();
    }

    Awaiter awaiter;
    std::shared_ptr<bool> suspended;  // owns the continuation, which a second completion must not run again
  };

  std::shared_ptr<State> m_State = std::make_shared<State>();
};

}  // namespace Engine
