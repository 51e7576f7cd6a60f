#pragma once

#include <utility>

// Small helpers that tie something to a scope, or to the process.
namespace Runtime {

// Runs an action when the scope is left, however that happens.
template <class Action>
class [[nodiscard]] ScopeExit {
 public:
  explicit ScopeExit(Action action) : m_Action(std::move(action)) {}
  ScopeExit(const ScopeExit&) = delete;
  ~ScopeExit() { m_Action(); }

 private:
  Action m_Action;
};

// Gives a variable another value until the scope is left.
template <class T>
class [[nodiscard]] ScopedValue {
 public:
  ScopedValue(T& variable, T value) : m_Variable(variable), m_Previous(std::exchange(variable, std::move(value))) {}
  ScopedValue(const ScopedValue&) = delete;
  ~ScopedValue() { m_Variable = std::move(m_Previous); }

 private:
  T& m_Variable;
  T m_Previous;
};

// The process's one T (or one per tag), made on first use and never destroyed: it is safe to reach from static
// initialisers, from static destructors and from threads that outlive main.
template <class T, class Tag = T>
T& Immortal() {
  static T* const s_Instance = new T();
  return *s_Instance;
}

}  // namespace Runtime
