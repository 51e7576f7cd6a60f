#pragma once

#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <vector>

#include "runtime/lua/stack.h"

// What a descriptor offers to scripts, before any environment has looked at it.
namespace Runtime::Lua {

using Pusher = std::function<void(lua_State*)>;
using Defaults = std::vector<Pusher>;

inline constexpr std::string_view kConstructor = "(constructor)";

// One C++ function or field. The thunk is shared by all of the same signature; `target` says which is meant.
struct Overload {
  using Thunk = int (*)(lua_State*, const Overload&);
  using Entry = int (*)(lua_State*);
  using Matcher = Fit (*)(lua_State*, int);
  using Namer = std::string (*)();

  template <class Target>
  Overload(Thunk thunk, Target what) : thunk(thunk) {
    static_assert(sizeof what <= sizeof target);
    std::memcpy(target, static_cast<const void*>(&what), sizeof what);
  }

  template <class Target>
  Target As() const {
    Target what;
    std::memcpy(static_cast<void*>(&what), target, sizeof what);
    return what;
  }

  Thunk thunk;
  // What Lua may call straight when this is a function's only overload and has no defaults (binding.h), also shared
  // by its signature.
  Entry entry = nullptr;
  std::byte target[2 * sizeof(void*)]{};
  std::span<const Matcher> parameters;  // of a method, the object first
  std::span<const Namer> names;         // the result's and then the parameters', as the scripts' reference shows them
  bool takesRest = false;
  Defaults defaults;
  void (*callFromHost)(const Instance& self, const Overload&, const Value& argument) = nullptr;
};

enum class Role { Method, Getter, Setter, Static, StaticGetter, StaticSetter, Operator };

// The members of one type as a script meets them: inherited ones included, overloads together. Those of its instances
// and those of its class are gathered apart, each as it is first asked for: every class's table is filled as an
// environment opens, while the instances of most classes never reach a script.
enum class Side { Instance, Class };

struct Members {
  struct Callable {
    std::string fullName;
    bool takesSelf = false;
    std::vector<const Overload*> overloads;
  };
  struct Property {
    std::string fullName;
    const Overload* getter = nullptr;
    const Overload* setter = nullptr;
  };

  // Of the instance.
  std::map<std::string_view, Callable> methods, operators;
  std::map<std::string_view, Property> properties;
  // Of the class.
  std::map<std::string_view, Callable> statics;
  std::map<std::string_view, Property> staticProperties;
};

struct Exports {
  struct Entry {
    Role role;
    std::string_view name;
    Overload overload;
  };

  void Add(Role role, std::string_view name, Overload overload, Defaults defaults = {});

  std::deque<Entry> entries;
  std::vector<std::pair<std::string_view, Pusher>> constants;
  // By Side.
  std::optional<Members> members[2];
};

const Members& MembersOf(const Type& type, Side side);

}  // namespace Runtime::Lua
