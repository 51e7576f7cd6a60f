#include "runtime/lua/binding.h"

#include <lua.hpp>

#include <algorithm>

#include "runtime/core/nearest_name.h"
#include "runtime/core/text.h"
#include "runtime/lua/environment.h"
#include "runtime/lua/exports.h"
#include "runtime/lua/stack_contract.h"

namespace Runtime::Lua {
namespace {

using Callable = Members::Callable;
using Property = Members::Property;

// Their addresses are the keys of our tables in the registry.
struct RegistryKeys {
  char knownValues, classTables, classTypes, metatables, owningMetatables;
};
constexpr RegistryKeys kKeys{};

template <class T>
const T& Upvalue(lua_State* lua, int position) {
  return *static_cast<const T*>(lua_touserdata(lua, lua_upvalueindex(position)));
}

void PushAddress(lua_State* lua, const void* address) { lua_pushlightuserdata(lua, const_cast<void*>(address)); }

// Pops a value into the table below it.
void SetRaw(lua_State* lua, std::string_view key) {
  const StackContract contract(lua, {.helper = __func__, .finds = {Expect::Table, Expect::Value}, .change = -1});
  PushText(lua, key);
  lua_insert(lua, -2);
  lua_rawset(lua, -3);
}

// ---- From a script into the host ----

enum class Use { Method, Static, Property };

std::string Blame(lua_State* lua, const Mismatch& mismatch, Use use, int argumentCount) {
  if (use == Use::Property) return mismatch.what();
  if (use == Use::Method && mismatch.index == 1) {
    return fmt::format("{}{}", mismatch.what(), InstanceAt(lua, 1) ? "" : " (a method is called with a colon)");
  }
  if (mismatch.index > argumentCount && !lua_isnone(lua, mismatch.index)) {
    return fmt::format("in a table argument: {}", mismatch.what());
  }
  return fmt::format("argument {}: {}", mismatch.index - (use == Use::Method), mismatch.what());
}

// Raises `message` as a Lua error at the script's position.
[[noreturn, gnu::cold]] void Raise(lua_State* lua, std::string_view message) {
  lua_settop(lua, 0);
  luaL_where(lua, 1);
  PushText(lua, message);
  lua_concat(lua, 2);
  lua_error(lua);
  std::abort();
}

// From inside the handler of `error`. A mismatch names the member and the argument; any other error is remembered, so
// that the same exception is thrown if it comes back to the host.
[[noreturn, gnu::cold]] void RaiseCaught(lua_State* lua, const std::exception& error, std::string_view member, Use use,
                                         int argumentCount) {
  if (const auto* mismatch = dynamic_cast<const Mismatch*>(&error)) {
    Raise(lua, fmt::format("{}: {}", member, Blame(lua, *mismatch, use, argumentCount)));
  }
  Environment::Of(lua).RememberThrown(error.what());
  Raise(lua, error.what());
}

// Lua's own errors are not std::exceptions and pass through. Ours must not: pcall would swallow their text.
// `argumentCount` is how many the script passed, which a property has none of. The Lua error is raised from inside
// the handler, so that a call that succeeds builds no message.
template <class Body>
int Translated(lua_State* lua, std::string_view member, Use use, int argumentCount, Body body) {
  try {
    const HostCall call;
    return body();
  } catch (const std::exception& error) {
    RaiseCaught(lua, error, member, use, argumentCount);
  }
}

int FirstDefault(const Overload& overload) {
  return static_cast<int>(overload.parameters.size() - overload.defaults.size()) + 1 - overload.takesRest;
}

// Trailing nils are not too many.
bool HasTooMany(lua_State* lua, const Overload& overload, int argumentCount) {
  for (int index = argumentCount; !overload.takesRest && index > std::ssize(overload.parameters); --index) {
    if (!lua_isnil(lua, index)) return true;
  }
  return false;
}

// Negative when the arguments do not suit. Of two that suit equally, the one that needs less filled in is better.
int Score(lua_State* lua, const Overload& overload, int argumentCount) {
  if (HasTooMany(lua, overload, argumentCount)) return -1;
  int score = 100;
  for (int index = 1; index <= std::ssize(overload.parameters); ++index) {
    const bool defaulted = index >= FirstDefault(overload) && lua_isnoneornil(lua, index);
    const Fit fit = defaulted ? Fit::Coerced : overload.parameters[index - 1](lua, index);
    if (fit == Fit::None) return -1;
    score += lua_isnone(lua, index) ? -1 : 100 * static_cast<int>(fit);
  }
  return score;
}

[[noreturn]] void ThrowNoOverload(lua_State* lua, const Callable& callable) {
  std::vector<std::string> kinds;
  for (int index = 1; index <= lua_gettop(lua); ++index) {
    const Instance* instance = InstanceAt(lua, index);
    kinds.push_back(instance ? instance->type->name : luaL_typename(lua, index));
  }
  throw Error("{}: cannot be called with ({})", callable.fullName, Join(kinds, ", "));
}

const Overload& Choose(lua_State* lua, const Callable& callable, int argumentCount) {
  const Overload* best = nullptr;
  if (callable.overloads.size() == 1) {
    // Its thunk will say exactly which argument is wrong.
    if (!HasTooMany(lua, *callable.overloads.front(), argumentCount)) best = callable.overloads.front();
  } else {
    int bestScore = -1;
    for (const Overload* overload : callable.overloads) {
      if (const int score = Score(lua, *overload, argumentCount); score > bestScore) {
        best = overload;
        bestScore = score;
      }
    }
  }
  if (!best) ThrowNoOverload(lua, callable);
  return *best;
}

void FillDefaults(lua_State* lua, const Overload& overload) {
  int index = FirstDefault(overload);
  Reserve(lua, overload.parameters.size() + LUA_MINSTACK);
  lua_settop(lua, std::max(lua_gettop(lua), index - 1 + static_cast<int>(overload.defaults.size())));
  for (const Pusher& push : overload.defaults) {
    if (lua_isnil(lua, index)) {
      push(lua);
      lua_replace(lua, index);
    }
    ++index;
  }
}

int Dispatch(lua_State* lua, const Callable& callable) {
  const int argumentCount = lua_gettop(lua);
  return Translated(lua, callable.fullName, callable.takesSelf ? Use::Method : Use::Static, argumentCount, [&] {
    const Overload& overload = Choose(lua, callable, argumentCount);
    if (!overload.defaults.empty()) FillDefaults(lua, overload);
    return overload.thunk(lua, overload);
  });
}

void PushCallable(lua_State* lua, const Callable& callable) {
  const StackContract contract(lua, {.helper = __func__, .change = 1});
  const Overload& first = *callable.overloads.front();
  if (callable.overloads.size() == 1 && first.defaults.empty() && first.entry) {
    PushAddress(lua, &first);
    PushAddress(lua, &callable);
    lua_pushcclosure(lua, first.entry, 2);
    return;
  }
  PushAddress(lua, &callable);
  lua_pushcclosure(lua, [](lua_State* lua) { return Dispatch(lua, Upvalue<Callable>(lua, 1)); }, 1);
}

// With the Property's address on the stack.
int Access(lua_State* lua, const Overload* Property::* side) {
  const StackContract contract(lua, {.helper = __func__, .finds = {Expect::Address}, .change = std::nullopt});
  const auto& property = *static_cast<const Property*>(lua_touserdata(lua, -1));
  const Overload* accessor = property.*side;
  if (!accessor) return luaL_error(lua, "%s is read-only", property.fullName.c_str());
  return Translated(lua, property.fullName, Use::Property, 0, [&] { return accessor->thunk(lua, *accessor); });
}

const Callable* FindIn(const std::map<std::string_view, Callable>& callables, std::string_view name) {
  const auto found = callables.find(name);
  return found == callables.end() ? nullptr : &found->second;
}

// Names the member that was most likely meant: the classes do not agree on the case of their members.
int RefuseAssignment(lua_State* lua, const Type& type, bool onClass) {
  const std::string_view typed = luaL_tolstring(lua, 2, nullptr);
  const Members& members = MembersOf(type, onClass ? Side::Class : Side::Instance);
  std::vector<std::string_view> names;
  for (const auto& [name, property] : onClass ? members.staticProperties : members.properties) names.push_back(name);
  const std::string_view nearest = NearestName(typed, names);
  const std::string hint = nearest.empty() ? "" : fmt::format("; did you mean `{}`?", nearest);
  return luaL_error(lua, "%s has no field '%s' to assign%s", type.name.c_str(), typed.data(), hint.c_str());
}

// ---- Instances and classes ----
// The metamethods have two upvalues: a table from each name to a function or to a Property's address, and the Type.

int LookUpKey(lua_State* lua) {
  lua_pushvalue(lua, 2);
  return lua_rawget(lua, lua_upvalueindex(1));
}

// Lua calls __index with the object and the key alone, so the look-up may take the key's place: a method, or nil.
int IndexInstance(lua_State* lua) {
  return lua_rawget(lua, lua_upvalueindex(1)) == LUA_TLIGHTUSERDATA ? Access(lua, &Property::getter) : 1;
}

// A container's own members come first, then its items, which need the key.
int IndexContainer(lua_State* lua) {
  const int found = LookUpKey(lua);
  if (found == LUA_TFUNCTION) return 1;
  if (found == LUA_TLIGHTUSERDATA) return Access(lua, &Property::getter);
  lua_settop(lua, 2);
  return Dispatch(lua, *FindIn(MembersOf(Upvalue<Type>(lua, 2), Side::Instance).operators, kGetItem));
}

int AssignInstance(lua_State* lua) {
  if (LookUpKey(lua) == LUA_TLIGHTUSERDATA) {
    lua_copy(lua, 3, 2);
    return Access(lua, &Property::setter);
  }
  lua_settop(lua, 3);
  const Callable* setItem = FindIn(MembersOf(Upvalue<Type>(lua, 2), Side::Instance).operators, kSetItem);
  return setItem ? Dispatch(lua, *setItem) : RefuseAssignment(lua, Upvalue<Type>(lua, 2), false);
}

int IndexClass(lua_State* lua) { return LookUpKey(lua) == LUA_TNIL ? 1 : Access(lua, &Property::getter); }

int AssignClass(lua_State* lua) {
  if (LookUpKey(lua) == LUA_TNIL) return RefuseAssignment(lua, Upvalue<Type>(lua, 2), true);
  lua_copy(lua, 3, 1);
  return Access(lua, &Property::setter);
}

int Construct(lua_State* lua) {
  const Type& type = Upvalue<Type>(lua, 1);
  const Callable* constructor = FindIn(MembersOf(type, Side::Class).statics, kConstructor);
  if (!constructor) return luaL_error(lua, "%s cannot be constructed by a script", type.name.c_str());
  lua_remove(lua, 1);
  return Dispatch(lua, *constructor);
}

int InstanceToString(lua_State* lua) {
  const Instance* instance = InstanceAt(lua, 1);
  if (!instance) return 0;
  const Object* object = instance->As<Object>();
  const std::string detail = !instance->IsAlive() ? "destroyed" : object ? object->Name() : "";
  PushText(lua, detail.empty() ? instance->type->name : fmt::format("{} ({})", instance->type->name, detail));
  return 1;
}

int InstancesAreEqual(lua_State* lua) {
  lua_pushboolean(lua, InstanceAt(lua, 1) && InstanceAt(lua, 2) && *InstanceAt(lua, 1) == *InstanceAt(lua, 2));
  return 1;
}

// Pushes a metatable that scripts cannot reach, and that finds `properties` and `methods`.
void PushLookUpMetatable(lua_State* lua, const Type& type, const std::map<std::string_view, Property>& properties,
                         const std::map<std::string_view, Callable>& methods, lua_CFunction index,
                         lua_CFunction assign) {
  const StackContract contract(lua, {.helper = __func__, .change = 1});
  lua_newtable(lua);
  lua_newtable(lua);
  for (const auto& [name, method] : methods) {
    PushCallable(lua, method);
    SetRaw(lua, name);
  }
  for (const auto& [name, property] : properties) {
    PushAddress(lua, &property);
    SetRaw(lua, name);
  }
  PushAddress(lua, &type);
  const luaL_Reg metamethods[] = {{"__index", index}, {"__newindex", assign}, {}};
  luaL_setfuncs(lua, metamethods, 2);
  for (const std::string_view key : {"__metatable", "__name"}) {
    PushText(lua, type.name);
    SetRaw(lua, key);
  }
}

void PushNewMetatable(lua_State* lua, const Type& type, bool owning) {
  const StackContract contract(lua, {.helper = __func__, .change = 1});
  const Members& members = MembersOf(type, Side::Instance);
  const bool hasItems = FindIn(members.operators, kGetItem);
  PushLookUpMetatable(lua, type, members.properties, members.methods, hasItems ? IndexContainer : IndexInstance,
                      AssignInstance);
  const luaL_Reg common[] = {
      {"__tostring", InstanceToString}, {"__eq", InstancesAreEqual}, {owning ? "__gc" : nullptr, ReleaseInstance}, {}};
  luaL_setfuncs(lua, common, 0);
  for (const auto& [name, callable] : members.operators) {
    if (name == "__eq") {
      // Lua asks this of any two userdata, and things of different types are simply unequal.
      PushAddress(lua, &callable);
      lua_pushcclosure(
          lua,
          [](lua_State* lua) {
            const bool alike =
                InstanceAt(lua, 1) && InstanceAt(lua, 2) && InstanceAt(lua, 1)->type == InstanceAt(lua, 2)->type;
            return alike ? Dispatch(lua, Upvalue<Callable>(lua, 1)) : 0;
          },
          1);
    } else if (name == "__unm" || name == "__len") {
      // Lua passes the one operand twice.
      PushAddress(lua, &callable);
      lua_pushcclosure(
          lua,
          [](lua_State* lua) {
            lua_settop(lua, 1);
            return Dispatch(lua, Upvalue<Callable>(lua, 1));
          },
          1);
    } else {
      PushCallable(lua, callable);
    }
    SetRaw(lua, name);
  }
}

// Leaves registry[cache][type], which `make` pushes the first time.
template <class Make>
void PushCached(lua_State* lua, const char& cache, const Type& type, Make make) {
  const StackContract contract(lua, {.helper = __func__, .change = 1});
  lua_rawgetp(lua, LUA_REGISTRYINDEX, &cache);
  if (lua_rawgetp(lua, -1, &type) == LUA_TNIL) {
    lua_pop(lua, 1);
    Reserve(lua, LUA_MINSTACK);
    make();
    lua_pushvalue(lua, -1);
    lua_rawsetp(lua, -3, &type);
  }
  lua_remove(lua, -2);
}

// With the class's table on the stack.
void FillClassTable(lua_State* lua, const Type& type) {
  const StackContract contract(lua, {.helper = __func__, .finds = {Expect::Table}});
  const Members& members = MembersOf(type, Side::Class);
  for (const auto& [name, callable] : members.statics) {
    if (name == kConstructor) continue;
    PushCallable(lua, callable);
    SetRaw(lua, name);
  }
  for (const auto& [name, push] : type.exports->constants) {
    push(lua);
    SetRaw(lua, name);
  }
  for (const auto& [name, value] : type.enumerators) {
    lua_pushinteger(lua, value);
    SetRaw(lua, name);
  }

  PushLookUpMetatable(lua, type, members.staticProperties, {}, IndexClass, AssignClass);
  PushAddress(lua, &type);
  lua_pushcclosure(lua, Construct, 1);
  SetRaw(lua, "__call");
  lua_setmetatable(lua, -2);

  lua_rawgetp(lua, LUA_REGISTRYINDEX, &kKeys.classTypes);
  lua_pushvalue(lua, -2);
  PushAddress(lua, &type);
  lua_rawset(lua, -3);
  lua_pop(lua, 1);
}

// With `Host` on the stack: pushes the table at a dotted path below it, making what is missing.
void PushTableAt(lua_State* lua, std::string_view path) {
  const StackContract contract(lua, {.helper = __func__, .finds = {Expect::Table}, .change = 1});
  lua_pushvalue(lua, -1);
  for (const std::string& step : Split(path, '.')) {
    PushText(lua, step);
    if (lua_rawget(lua, -2) != LUA_TTABLE) {
      lua_pop(lua, 1);
      lua_newtable(lua);
      lua_pushvalue(lua, -1);
      lua_setfield(lua, -3, step.c_str());
    }
    lua_remove(lua, -2);
  }
}

}  // namespace

void OpenBinding(lua_State* lua) {
  const StackContract contract(lua, {.helper = __func__});
  for (const char* key :
       {&kKeys.knownValues, &kKeys.classTables, &kKeys.classTypes, &kKeys.metatables, &kKeys.owningMetatables}) {
    lua_newtable(lua);
    lua_rawsetp(lua, LUA_REGISTRYINDEX, key);
  }
  PushKnownValues(lua);
  lua_newtable(lua);
  lua_pushliteral(lua, "v");
  SetRaw(lua, "__mode");
  lua_setmetatable(lua, -2);
  lua_pop(lua, 1);

  DescribeValueContainers();
  lua_newtable(lua);
  // Every table has its place before any has a metatable, which would refuse a nested class.
  for (const Type* type : Type::AllDescribed()) {
    PushTableAt(lua, type->name);
    PushCached(lua, kKeys.classTables, *type, [&] { lua_pushvalue(lua, -2); });
    lua_pop(lua, 2);
  }
  for (const Type* type : Type::AllDescribed()) {
    PushType(lua, *type);
    FillClassTable(lua, *type);
    lua_pop(lua, 1);
  }
  lua_setglobal(lua, "Host");
}

const Overload& CalledOverload(lua_State* lua, int& argumentCount) {
  argumentCount = lua_gettop(lua);
  return Upvalue<Overload>(lua, 1);
}

int DispatchCall(lua_State* lua) { return Dispatch(lua, Upvalue<Callable>(lua, 2)); }

void RaiseFailedCall(lua_State* lua, const std::exception& error, int argumentCount) {
  const Callable& callable = Upvalue<Callable>(lua, 2);
  RaiseCaught(lua, error, callable.fullName, callable.takesSelf ? Use::Method : Use::Static, argumentCount);
}

void PushMetatable(lua_State* lua, const Type& type, bool owning) {
  const StackContract contract(lua, {.helper = __func__, .change = 1});
  PushCached(lua, owning ? kKeys.owningMetatables : kKeys.metatables, type,
             [&] { PushNewMetatable(lua, type, owning); });
}

void PushKnownValues(lua_State* lua) {
  const StackContract contract(lua, {.helper = __func__, .change = 1});
  lua_rawgetp(lua, LUA_REGISTRYINDEX, &kKeys.knownValues);
}

void PushType(lua_State* lua, const Type& type) {
  const StackContract contract(lua, {.helper = __func__, .change = 1});
  Reserve(lua, 3);
  PushCached(lua, kKeys.classTables, type, [&] {
    lua_newtable(lua);
    FillClassTable(lua, type);
  });
}

const Type* TypeOfClassTable(lua_State* lua, int index) {
  const StackContract contract(lua, {.helper = __func__});
  if (!lua_istable(lua, index)) return nullptr;
  index = lua_absindex(lua, index);
  lua_rawgetp(lua, LUA_REGISTRYINDEX, &kKeys.classTypes);
  lua_pushvalue(lua, index);
  lua_rawget(lua, -2);
  const auto* type = static_cast<const Type*>(lua_touserdata(lua, -1));
  lua_pop(lua, 2);
  return type;
}

void PushClosure(lua_State* lua, std::function<int(lua_State*)> body) {
  const StackContract contract(lua, {.helper = __func__, .change = 1});
  using Body = decltype(body);
  PushShared(lua, Instance::Of(std::make_shared<Body>(std::move(body))));
  lua_pushcclosure(
      lua,
      [](lua_State* lua) {
        return Translated(lua, "a host callback", Use::Static, lua_gettop(lua), [lua] {
          return (*static_cast<Body*>(ReadInstance(lua, lua_upvalueindex(1), TypeOf<Body>())))(lua);
        });
      },
      1);
}

}  // namespace Runtime::Lua
