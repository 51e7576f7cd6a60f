/*
 * Notes the stack height when a helper's scope opens, checks the kinds of the topmost values
 * there, and compares the height again when the scope closes. A breach prints one line to stderr
 * and aborts. With NDEBUG defined, nothing below is compiled.
 */
#include "runtime/lua/stack_contract.h"

#ifndef NDEBUG

#include <fmt/format.h>
#include <lua.hpp>

#include <cstdio>
#include <cstdlib>
#include <exception>

namespace Runtime::Lua {
namespace {

bool Holds(lua_State* lua, int index, Expect expected) {
  switch (expected) {
    case Expect::Value:
      return !lua_isnone(lua, index);
    case Expect::Table:
      return lua_istable(lua, index);
    case Expect::Address:
      return lua_islightuserdata(lua, index);
  }
  return false;
}

[[noreturn]] void Breach(std::string_view helper, std::string_view what) {
  fmt::print(stderr, "Lua stack contract broken: {} {}\n", helper, what);
  std::fflush(stderr);
  std::abort();
}

}  // namespace

StackContract::StackContract(lua_State* lua, const Terms& terms)
    : m_Lua(lua),
      m_Helper(terms.helper),
      m_Change(terms.change),
      m_Top(lua_gettop(lua)),
      m_Unwinding(std::uncaught_exceptions()) {
  const int needed = static_cast<int>(terms.finds.size());
  if (m_Top < needed) Breach(m_Helper, fmt::format("needs {} values, and finds a stack of {}", needed, m_Top));
  // On a stack of 5 with two finds, index starts at 3 and the loop checks 4, then 5.
  int index = m_Top - needed;
  for (const Expect expected : terms.finds) {
    if (!Holds(lua, ++index, expected)) {
      Breach(m_Helper, fmt::format("finds {} at {} of {}", luaL_typename(lua, index), index, m_Top));
    }
  }
}

StackContract::~StackContract() {
  // Compared with the count at construction, not with zero, so a scope opened during an unwinding
  // is still checked.
  if (!m_Change || std::uncaught_exceptions() > m_Unwinding) return;
  const int change = lua_gettop(m_Lua) - m_Top;
  if (change != *m_Change) Breach(m_Helper, fmt::format("leaves the stack {:+} high, not {:+}", change, *m_Change));
}

}  // namespace Runtime::Lua

#endif
