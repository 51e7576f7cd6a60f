#pragma once

#include "runtime/reflect/reflect.h"
#include "runtime/scene/routine.h"

// Include this where an exported function takes a Routine: a script then passes a function for it.
namespace Runtime {

// Runs `body` as a coroutine. It waits with coroutine.yield(x), for a Wait, a routine's handle, or else one frame.
Routine RunScript(Lua::Function body);

template <>
struct Lua::Marshal<Routine> {
  static constexpr auto Match = Marshal<Function>::Match;
  static Routine Read(lua_State* lua, int index) {
    return IsNil(lua, index) ? Routine() : RunScript(Marshal<Function>::Read(lua, index));
  }
};

}  // namespace Runtime
