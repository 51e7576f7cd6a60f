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
  // For calling the frame's first value again and again: drops what lies above it and pushes a copy of it, with room
  // for `arguments`.
  void Rewind(int arguments) const;
  // Calls the value below the top `arguments` under protection, for all its results; answers how many.
  int Call(int arguments) const;
  // A script may close the environment while the frame is open.
  bool IsOpen() const;
  // table, key -> table[key]
  void Index() const;
  // table, key, value -> nothing
  void Assign() const;
  // table -> table[name], table
  void PrepareMethod(std::string_view name) const;

  // Reads from the frame's first value on, or from the result of Call that `result` counts from 1.
  template <class Reader>
  auto Take(Reader read, int result = 0) const {
    try {
      return read(m_State, m_Base + 1 + result);
    } catch (const Mismatch& mismatch) {
      throw Error("A value from Lua is of the wrong kind: {}.", mismatch.what());
    }
  }

 private:
  void InvokeNative(int (*function)(lua_State*), int results) const;
  void Protected(int arguments, int results) const;

  std::shared_ptr<Environment> m_Environment;
  lua_State* m_State = nullptr;
  int m_Base = 0;
};

}  // namespace Runtime::Lua
