#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "runtime/lua/stack.h"

namespace Runtime::Lua {

// An error that a script raised.
class ScriptError : public Error {
 public:
  ScriptError(const std::string& message, std::string traceback) : Error(message), m_Traceback(std::move(traceback)) {}

  std::string StackTrace() const override { return m_Traceback; }

 private:
  std::string m_Traceback;
};

// One visit of the host to Lua, and the only way in: it keeps the environment from closing under the visitor, and
// leaves the stack as it found it.
class Frame {
 public:
  static constexpr int kAllResults = -1;

  // Starts with the value on the stack. False when its environment has closed; throws for a null reference.
  explicit Frame(const Reference& reference);
  // Starts empty.
  explicit Frame(std::shared_ptr<Environment> environment);
  Frame(const Frame&) = delete;
  ~Frame();

  explicit operator bool() const { return m_State != nullptr; }
  lua_State* State() const { return m_State; }

  // Calls the frame's first value with the others, under protection. The results take their place.
  void Invoke(int results) const;
  // table, key -> table[key]
  void Index() const;
  // table, key, value -> nothing
  void Assign() const;
  // table -> table[name], table
  void PrepareMethod(std::string_view name) const;

  // Reads from the frame's first value on.
  template <class Reader>
  auto Take(Reader read) const {
    try {
      return read(m_State, m_Base + 1);
    } catch (const Mismatch& mismatch) {
      throw Error("A value from Lua is of the wrong kind: {}.", mismatch.what());
    }
  }

 private:
  void InvokeNative(int (*function)(lua_State*), int results) const;

  std::shared_ptr<Environment> m_Environment;
  lua_State* m_State = nullptr;
  int m_Base = 0;
};

}  // namespace Runtime::Lua
