#pragma once

#include <array>
#include <type_traits>

#include "runtime/core/numbers.h"
#include "runtime/lua/binding.h"
#include "runtime/lua/call.h"
#include "runtime/lua/exports.h"
#include "runtime/lua/type_names.h"

// The code between the Lua stack and a C++ function or field, made once for each signature.
namespace Runtime::Lua {

template <class T>
concept Assignable = !std::is_const_v<T> && requires(T slot, lua_State* lua) { slot = Marshal<T>::Read(lua, 0); };

// Pushes a variable: live when its type allows, else by value.
template <class T>
int PushVariable(lua_State* lua, T& variable, [[maybe_unused]] int owner) {
  if constexpr (requires { Marshal<std::remove_const_t<T>>::Live(); } && !std::is_const_v<T>) {
    PushView(lua, Marshal<T>::Live(), &variable, owner);
  } else {
    Push(lua, variable);
  }
  return 1;
}

struct FieldPlace {
  const Type* owner;
  ptrdiff_t offset;
};

template <class T>
T& FieldOfSelf(lua_State* lua, const Overload& field) {
  const auto place = field.As<FieldPlace>();
  return *reinterpret_cast<T*>(static_cast<std::byte*>(ReadInstance(lua, 1, *place.owner)) + place.offset);
}

template <class T>
int GetField(lua_State* lua, const Overload& field) {
  return PushVariable(lua, FieldOfSelf<T>(lua, field), 1);
}

template <class T>
int SetField(lua_State* lua, const Overload& field) {
  FieldOfSelf<T>(lua, field) = Marshal<T>::Read(lua, 2);
  return 0;
}

template <class T>
int GetVariable(lua_State* lua, const Overload& variable) {
  return PushVariable(lua, *variable.As<T*>(), 0);
}

template <class T>
int SetVariable(lua_State* lua, const Overload& variable) {
  *variable.As<T*>() = Marshal<T>::Read(lua, 1);
  return 0;
}

// `Parameters` begin with the object when `Function` is a method.
template <class Function, class Result, class Indices, class... Parameters>
struct Signature;

template <class Function, class Result, size_t... Index, class... Parameters>
struct Signature<Function, Result, std::index_sequence<Index...>, Parameters...> {
  static constexpr Overload::Matcher kMatchers[] = {MarshalOf<Parameters>::Match..., nullptr};
  static constexpr Overload::Namer kNames[] = {&TypeName<Result>, &TypeName<Parameters>...};
  static constexpr bool kTakesRest = (std::same_as<std::remove_cvref_t<Parameters>, Values> || ...);

  // Inlined into Entry, which is the way in for most calls.
  [[gnu::always_inline]] static int Thunk([[maybe_unused]] lua_State* lua, const Overload& overload) {
    const auto function = overload.As<Function>();
    using Plain = std::remove_reference_t<Result>;
    if constexpr (std::is_void_v<Result>) {
      std::invoke(function, MarshalOf<Parameters>::Read(lua, Index + 1)...);
      return 0;
    } else if constexpr (std::is_reference_v<Result> && !std::is_const_v<Plain> && Container<std::remove_cv_t<Plain>>) {
      // A container that is handed out by reference is taken to be a member of the first argument.
      Plain& container = std::invoke(function, MarshalOf<Parameters>::Read(lua, Index + 1)...);
      return PushVariable(lua, container, sizeof...(Index) > 0 ? 1 : 0);
    } else {
      const int top = Top(lua);
      Push(lua, std::invoke(function, MarshalOf<Parameters>::Read(lua, Index + 1)...));
      return Top(lua) - top;
    }
  }

  // Lua calls this straight for a function that has only this overload. More arguments than parameters take the full
  // dispatch, which allows trailing nils and names what was passed.
  static int Entry(lua_State* lua) {
    int argumentCount = 0;
    const Overload& overload = CalledOverload(lua, argumentCount);
    if (argumentCount > static_cast<int>(sizeof...(Parameters)) && !kTakesRest) return DispatchCall(lua);
    try {
      const HostCall call;
      return Thunk(lua, overload);
    } catch (const std::exception& error) {
      RaiseFailedCall(lua, error, argumentCount);
    }
  }

  static Overload Bind(Function function) {
    Overload overload(&Thunk, function);
    overload.entry = &Entry;
    overload.parameters = {kMatchers, sizeof...(Parameters)};
    overload.names = kNames;
    overload.takesRest = kTakesRest;
    return overload;
  }
};

// A field or variable of type T, read or written through `thunk`.
template <class T, class Target>
Overload Variable(Overload::Thunk thunk, Target target) {
  static constexpr Overload::Namer kNames[] = {&TypeName<T>};
  Overload overload(thunk, target);
  overload.names = kNames;
  return overload;
}

template <class Function, class Result, class... Parameters>
using SignatureOf = Signature<Function, Result, std::index_sequence_for<Parameters...>, Parameters...>;

template <class Result, class... Parameters>
Overload Bind(Result (*function)(Parameters...)) {
  return SignatureOf<decltype(function), Result, Parameters...>::Bind(function);
}
template <class Result, class Class, class... Parameters>
Overload Bind(Result (Class::*method)(Parameters...)) {
  return SignatureOf<decltype(method), Result, Class&, Parameters...>::Bind(method);
}
template <class Result, class Class, class... Parameters>
Overload Bind(Result (Class::*method)(Parameters...) const) {
  return SignatureOf<decltype(method), Result, Class&, Parameters...>::Bind(method);
}
template <class Lambda>
  requires std::is_class_v<Lambda>
Overload Bind(Lambda lambda) {
  return Bind(+lambda);
}

// Templates and clips can call the simplest methods by name, without Lua.
template <class T>
concept SimpleArgument = std::is_arithmetic_v<T> || std::same_as<T, std::string> || std::same_as<T, std::string_view>;

template <SimpleArgument T>
auto FromSimpleValue(const Value& value) {
  if constexpr (std::same_as<T, bool>) {
    return value == Value(true);
  } else if constexpr (std::integral<T>) {
    return ToInteger<T>(value.AsNumber().value_or(0));
  } else if constexpr (std::floating_point<T>) {
    return static_cast<T>(value.AsNumber().value_or(0));
  } else {
    return value.ToString();
  }
}

Overload BindMethod(auto method) { return Bind(method); }

template <class Class, class... Parameters>
  requires(sizeof...(Parameters) <= 1 && (SimpleArgument<std::remove_cvref_t<Parameters>> && ...))
Overload BindMethod(void (Class::*method)(Parameters...)) {
  Overload overload = Bind(method);
  overload.callFromHost = [](const Instance& self, const Overload& called, [[maybe_unused]] const Value& argument) {
    (self.As<Class>()->*called.As<decltype(method)>())(FromSimpleValue<std::remove_cvref_t<Parameters>>(argument)...);
  };
  return overload;
}

}  // namespace Runtime::Lua
