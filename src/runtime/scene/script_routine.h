#pragma once

#include "runtime/reflect/reflect.h"
#include "runtime/scene/routine.h"

// Include this where an exported function takes a Routine. A script passes a function for it, or a routine that
// the host has handed it in a shared_ptr.
namespace Runtime {

// Runs `body` as a coroutine. It waits with coroutine.yield(x), for a Wait, a routine's handle, or else one frame.
Routine RunScript(Lua::Function body);

template <>
struct Lua::Marshal<Routine> {
  static Fit Match(lua_State* lua, int index) {
    return std::max(Marshal<Function>::Match(lua, index), FitInstance(lua, index, TypeOf<Routine>(), false));
  }
  // One of the host's can be started once.
  static Routine Read(lua_State* lua, int index) {
    if (InstanceAt(lua, index)) return std::move(*static_cast<Routine*>(ReadInstance(lua, index, TypeOf<Routine>())));
    return IsNil(lua, index) ? Routine() : RunScript(Marshal<Function>::Read(lua, index));
  }
};

}  // namespace Runtime
