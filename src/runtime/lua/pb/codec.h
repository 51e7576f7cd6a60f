#pragma once

#include <string_view>

#include "runtime/core/text.h"
#include "runtime/lua/pb/schema.h"

struct lua_State;

// Between the wire format and Lua tables, with nothing in between. `keys` is the stack index of a Lua list that holds
// Schema::Keys, which spares interning a field's name for every row.
namespace Runtime::Lua::Pb {

// Pushes the table.
void Decode(lua_State* lua, int keys, const Message& message, std::string_view bytes);

// Of the table on top of the stack.
Bytes Encode(lua_State* lua, int keys, const Schema& schema, const Message& message);

}  // namespace Runtime::Lua::Pb
