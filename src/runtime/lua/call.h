#pragma once

#include "runtime/lua/marshal.h"
#include "runtime/lua/reference.h"

// The member templates of reference.h.
namespace Runtime::Lua {

template <class Result, class... Arguments>
Result Function::Call(const Arguments&... arguments) const {
  const Frame frame(*this);
  if (!frame) return Result();
  return FinishCall<Result>(frame, arguments...);
}

template <class T, class Key>
T Table::Get(const Key& key) const {
  const Frame frame(*this);
  if (!frame) return T();
  Lua::Push(frame.State(), key);
  frame.Index();
  return frame.Take(Marshal<T>::Read);
}

template <class Key, class T>
void Table::Set(const Key& key, const T& value) const {
  const Frame frame(*this);
  if (!frame) return;
  Lua::Push(frame.State(), key);
  Lua::Push(frame.State(), value);
  frame.Assign();
}

template <class Result, class... Arguments>
Result Table::CallMethod(std::string_view name, const Arguments&... arguments) const {
  const Frame frame(*this);
  if (!frame) return Result();
  frame.PrepareMethod(name);
  return FinishCall<Result>(frame, arguments...);
}

// One Lua function called again and again inside one visit, as for a batch of messages: it is pushed once, each call
// pushes its arguments straight onto the stack and builds nothing, and the results stay there until the next call.
// An error takes the one protected path, and the next call starts afresh.
template <class... Arguments>
class RepeatedCall {
 public:
  explicit RepeatedCall(const Function& function) : m_Frame(function) {}

  // False once the environment has closed; a call then does nothing.
  explicit operator bool() const { return m_Frame.IsOpen(); }

  // Answers how many results it returned.
  int operator()(const Arguments&... arguments) const {
    if (!*this) return 0;
    m_Frame.Rewind(sizeof...(Arguments));
    (Lua::Push(m_Frame.State(), arguments), ...);
    return m_Frame.Call(sizeof...(Arguments));
  }

  // Of the last call, counted from 1.
  template <class T>
  T Result(int result) const {
    return m_Frame.Take(Marshal<T>::Read, result);
  }

 private:
  Frame m_Frame;
};

// A table seen through a host interface.
template <std::derived_from<Interface> View>
View ViewAs(const Table& table) {
  View view;
  static_cast<Table&>(view) = table;
  return view;
}

}  // namespace Runtime::Lua
