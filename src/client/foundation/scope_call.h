#pragma once

#include "runtime/core/callback.h"

namespace Engine {

// Runs an action each time it is disposed of.
class ScopeCall {
 public:
  explicit ScopeCall(Runtime::Action action) : m_DisposeAction(std::move(action)) {}

  void Dispose() const { m_DisposeAction(); }

 private:
  Runtime::Action m_DisposeAction;
};

}  // namespace Engine
