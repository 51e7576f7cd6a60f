// The members that scripts find on every host list, map and event.

#include <lua.hpp>

#include "runtime/lua/binding.h"
#include "runtime/reflect/reflect.h"

namespace Runtime::Lua {
namespace {

// The container that a member was called on, which is always the first argument.
class Self {
 public:
  // The type comes out of the overload's target, where AddMembers put its address, so one thunk
  // can serve every container type.
  Self(lua_State* lua, const Overload& member) : m_Lua(lua), m_Type(*member.As<const Type*>()) {}

  lua_State* State() const { return m_Lua; }
  lua_Integer Count() const { return static_cast<lua_Integer>(Access().count(Pointer())); }
  void Clear() const { Access().clear(Pointer()); }
  void Get(int key) const { Access().get(m_Lua, Pointer(), key); }
  void Set(int key, int value) const { Access().set(m_Lua, Pointer(), key, value); }
  void Insert(int key, int value) const { Access().insert(m_Lua, Pointer(), key, value); }
  bool Erase(int key) const { return Access().erase(m_Lua, Pointer(), key); }
  void PushKeys() const { Access().pushKeys(m_Lua, Pointer()); }

  // Pushes a number and answers its stack index.
  int Key(lua_Integer position) const {
    lua_pushinteger(m_Lua, position);
    return lua_gettop(m_Lua);
  }
  template <class T>
  int Answer(const T& result) const {
    // The 1 is the number of results, which a member hands on to Lua as its own return value.
    Push(m_Lua, result);
    return 1;
  }

 private:
  const ContainerAccess& Access() const { return *m_Type.container; }
  // Read afresh from slot 1 on each use, so a member must leave the container there and push its
  // own values above the arguments.
  void* Pointer() const { return ReadInstance(m_Lua, 1, m_Type); }

  lua_State* m_Lua;
  const Type& m_Type;
};

// Compares the argument in slot 2 with the elements by Lua's own equality and answers the first
// match, or -1. In a list of 5, 7, 7 the value 7 is found at 1.
lua_Integer IndexOf(const Self& list) {
  // The count is read anew on each turn, as the comparison may run an __eq metamethod that changes
  // the list.
  for (lua_Integer position = 0; position < list.Count(); ++position) {
    list.Get(list.Key(position));
    const bool found = lua_compare(list.State(), 2, -1, LUA_OPEQ);
    // Drops the element and its position, on a match too, so the stack does not grow with the
    // length of the list.
    lua_pop(list.State(), 2);
    if (found) return position;
  }
  return -1;
}

// Absence is told by a nil from Get, so a key whose value comes out as nil counts as absent too.
// The value stays on top of the stack, and MapTryGetValue relies on that.
bool HasKey(const Self& map) {
  map.Get(2);
  return !lua_isnil(map.State(), -1);
}

// The iterators of `pairs`. They go through the container's own members, so one that shrinks meanwhile ends the loop.
int NextOfList(lua_State* lua) {
  // The control value is the position last visited: ListPairs starts it at -1, so the first step
  // visits 0. A script may pass any integer here, and the largest one wraps around instead of
  // overflowing a signed number.
  const lua_Integer position = WrappingAdd(luaL_checkinteger(lua, 2), 1);
  if (position >= luaL_len(lua, 1)) return 0;
  lua_pushinteger(lua, position);
  lua_geti(lua, 1, position);
  return 2;
}

// Its upvalues are the list of keys and the position in it.
int NextOfMap(lua_State* lua) {
  const lua_Integer position = lua_tointeger(lua, lua_upvalueindex(2));
  if (position >= luaL_len(lua, lua_upvalueindex(1))) return 0;
  // The position is kept in the closure because the loop's control value is a key, which does not
  // tell its place in the list.
  lua_pushinteger(lua, position + 1);
  lua_replace(lua, lua_upvalueindex(2));
  lua_geti(lua, lua_upvalueindex(1), position);
  lua_getfield(lua, 1, "Get");
  lua_pushvalue(lua, 1);
  // The key is at -3 now, below Get and the map. After the call only the key and its value are
  // left on top. If the map has lost the key meanwhile the value is nil, and the loop still goes
  // on, since only a nil key ends it.
  lua_pushvalue(lua, -3);
  lua_call(lua, 2, 1);
  return 2;
}

int Count(const Self& self) { return self.Answer(self.Count()); }
int Clear(const Self& self) { return self.Clear(), 0; }
int Get(const Self& self) { return self.Get(2), 1; }
int Set(const Self& self) { return self.Set(2, 3), 0; }
int Erase(const Self& self) { return self.Answer(self.Erase(2)); }

// Adding is inserting at the count: with three elements the position pushed is 3, one past the
// last.
int ListAdd(const Self& list) { return list.Insert(list.Key(list.Count()), 2), 0; }
int ListInsert(const Self& list) { return list.Insert(2, 3), 0; }
int ListIndexOf(const Self& list) { return list.Answer(IndexOf(list)); }
int ListContains(const Self& list) { return list.Answer(IndexOf(list) >= 0); }
// A string answers nothing, even one such as "2" that Lua could convert to a position.
int ListItem(const Self& list) { return lua_type(list.State(), 2) == LUA_TSTRING ? 0 : Get(list); }
int ListRemove(const Self& list) {
  const lua_Integer position = IndexOf(list);
  // Without a match the && stops before a position is pushed or anything is erased, and the answer
  // is false.
  return list.Answer(position >= 0 && list.Erase(list.Key(position)));
}
int ListPairs(const Self& list) {
  lua_pushcfunction(list.State(), NextOfList);
  lua_pushvalue(list.State(), 1);
  list.Key(-1);
  return 3;
}

int MapContainsKey(const Self& map) { return map.Answer(HasKey(map)); }
int MapKeys(const Self& map) { return map.PushKeys(), 1; }
int MapAdd(const Self& map) {
  if (HasKey(map)) throw Error("The map already has the key '{}'.", ReadValue(map.State(), 2).ToString());
  return Set(map);
}
int MapTryGetValue(const Self& map) {
  map.Answer(HasKey(map));
  // HasKey left the value and Answer put the flag above it. Swapping them gives the script the
  // flag first, then the value, which is nil for an absent key.
  lua_insert(map.State(), -2);
  return 2;
}
int MapPairs(const Self& map) {
  map.PushKeys();
  map.Key(0);
  lua_pushcclosure(map.State(), NextOfMap, 2);
  lua_pushvalue(map.State(), 1);
  // No control value is needed, since the closure counts from 0 by itself. Each call makes its own
  // closure, so nested loops over one map keep separate positions.
  return 2;
}

// 0 is no valid stack index: it fills the place of the key, as Add takes only a value.
int EventAdd(const Self& event) { return event.Insert(0, 2), 0; }

struct ContainerMember {
  Role role;
  std::string_view name;
  // Counts the container too: 2 means one argument from the script.
  size_t parameters;
  Overload::Thunk thunk;
};

template <int (*Body)(const Self&)>
constexpr ContainerMember Member(Role role, std::string_view name, size_t parameters) {
  return {role, name, parameters, [](lua_State* lua, const Overload& member) {
            // Missing arguments become nil, and whatever a member pushes lands in slot 4 or above.
            // Otherwise IndexOf, called with the list alone, would push a position into slot 2 and
            // compare the elements with that.
            lua_settop(lua, std::max(lua_gettop(lua), 3));
            return Body(Self(lua, member));
          }};
}

constexpr ContainerMember kCommonMembers[] = {
    Member<Count>(Role::Getter, "Count", 1),
    Member<Count>(Role::Operator, "__len", 1),
    Member<Clear>(Role::Method, "Clear", 1),
};
constexpr ContainerMember kListMembers[] = {
    Member<ListItem>(Role::Operator, kGetItem, 2),     Member<Set>(Role::Operator, kSetItem, 3),
    Member<ListPairs>(Role::Operator, "__pairs", 1),   Member<ListAdd>(Role::Method, "Add", 2),
    Member<ListInsert>(Role::Method, "Insert", 3),     Member<ListRemove>(Role::Method, "Remove", 2),
    Member<Erase>(Role::Method, "RemoveAt", 2),        Member<ListIndexOf>(Role::Method, "IndexOf", 2),
    Member<ListContains>(Role::Method, "Contains", 2),
};
constexpr ContainerMember kMapMembers[] = {
    Member<Get>(Role::Operator, kGetItem, 2),
    Member<Set>(Role::Operator, kSetItem, 3),
    Member<MapPairs>(Role::Operator, "__pairs", 1),
    Member<MapKeys>(Role::Getter, "Keys", 1),
    // For keys that are also the names of members.
    Member<Get>(Role::Method, "Get", 2),
    Member<Set>(Role::Method, "Set", 3),
    Member<MapAdd>(Role::Method, "Add", 3),
    Member<Erase>(Role::Method, "Remove", 2),
    Member<MapContainsKey>(Role::Method, "ContainsKey", 2),
    Member<MapTryGetValue>(Role::Method, "TryGetValue", 2),
};
constexpr ContainerMember kEventMembers[] = {
    Member<EventAdd>(Role::Method, "Add", 2),
    Member<Erase>(Role::Method, "Remove", 2),
};

void AddMembers(Type& type, std::string_view name, std::span<const ContainerMember> members) {
  // Static because an overload keeps only a span of it. Its length is also the most parameters
  // that a member may have.
  static constexpr Overload::Matcher kAnything[] = {Marshal<Value>::Match, Marshal<Value>::Match,
                                                    Marshal<Value>::Match};
  type.name = name;
  for (const auto group : {std::span<const ContainerMember>(kCommonMembers), members}) {
    for (const ContainerMember& member : group) {
      Overload overload(member.thunk, &type);
      overload.parameters = {kAnything, member.parameters};
      type.exports->Add(member.role, member.name, std::move(overload));
    }
  }
}

}  // namespace

Type& AsContainer(Type& type, const ContainerAccess& access) {
  // A type that already had an access gets the new one but no second set of members, which would
  // double each method's overloads. Only the address is kept, so the access must outlive the type.
  if (std::exchange(type.container, &access)) return type;
  if (access.form == ContainerAccess::Form::List) AddMembers(type, "List", kListMembers);
  if (access.form == ContainerAccess::Form::Map) AddMembers(type, "Map", kMapMembers);
  if (access.form == ContainerAccess::Form::Event) AddMembers(type, "Event", kEventMembers);
  return type;
}

size_t ReadPosition(lua_State* lua, int index, size_t limit) {
  const int64_t position = Marshal<int64_t>::Read(lua, index);
  // With a limit of 3, positions 0 to 2 pass and 3 throws; with 0 every position throws. The
  // comparison is by value, whatever the signedness of the two types.
  if (position < 0 || std::cmp_greater_equal(position, limit))
    throw Error("The index {} is outside the list.", position);
  return static_cast<size_t>(position);
}

void DescribeValueContainers() {
  Marshal<Value::Array>::Live();
  Marshal<ValueMap>::Live();
}

Values Marshal<Values>::Read(lua_State* lua, int first) {
  Values values;
  // Takes everything up to the top of the stack: with a top of 5 and a first of 3 that is three
  // values, and with a first past the top none.
  for (int index = first; index <= lua_gettop(lua); ++index) values.push_back(ReadValue(lua, index));
  return values;
}

void Marshal<Values>::Push(lua_State* lua, const Values& values) {
  // Pushing does not grow Lua's stack, so room is made for all the values beforehand, with a
  // margin for what pushing one of them needs for a while.
  Reserve(lua, values.size() + LUA_MINSTACK);
  for (const Value& value : values) PushValue(lua, value);
}

// The containers that a script can make for itself, empty or from a table.
REFLECT_STATICS("Runtime.IntList", type) {
  type.Static(kConstructor, [](std::vector<int> list) { return list; }, Runtime::Defaults(nullptr));
}
REFLECT_STATICS("Runtime.ValueMap", type) {
  type.Static(kConstructor, [](ValueMap map) { return map; }, Runtime::Defaults(nullptr));
}

}  // namespace Runtime::Lua
