/*
 * Makes the Lua module whose functions load schemas, encode, decode and look up enumerations.
 * OpenPb gives its functions the same three kinds of upvalue: the schema, a table of field names,
 * and the function's own name for errors. Thunk is the entry point from Lua: it fetches the
 * schema, runs one operation and reports what that throws. CheckMessage must run before encoding
 * or decoding, since the codec finds field names through the table it extends.
 */
#include "runtime/lua/pb/pb.h"

#include <lua.hpp>

#include "runtime/core/error.h"
#include "runtime/lua/pb/codec.h"

namespace Runtime::Lua {
namespace {

// Emptied rather than destroyed by the collector: another finaliser may still call the module while the state closes.
using SchemaSlot = std::unique_ptr<Pb::Schema>;

constexpr int kSchema = lua_upvalueindex(1);
constexpr int kKeys = lua_upvalueindex(2);
constexpr int kFunctionName = lua_upvalueindex(3);

// The view points into the Lua string, so the argument has to stay on the stack while it is used.
// A number is turned into a string in place.
std::string_view CheckText(lua_State* lua, int argument) {
  size_t size = 0;
  const char* text = luaL_checklstring(lua, argument, &size);
  return {text, size};
}

// The type that the first argument names, with the names of its fields made known to Lua.
const Pb::Message& CheckMessage(lua_State* lua, Pb::Schema& schema) {
  const Pb::Message& message = schema.GetMessage(CheckText(lua, 1));
  // Only the names added since the last call are copied: with 5 in the table and 8 in the schema,
  // entries 6 to 8 are set. The positions must match Field::key, which counts from 1.
  for (size_t i = lua_rawlen(lua, kKeys); i < schema.Keys().size(); ++i) {
    lua_pushlstring(lua, schema.Keys()[i].data(), schema.Keys()[i].size());
    lua_rawseti(lua, kKeys, static_cast<lua_Integer>(i) + 1);
  }
  return message;
}

void Load(lua_State* lua, Pb::Schema& schema) {
  schema.Load(CheckText(lua, 1), luaL_optstring(lua, 2, "schema"));
  lua_pushboolean(lua, true);
}

void Encode(lua_State* lua, Pb::Schema& schema) {
  const Pb::Message& message = CheckMessage(lua, schema);
  luaL_checktype(lua, 2, LUA_TTABLE);
  // The encoder expects the table on top, so further arguments are dropped.
  lua_settop(lua, 2);
  const Bytes bytes = Pb::Encode(lua, kKeys, schema, message);
  lua_pushlstring(lua, bytes.data(), bytes.size());
}

void Decode(lua_State* lua, Pb::Schema& schema) {
  const Pb::Message& message = CheckMessage(lua, schema);
  Pb::Decode(lua, kKeys, message, CheckText(lua, 2));
}

void Enum(lua_State* lua, Pb::Schema& schema) {
  const std::string_view type = CheckText(lua, 1);
  // The strict type test makes "1" a name to look up, not the number 1. A name or number that the
  // enumeration lacks gives nil.
  if (lua_type(lua, 2) == LUA_TSTRING) {
    const auto number = schema.EnumNumber(type, CheckText(lua, 2));
    number ? lua_pushinteger(lua, *number) : lua_pushnil(lua);
  } else if (const auto name = schema.EnumName(type, luaL_checkinteger(lua, 2))) {
    lua_pushlstring(lua, name->data(), name->size());
  } else {
    lua_pushnil(lua);
  }
}

// Runs an operation, which pushes one result, and turns what it throws into a Lua error.
template <void (*Operation)(lua_State*, Pb::Schema&)>
int Thunk(lua_State* lua) {
  try {
    const auto& schema = *static_cast<SchemaSlot*>(lua_touserdata(lua, kSchema));
    if (!schema) throw Error("the module is closed");
    Operation(lua, *schema);
    return 1;
  } catch (const std::exception& error) {
    // The failed operation may have left values behind; clearing them makes room for the message.
    // It is copied into a Lua string while the exception still exists.
    lua_settop(lua, 0);
    luaL_where(lua, 1);
    lua_pushfstring(lua, "pb.%s: %s", lua_tostring(lua, kFunctionName), error.what());
    lua_concat(lua, 2);
  }
  // Raised outside the handler, because lua_error does not return and the exception should be gone
  // by then.
  return lua_error(lua);
}

void PushSchema(lua_State* lua) {
  // The slot starts empty and gets its finaliser before the schema is made, so the schema has an
  // owner from the start.
  auto* slot = new (lua_newuserdatauv(lua, sizeof(SchemaSlot), 0)) SchemaSlot();
  lua_newtable(lua);
  lua_pushcfunction(lua, [](lua_State* lua) {
    static_cast<SchemaSlot*>(lua_touserdata(lua, 1))->reset();
    return 0;
  });
  lua_setfield(lua, -2, "__gc");
  lua_setmetatable(lua, -2);
  *slot = std::make_unique<Pb::Schema>();
}

}  // namespace

int OpenPb(lua_State* lua) {
  static constexpr luaL_Reg kFunctions[] = {
      {"load", Thunk<Load>}, {"encode", Thunk<Encode>}, {"decode", Thunk<Decode>}, {"enum", Thunk<Enum>}};

  PushSchema(lua);
  lua_newtable(lua);  // the keys
  lua_newtable(lua);  // the module
  for (const auto& [name, function] : kFunctions) {
    // Both copies use -3: the first push shifts the stack by one, so the same index means the
    // schema and then the keys.
    lua_pushvalue(lua, -3);
    lua_pushvalue(lua, -3);
    lua_pushstring(lua, name);
    lua_pushcclosure(lua, function, 3);
    lua_setfield(lua, -2, name);
  }
  return 1;
}

}  // namespace Runtime::Lua
