/*
 * Gives tests a Lua interpreter that already knows one protobuf schema, holding the fifteen scalar
 * types, maps, a oneof, an optional field and lists in both encodings. The constructor opens the
 * libraries and then loads the schema through Run, so a schema that fails to load throws the same
 * exception as a failing chunk.
 */
#pragma once

#include <lua.hpp>

#include <memory>
#include <string>
#include <string_view>

#include "runtime/core/error.h"
#include "runtime/lua/pb/pb.h"

extern "C" int luaopen_cjson(lua_State* lua);

namespace Testing {

inline constexpr std::string_view kSampleSchema = R"(syntax = "proto3";
package sample;
enum Mood { CALM = 0; GLAD = 1; SOUR = -2; }
message Leaf { int32 id = 1; string name = 2; repeated int32 tags = 3; }
message All {
  double d = 1; float f = 2; int32 i32 = 3; int64 i64 = 4; uint32 u32 = 5; uint64 u64 = 6; sint32 s32 = 7;
  sint64 s64 = 8; fixed32 x32 = 9; fixed64 x64 = 10; sfixed32 sx32 = 11; sfixed64 sx64 = 12; bool flag = 13;
  string text = 14; bytes raw = 15; Mood mood = 16; Leaf leaf = 17; All next = 18; optional int32 maybe = 19;
  repeated sint32 packed = 20; repeated float loose = 21 [packed = false]; repeated string names = 22;
  repeated Leaf leaves = 23; map<string, int64> counts = 24; map<int32, Leaf> byId = 25;
  oneof choice { int32 number = 30; string word = 31; Leaf twig = 32; }
  int32 far = 536870911;
})";

// A bare Lua state with the globals `pb`, which has the sample schema loaded, and `cjson`.
class PbState {
 public:
  PbState() {
    luaL_openlibs(m_Lua.get());
    luaL_requiref(m_Lua.get(), "pb", Runtime::Lua::OpenPb, true);
    luaL_requiref(m_Lua.get(), "cjson", luaopen_cjson, true);
    Run("pb.load(...)", kSampleSchema);
  }

  lua_State* State() const { return m_Lua.get(); }

  // Runs a chunk with one argument, and answers its result if that is text.
  std::string Run(const std::string& code, std::string_view argument = "") {
    lua_State* lua = m_Lua.get();
    // Drops the last call's result or error, so that nothing piles up. Text still on the stack may
    // be collected from here on, which is why Run answers with a copy.
    lua_settop(lua, 0);
    if (luaL_loadstring(lua, code.c_str()) != LUA_OK) throw Runtime::Error(lua_tostring(lua, -1));
    // The explicit length lets the argument hold zero bytes, as encoded messages often do.
    lua_pushlstring(lua, argument.data(), argument.size());
    if (lua_pcall(lua, 1, 1, 0) != LUA_OK) throw Runtime::Error(lua_tostring(lua, -1));
    size_t size = 0;
    const char* result = lua_tolstring(lua, -1, &size);
    // A number counts as text here; nil, a boolean or a table gives the empty string.
    return result ? std::string(result, size) : "";
  }

 private:
  std::unique_ptr<lua_State, void (*)(lua_State*)> m_Lua{luaL_newstate(), lua_close};
};

}  // namespace Testing
