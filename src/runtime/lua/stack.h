#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "runtime/core/error.h"
#include "runtime/reflect/value.h"

// The few operations on the Lua stack that the binding's templates are made of. Lua's own header stays behind them.
// None of the readers runs script code.
namespace Runtime::Lua {

// How well a value suits a parameter, for choosing among overloads.
enum class Fit { None, Coerced, Loose, Exact };

enum class Kind { Absent, Nil, Boolean, Integer, Real, Text, Table, Function, Other };

// Thrown by a reader. Whoever called it knows the member, and words the error.
struct Mismatch : Error {
  Mismatch(lua_State* lua, int index, std::string_view expected);

  int index;
};

Kind KindAt(lua_State* lua, int index);
inline bool IsNil(lua_State* lua, int index) { return KindAt(lua, index) <= Kind::Nil; }
int Top(lua_State* lua);
void Reserve(lua_State* lua, size_t slots);

// An explicit nil reads as false and as empty text; a number reads as text.
Fit FitBool(lua_State* lua, int index);
Fit FitInteger(lua_State* lua, int index);
Fit FitNumber(lua_State* lua, int index);
Fit FitText(lua_State* lua, int index);
bool ReadBool(lua_State* lua, int index);
int64_t ReadInteger(lua_State* lua, int index, int64_t least, int64_t most);
int64_t ReadEnum(lua_State* lua, int index, const Type& type);
double ReadNumber(lua_State* lua, int index);
std::string_view ReadText(lua_State* lua, int index);

// A table or function, or nil.
Fit FitReference(lua_State* lua, int index, Kind kind);
Reference ReadReference(lua_State* lua, int index, Kind kind);

// A class table, or a type's name.
Fit FitType(lua_State* lua, int index);
const Type& ReadType(lua_State* lua, int index);

// What a userdata of ours refers to; null for anything else.
const Instance* InstanceAt(lua_State* lua, int index);
Fit FitInstance(lua_State* lua, int index, const Type& type, bool nullable);
// Never null: a destroyed object is a mismatch.
void* ReadInstance(lua_State* lua, int index, const Type& type);
// Empty for nil, and not alive for a destroyed object.
const Instance& ReadNullable(lua_State* lua, int index, const Type& type);

Value ReadValue(lua_State* lua, int index);

// Each is given the stack indices of what it visits.
void ForEachElement(lua_State* lua, int table, const std::function<void(int element)>& visit);
void ForEachEntry(lua_State* lua, int table, const std::function<void(int key, int value)>& visit);

void PushNil(lua_State* lua);
void PushBool(lua_State* lua, bool flag);
void PushInteger(lua_State* lua, int64_t number);
void PushNumber(lua_State* lua, double number);
void PushText(lua_State* lua, std::string_view text);
void PushType(lua_State* lua, const Type& type);
void PushValue(lua_State* lua, const Value& value);

// The same object or shared record is always the same Lua value. A destroyed object is nil.
void PushObject(lua_State* lua, ObjectId id);
void PushShared(lua_State* lua, Instance instance);
// A copy of something trivially copyable, kept inside the userdata.
void PushCopy(lua_State* lua, const Type& type, const void* value, size_t size);
// A live part of the host thing at `owner`; with 0, something that lasts as long as the process.
void PushView(lua_State* lua, const Type& type, const void* part, int owner);
// A function that hands its arguments to `body`, which answers the number of its results.
void PushClosure(lua_State* lua, std::function<int(lua_State*)> body);

}  // namespace Runtime::Lua
