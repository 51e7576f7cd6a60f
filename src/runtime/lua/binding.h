#pragma once

#include "runtime/lua/stack.h"

// Turns descriptors into the tables and metatables of one environment. For this folder's own use.
namespace Runtime::Lua {

struct Overload;

// Sets up the registry and the global `Host`.
void OpenBinding(lua_State* lua);

// `owning` picks the metatable with a finaliser, which only a userdata that shares a record needs.
void PushMetatable(lua_State* lua, const Type& type, bool owning);
int ReleaseInstance(lua_State* lua);

// The weak table from an object's id, or a record's address, to its userdata.
void PushKnownValues(lua_State* lua);

const Type* TypeOfClassTable(lua_State* lua, int index);

// Makes the lists and maps that a Value may hold known as containers.
void DescribeValueContainers();

// The names under which a container keeps what `container[key]` does.
inline constexpr std::string_view kGetItem = "(item)";
inline constexpr std::string_view kSetItem = "(item assignment)";

// A function with one overload and no defaults is its signature's own entry, with the Overload as its first upvalue
// and the Callable as its second. These are that entry's ways out to the full dispatch and to the errors.
const Overload& CalledOverload(lua_State* lua, int& argumentCount);
// For a call that the entry leaves to the full dispatch: one with more arguments than parameters.
int DispatchCall(lua_State* lua);
// From inside the handler of `error`: raises it as a Lua error, as every call from a script does.
[[noreturn, gnu::cold]] void RaiseFailedCall(lua_State* lua, const std::exception& error, int argumentCount);

// Lasts for one call from a script into the host. A userdata that one finaliser has revived may have its own still to
// come, and that must not free a record under the method that is using it: the record stays until the call is over.
class HostCall {
 public:
  HostCall() { ++s_Depth; }
  HostCall(const HostCall&) = delete;
  ~HostCall() {
    if (--s_Depth == 0 && s_Holding) LetGo();
  }

  static void Release(std::shared_ptr<void> record);

 private:
  static void LetGo();

  static inline int s_Depth = 0;
  static inline bool s_Holding = false;
};

}  // namespace Runtime::Lua
