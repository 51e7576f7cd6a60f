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

// A table seen through a host interface.
template <std::derived_from<Interface> View>
View ViewAs(const Table& table) {
  View view;
  static_cast<Table&>(view) = table;
  return view;
}

}  // namespace Runtime::Lua
