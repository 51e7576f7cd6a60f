#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "runtime/core/callback.h"
#include "runtime/core/event.h"
#include "runtime/core/handle.h"
#include "runtime/lua/reference.h"
#include "runtime/reflect/type.h"
#include "runtime/reflect/value.h"

// What a C++ type is called where the scripts' reference lists it: a Lua type, or the class under Host that it crosses
// as. It follows the marshals of marshal.h.
namespace Runtime::Lua {

template <class T>
std::string TypeName();

// The name of the class that a handle or pointer holds, read from the holder's own type information: where the holder
// is named, the held class may be only declared.
std::string HeldTypeName(const std::type_info& holder);

namespace Naming {

template <class T>
struct Of {
  static std::string Name() {
    if constexpr (std::is_void_v<T>) {
      return "";
    } else if constexpr (std::same_as<T, bool>) {
      return "boolean";
    } else if constexpr (std::integral<T>) {
      return "integer";
    } else if constexpr (std::floating_point<T>) {
      return "number";
    } else if constexpr (std::same_as<T, std::string> || std::same_as<T, std::string_view> ||
                         std::same_as<T, const char*>) {
      return "string";
    } else if constexpr (std::same_as<T, Value>) {
      return "any";
    } else if constexpr (std::same_as<T, Values>) {
      return "...";
    } else if constexpr (std::same_as<T, Type> || std::same_as<T, const Type*>) {
      return "class";
    } else if constexpr (std::same_as<T, Function>) {
      return "function";
    } else if constexpr (std::derived_from<T, Reference>) {
      return "table";
    } else if constexpr (std::is_pointer_v<T>) {
      return HeldTypeName(typeid(T));
    } else if constexpr (requires(T event) { event.Add(typename T::Handler()); }) {
      return "event";
    } else {
      return TypeOf<T>().name;
    }
  }
};

template <class T>
struct Of<Handle<T>> {
  static std::string Name() { return HeldTypeName(typeid(Handle<T>)); }
};
template <class T>
struct Of<std::shared_ptr<T>> {
  static std::string Name() { return HeldTypeName(typeid(std::shared_ptr<T>)); }
};
template <class T>
struct Of<std::optional<T>> {
  static std::string Name() { return TypeName<T>() + "?"; }
};
template <class T>
struct Of<std::vector<T>> {
  static std::string Name() { return "list of " + TypeName<T>(); }
};
template <class... T>
struct Of<std::tuple<T...>> {
  static std::string Name() {
    std::string names;
    ((names += (names.empty() ? "" : ", ") + TypeName<T>()), ...);
    return names;
  }
};
template <class First, class Second>
struct Of<std::pair<First, Second>> : Of<std::tuple<First, Second>> {};
template <class Key, class Mapped, class... Rest>
struct Of<std::map<Key, Mapped, Rest...>> {
  static std::string Name() { return "map of " + TypeName<Key>() + " to " + TypeName<Mapped>(); }
};
template <class Key, class Mapped, class... Rest>
struct Of<std::unordered_map<Key, Mapped, Rest...>> : Of<std::map<Key, Mapped>> {};
// A shared list or map is live in the scripts, as one that is a field is.
template <class T>
struct Of<std::shared_ptr<std::vector<T>>> : Of<std::vector<T>> {};
template <class T>
struct Of<std::shared_ptr<const std::vector<T>>> : Of<std::vector<T>> {};
template <class Key, class Mapped, class... Rest>
struct Of<std::shared_ptr<std::map<Key, Mapped, Rest...>>> : Of<std::map<Key, Mapped>> {};
template <class Signature>
struct Of<Callback<Signature>> {
  static std::string Name() { return "function"; }
};

}  // namespace Naming

template <class T>
std::string TypeName() {
  return Naming::Of<std::remove_cvref_t<T>>::Name();
}

}  // namespace Runtime::Lua
