#pragma once

#include <memory>

#include "runtime/core/error.h"

namespace Fablet {

// Raised by an awaited step whose work was stopped.
class OperationCanceled final : public Runtime::Error {
 public:
  OperationCanceled() : Runtime::Error("The operation was canceled.") {}
};

// What the player tells a command it runs: stop at once (the script is stopped or rolled back), or finish at once
// (the reader skips). A default token asks for neither. Copies share the requests of their source.
class AsyncToken {
 public:
  AsyncToken() = default;

  bool IsCancellationRequested() const { return m_State && m_State->canceled; }
  bool IsCompletionRequested() const { return m_State && (m_State->completed || m_State->canceled); }
  void ThrowIfCanceled() const {
    if (IsCancellationRequested()) throw OperationCanceled();
  }

 private:
  friend class AsyncTokenSource;
  struct State {
    bool canceled = false;
    bool completed = false;
  };
  explicit AsyncToken(std::shared_ptr<const State> state) : m_State(std::move(state)) {}

  std::shared_ptr<const State> m_State;
};

class AsyncTokenSource {
 public:
  AsyncToken Token() const { return AsyncToken(m_State); }
  void Cancel() const { m_State->canceled = true; }
  void Complete() const { m_State->completed = true; }

 private:
  std::shared_ptr<AsyncToken::State> m_State = std::make_shared<AsyncToken::State>();
};

}  // namespace Fablet
