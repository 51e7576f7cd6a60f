/*
 * Runs host calls into Lua on a fixed stack layout: the error handler sits at m_Base, the frame's
 * first value at m_Base + 1 and its arguments above that. Opening a Frame counts a visitor;
 * leaving cuts the stack back, and the last visitor calls Close if the environment is no longer
 * open. Invoke, Call and the table helpers end in Protected, which hands a failed lua_pcall to
 * Environment::Fail as a ScriptError.
 */
#include "runtime/lua/frame.h"

#include <lua.hpp>

#include <algorithm>

#include "runtime/core/scoped.h"
#include "runtime/lua/environment.h"

namespace Runtime::Lua {
namespace {

// Lua bounds the native calls of each coroutine, but every visit starts counting anew from the main thread's figure.
constexpr uintptr_t kMostStackBytes = 2 << 20;
thread_local uintptr_t s_OutermostCall = 0;

// Runs where the error was raised, while its callers are still on the stack. Leaves { text, traceback }.
int CaptureError(lua_State* lua) {
  lua_createtable(lua, 2, 0);
  if (lua_isnil(lua, 1)) {
    lua_pushliteral(lua, "Unknown Lua Error");
  } else {
    luaL_tolstring(lua, 1, nullptr);
  }
  lua_rawseti(lua, -2, 1);
  luaL_traceback(lua, lua, nullptr, 1);
  lua_rawseti(lua, -2, 2);
  return 1;
}

// Lua reports a lack of memory, and an error inside CaptureError, as a bare text.
ScriptError TakeError(lua_State* lua) {
  if (!lua_istable(lua, -1)) return {lua_isstring(lua, -1) ? lua_tostring(lua, -1) : "Unknown Lua Error", ""};
  lua_rawgeti(lua, -1, 1);
  lua_rawgeti(lua, -2, 2);
  return {std::string(ReadText(lua, -2)), std::string(ReadText(lua, -1))};
}

}  // namespace

// Once the delegated constructor has returned, the destructor runs even if this body throws, so
// the visit is still taken back.
Frame::Frame(const Reference& reference) : Frame(reference.GetEnvironment()) {
  if (reference.IsNull()) throw Error("A Lua table or function is missing where one is needed.");
  if (m_State) reference.Push(m_State);
}

Frame::Frame(std::shared_ptr<Environment> environment) : m_Environment(std::move(environment)) {
  if (!m_Environment || !m_Environment->IsOpen()) return;
  // Comes before the count goes up, because if this throws no destructor runs to lower it again.
  Reserve(m_Environment->State(), LUA_MINSTACK);
  m_State = m_Environment->State();
  ++m_Environment->m_Visitors;
  lua_pushcfunction(m_State, CaptureError);
  m_Base = lua_gettop(m_State);
}

Frame::~Frame() {
  if (!m_State) return;
  lua_settop(m_State, m_Base - 1);
  if (--m_Environment->m_Visitors == 0 && !m_Environment->IsOpen()) m_Environment->Close();
}

// With the handler at 5, the function at 6 and arguments at 7 and 8, this passes 8 - 5 - 1 = 2.
void Frame::Invoke(int results) const { Protected(lua_gettop(m_State) - m_Base - 1, results); }

void Frame::Rewind(int arguments) const {
  lua_settop(m_State, m_Base + 1);
  Reserve(m_State, arguments + 1);
  lua_pushvalue(m_State, m_Base + 1);
}

int Frame::Call(int arguments) const {
  Protected(arguments, LUA_MULTRET);
  return lua_gettop(m_State) - m_Base - 1;
}

bool Frame::IsOpen() const { return m_Environment && m_Environment->IsOpen(); }

void Frame::Protected(int arguments, int results) const {
  const auto here = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
  // The stack grows downward, so the larger address belongs to the outer call and a nested one
  // measures its distance from there.
  const ScopedValue outermost(s_OutermostCall, std::max(s_OutermostCall, here));
  if (s_OutermostCall - here > kMostStackBytes) throw Error("Calls between Lua and the host are nested too deeply.");

  const int status = lua_pcall(m_State, arguments, results, m_Base);
  // A call for all results can fill the stack, and TakeError and later readers push more.
  Reserve(m_State, 8);
  if (status != LUA_OK) m_Environment->Fail(TakeError(m_State));
}

void Frame::InvokeNative(lua_CFunction function, int results) const {
  lua_pushcfunction(m_State, function);
  // Slides the function beneath the operands, which it then sees from index 1; an error in a
  // metamethod is thus caught as well.
  lua_insert(m_State, m_Base + 1);
  Invoke(results);
}

void Frame::Index() const {
  InvokeNative([](lua_State* lua) { return lua_gettable(lua, 1), 1; }, 1);
}

void Frame::Assign() const {
  InvokeNative([](lua_State* lua) { return lua_settable(lua, 1), 0; }, 0);
}

void Frame::PrepareMethod(std::string_view name) const {
  PushText(m_State, name);
  InvokeNative(
      [](lua_State* lua) {
        lua_pushvalue(lua, 2);
        if (lua_gettable(lua, 1) == LUA_TNIL) {
          lua_pushfstring(lua, "no such function %s", lua_tostring(lua, 2));
          return lua_error(lua);
        }
        lua_pushvalue(lua, 1);
        return 2;
      },
      2);
}

}  // namespace Runtime::Lua
