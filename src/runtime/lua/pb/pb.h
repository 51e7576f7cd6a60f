#pragma once

struct lua_State;

namespace Runtime::Lua {

// Opens the "pb" module, which reads and writes proto3 messages (docs/formats/pb.md). Each opening has its own types.
int OpenPb(lua_State* lua);

}  // namespace Runtime::Lua
