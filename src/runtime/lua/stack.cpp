/*
 * Moves values between the Lua stack and the host. The Fit functions rate how well a value suits a
 * parameter without throwing, the Read functions convert it or throw Mismatch, and the Push
 * functions go the other way. Host instances travel as userdata that hold a Box, either with a
 * pointer to the host's value or with a small copy behind the box. A table of known values lets
 * the same object or record come back as the same userdata. Records released during a host call
 * are held until LetGo.
 */
#include "runtime/lua/stack.h"

#include <lua.hpp>

#include <cstring>
#include <new>

#include "runtime/core/scoped.h"
#include "runtime/lua/binding.h"
#include "runtime/lua/marshal.h"

namespace Runtime::Lua {
namespace {

// The content of each of our userdata. A copied value follows it.
struct Box {
  const void* mark = &kMark;
  Instance instance;
  size_t copiedSize = 0;

  // No script can write a userdata's bytes, so none can forge this address.
  static constexpr char kMark = 0;
};

// Keeps records alive whose userdata was finalised while a host call was running.
std::vector<std::shared_ptr<void>>& HeldRecords() { return Immortal<std::vector<std::shared_ptr<void>>, HostCall>(); }

Box* BoxAt(lua_State* lua, int index) {
  auto* box = static_cast<Box*>(lua_touserdata(lua, index));
  // The size is tested before the mark is read, because the userdata of another library may be
  // smaller than a Box. Light userdata has length 0 and fails here as well.
  return box && lua_rawlen(lua, index) >= sizeof(Box) && box->mark == &Box::kMark ? box : nullptr;
}

Box& PushBox(lua_State* lua, Instance instance, size_t copiedSize = 0) {
  Reserve(lua, 4);
  void* memory = lua_newuserdatauv(lua, sizeof(Box) + copiedSize, 0);
  // The metatable depends on whether the instance has a share, so ReadNullable has to replace it
  // when a copy gains one.
  PushMetatable(lua, *instance.type, instance.share != nullptr);
  lua_setmetatable(lua, -2);
  return *new (memory) Box{.instance = std::move(instance), .copiedSize = copiedSize};
}

// With the table of known values and a key on the stack: leaves the value of that key, made if need be.
template <class Make, class Suits>
void PushRemembered(lua_State* lua, Suits suits, Make make) {
  lua_pushvalue(lua, -1);
  // Nil is tested first, since there is no box to look at then. An entry that does not suit is
  // overwritten below.
  if (lua_rawget(lua, -3) == LUA_TNIL || !suits(BoxAt(lua, -1)->instance)) {
    lua_pop(lua, 1);
    PushBox(lua, make());
    lua_pushvalue(lua, -2);
    lua_pushvalue(lua, -2);
    lua_rawset(lua, -5);
  }
  // The value takes the place of the table and the key is popped, so two slots become one.
  lua_replace(lua, -3);
  lua_pop(lua, 1);
}

std::string WhatIsAt(lua_State* lua, int index) {
  if (const Instance* instance = InstanceAt(lua, index)) {
    // A destroyed instance is named as such, since its type alone could read "expected X, found
    // X".
    return (instance->IsAlive() ? "" : "a destroyed ") + instance->type->name;
  }
  if (lua_type(lua, index) == LUA_TNUMBER) return "the number " + ReadValue(lua, index).ToString();
  return luaL_typename(lua, index);
}

const Type* TypeAt(lua_State* lua, int index) {
  // The strict test keeps a number from being read as a class name, and from being turned into a
  // string in place.
  return lua_type(lua, index) == LUA_TSTRING ? Type::Find(ReadText(lua, index)) : TypeOfClassTable(lua, index);
}

}  // namespace

Mismatch::Mismatch(lua_State* lua, int index, std::string_view expected)
    : Error("expected {}, found {}", expected, WhatIsAt(lua, index)), index(index) {}

Kind KindAt(lua_State* lua, int index) {
  switch (lua_type(lua, index)) {
    case LUA_TNONE:
      return Kind::Absent;
    case LUA_TNIL:
      return Kind::Nil;
    case LUA_TBOOLEAN:
      return Kind::Boolean;
    case LUA_TNUMBER:
      return lua_isinteger(lua, index) ? Kind::Integer : Kind::Real;
    case LUA_TSTRING:
      return Kind::Text;
    case LUA_TTABLE:
      return Kind::Table;
    case LUA_TFUNCTION:
      return Kind::Function;
    default:
      return Kind::Other;
  }
}

int Top(lua_State* lua) { return lua_gettop(lua); }

void Reserve(lua_State* lua, size_t slots) {
  // The size is compared before the cast, as a huge count could become a small or negative int.
  if (slots > LUAI_MAXSTACK || !lua_checkstack(lua, static_cast<int>(slots))) throw Error("The Lua stack is full.");
}

Fit FitBool(lua_State* lua, int index) {
  const Kind kind = KindAt(lua, index);
  return kind == Kind::Boolean ? Fit::Exact : kind == Kind::Nil ? Fit::Coerced : Fit::None;
}

Fit FitInteger(lua_State* lua, int index) {
  const Kind kind = KindAt(lua, index);
  int whole = 0;
  // A real number with a whole value, such as 3.0, fits loosely, while 3.5 does not fit. Strings
  // such as "3" are not considered.
  if (kind == Kind::Real) lua_tointegerx(lua, index, &whole);
  return kind == Kind::Integer ? Fit::Exact : whole ? Fit::Loose : Fit::None;
}

Fit FitNumber(lua_State* lua, int index) {
  const Kind kind = KindAt(lua, index);
  return kind == Kind::Real ? Fit::Exact : kind == Kind::Integer ? Fit::Loose : Fit::None;
}

Fit FitText(lua_State* lua, int index) {
  const int type = lua_type(lua, index);
  return type == LUA_TSTRING ? Fit::Exact : type == LUA_TNIL || type == LUA_TNUMBER ? Fit::Coerced : Fit::None;
}

bool ReadBool(lua_State* lua, int index) {
  if (FitBool(lua, index) == Fit::None) throw Mismatch(lua, index, "a boolean");
  return lua_toboolean(lua, index);
}

int64_t ReadInteger(lua_State* lua, int index, int64_t least, int64_t most) {
  int whole = 0;
  // The type is tested first because lua_tointegerx would accept the string "12". For 300 with a
  // range of 0 to 255, the message says "expected a number from 0 to 255, found the number 300".
  const int64_t number = lua_type(lua, index) == LUA_TNUMBER ? lua_tointegerx(lua, index, &whole) : 0;
  if (!whole) throw Mismatch(lua, index, "a whole number");
  if (number < least || number > most) throw Mismatch(lua, index, fmt::format("a number from {} to {}", least, most));
  return number;
}

int64_t ReadEnum(lua_State* lua, int index, const Type& type) {
  // The fit is tested first: lua_tointeger gives 0 for what is no integer, and 0 may be a number
  // the type accepts.
  if (FitInteger(lua, index) == Fit::None || !type.AcceptsNumber(lua_tointeger(lua, index))) {
    throw Mismatch(lua, index, type.name);
  }
  return ReadInteger(lua, index, INT32_MIN, INT32_MAX);
}

double ReadNumber(lua_State* lua, int index) {
  if (lua_type(lua, index) != LUA_TNUMBER) throw Mismatch(lua, index, "a number");
  return lua_tonumber(lua, index);
}

// Nil reads as empty text. A number is replaced on the stack by its string, and the view points at
// Lua's memory, so the value must stay there while the view is used.
std::string_view ReadText(lua_State* lua, int index) {
  if (FitText(lua, index) == Fit::None) throw Mismatch(lua, index, "a string");
  size_t length = 0;
  const char* text = lua_tolstring(lua, index, &length);
  return {text ? text : "", length};
}

Fit FitReference(lua_State* lua, int index, Kind kind) {
  return KindAt(lua, index) == kind ? Fit::Exact : IsNil(lua, index) ? Fit::Loose : Fit::None;
}

Reference ReadReference(lua_State* lua, int index, Kind kind) {
  if (FitReference(lua, index, kind) == Fit::None) {
    throw Mismatch(lua, index, kind == Kind::Table ? "a table" : "a function");
  }
  return {lua, index};
}

Fit FitType(lua_State* lua, int index) {
  return !TypeAt(lua, index) ? Fit::None : lua_istable(lua, index) ? Fit::Exact : Fit::Loose;
}

const Type& ReadType(lua_State* lua, int index) {
  const Type* type = TypeAt(lua, index);
  if (!type) throw Mismatch(lua, index, "a host class or the name of one");
  return *type;
}

const Instance* InstanceAt(lua_State* lua, int index) {
  const Box* box = BoxAt(lua, index);
  return box ? &box->instance : nullptr;
}

Fit FitInstance(lua_State* lua, int index, const Type& type, bool nullable) {
  const Instance* instance = InstanceAt(lua, index);
  if (!instance) return nullable && IsNil(lua, index) ? Fit::Loose : Fit::None;
  // Goes by type alone: a destroyed instance still fits here. An exact type ranks above a base
  // class.
  return instance->type == &type ? Fit::Exact : instance->type->IsA(type) ? Fit::Loose : Fit::None;
}

void* ReadInstance(lua_State* lua, int index, const Type& type) {
  const Box* box = BoxAt(lua, index);
  void* pointer = box ? box->instance.As(type) : nullptr;
  if (!pointer) throw Mismatch(lua, index, type.name);
  return pointer;
}

const Instance& ReadNullable(lua_State* lua, int index, const Type& type) {
  static const Instance kNone;
  if (FitInstance(lua, index, type, true) == Fit::None) throw Mismatch(lua, index, type.name);
  Box* box = BoxAt(lua, index);
  if (!box) return kNone;

  // The host is about to share a value that lies inside its userdata. It moves out, and both sides go on seeing it.
  if (const size_t size = std::exchange(box->copiedSize, 0)) {
    Instance& instance = box->instance;
    instance.share.reset(::operator new(size), [](void* memory) { ::operator delete(memory); });
    instance.pointer = std::memcpy(instance.share.get(), instance.pointer, size);
    // Made absolute before the push below, which would shift a relative index.
    index = lua_absindex(lua, index);
    PushMetatable(lua, *instance.type, true);
    lua_setmetatable(lua, index);
  }
  return box->instance;
}

Value ReadValue(lua_State* lua, int index) {
  switch (KindAt(lua, index)) {
    case Kind::Absent:
    case Kind::Nil:
      return {};
    case Kind::Boolean:
      return ReadBool(lua, index);
    case Kind::Integer:
      return static_cast<int64_t>(lua_tointeger(lua, index));
    case Kind::Real:
      return lua_tonumber(lua, index);
    case Kind::Text:
      return ReadText(lua, index);
    default:
      // Goes through ReadNullable so that a copied value is moved out of its userdata first.
      // Tables, functions, threads and the userdata of others become references.
      if (const Instance* instance = InstanceAt(lua, index)) return ReadNullable(lua, index, *instance->type);
      return Reference(lua, index);
  }
}

// Stops at the first nil and reads without metamethods. The visitor gets an absolute index and
// must leave the stack at the height it found, because the element is popped from the top.
void ForEachElement(lua_State* lua, int table, const std::function<void(int)>& visit) {
  Reserve(lua, 8);
  table = lua_absindex(lua, table);
  for (lua_Integer i = 1; lua_rawgeti(lua, table, i) != LUA_TNIL; ++i) {
    visit(lua_gettop(lua));
    lua_pop(lua, 1);
  }
  lua_pop(lua, 1);
}

void ForEachEntry(lua_State* lua, int table, const std::function<void(int, int)>& visit) {
  Reserve(lua, 8);
  table = lua_absindex(lua, table);
  // Each step pops the value and the copied key, which leaves the original key for lua_next. The
  // visitor must not add new keys to the table during the walk.
  for (lua_pushnil(lua); lua_next(lua, table); lua_pop(lua, 2)) {
    // The visitor gets a copy of the key: reading a number as text changes it, which would derail the walk.
    lua_pushvalue(lua, -2);
    visit(lua_gettop(lua), lua_gettop(lua) - 1);
  }
}

void PushNil(lua_State* lua) { lua_pushnil(lua); }
void PushBool(lua_State* lua, bool flag) { lua_pushboolean(lua, flag); }
void PushInteger(lua_State* lua, int64_t number) { lua_pushinteger(lua, number); }
void PushNumber(lua_State* lua, double number) { lua_pushnumber(lua, number); }
void PushText(lua_State* lua, std::string_view text) { lua_pushlstring(lua, text.data(), text.size()); }

void PushValue(lua_State* lua, const Value& value) {
  std::visit(
      [lua]<class T>(const T& content) {
        if constexpr (std::same_as<T, std::monostate>) {
          lua_pushnil(lua);
        } else if constexpr (std::same_as<T, Instance>) {
          // Takes the path that looks for a known userdata, so an instance stored in a Value
          // returns to Lua as the one it was.
          PushShared(lua, content);
        } else {
          Push(lua, content);
        }
      },
      value.Content());
}

void PushObject(lua_State* lua, ObjectId id) {
  if (!id.IsAlive()) return lua_pushnil(lua);
  // Looked up before Lua may collect, and so run a script's finaliser.
  const Object& object = *Object::Find(id);
  Reserve(lua, 6);
  PushKnownValues(lua);
  // Objects are remembered under an integer and records under a light userdata, so the two cannot
  // collide in the one table.
  lua_pushinteger(lua, static_cast<lua_Integer>(id.Bits()));
  PushRemembered(lua, [](const Instance&) { return true; }, [&] { return Instance::Of(object); });
}

void PushShared(lua_State* lua, Instance instance) {
  if (!instance.IsAlive()) return lua_pushnil(lua);
  // However an object arrives, it is remembered under its id, so scripts see one userdata for it.
  if (instance.type->IsA(TypeOf<Object>())) return PushObject(lua, instance.guard);
  Reserve(lua, 6);
  PushKnownValues(lua);
  lua_pushlightuserdata(lua, instance.pointer);
  // A record shares its address with its first member.
  PushRemembered(lua, [&](const Instance& known) { return known == instance; }, [&] { return std::move(instance); });
}

// Each call makes a new userdata that is not remembered. The value is copied byte by byte and no
// destructor runs for it, so it has to be of a trivially copyable type.
void PushCopy(lua_State* lua, const Type& type, const void* value, size_t size) {
  Box& box = PushBox(lua, {&type}, size);
  // Set last, since the address of the copy is known only once the userdata has been allocated.
  box.instance.pointer = std::memcpy(reinterpret_cast<std::byte*>(&box + 1), value, size);
}

void PushView(lua_State* lua, const Type& type, const void* part, int owner) {
  // Copying the owner's instance lets the view share what keeps the owner alive; only the type and
  // the address are changed. An owner of 0 stands for none.
  Instance view = owner != 0 && InstanceAt(lua, owner) ? *InstanceAt(lua, owner) : Instance();
  view.type = &type;
  view.pointer = const_cast<void*>(part);
  PushShared(lua, std::move(view));
}

int ReleaseInstance(lua_State* lua) {
  // Emptied rather than destructed: another finaliser may still reach this userdata.
  if (Box* box = BoxAt(lua, 1)) {
    // With no pointer left, a later finaliser that reaches this box finds an instance without a
    // value. The mark stays, so the box is still recognised.
    box->instance.pointer = nullptr;
    HostCall::Release(std::move(box->instance.share));
  }
  return 0;
}

void HostCall::Release(std::shared_ptr<void> record) {
  // Outside a host call nothing can still be using the record through it, so its share is dropped
  // on return.
  if (s_Depth == 0) return;
  HeldRecords().push_back(std::move(record));
  s_Holding = true;
}

void HostCall::LetGo() {
  s_Holding = false;
  // The list is taken out before it is cleared, because destroying a record may release others and
  // append to it. Those set the flag again, which is why it is reset first.
  std::exchange(HeldRecords(), {}).clear();
}

}  // namespace Runtime::Lua
