/*
 * Chooses at compile time how each C++ type crosses to and from Lua. Push, FinishCall and CallHost
 * look up a Marshal, and composite ones such as optional, vector and map hand each part to the
 * Marshal of its own type. Containers and events also describe themselves by a ContainerAccess, a
 * set of plain functions over void*, which Live hands to AsContainer together with the Type.
 * Callbacks cross both ways: a Lua function becomes a Target that calls through a Frame, and a
 * host callback becomes a Lua closure.
 */
#pragma once

#include <limits>
#include <map>
#include <optional>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "runtime/core/event.h"
#include "runtime/lua/frame.h"
#include "runtime/lua/stack.h"

// How each kind of C++ type crosses the boundary. A Marshal has
//   Fit Match(lua, index)     how well the value there suits,
//   T or T& Read(lua, index)  that value, or a Mismatch,
//   void Push(lua, value)
// and, when scripts can edit the thing in place, Type& Live().
namespace Runtime::Lua {

// A described class. An Object is referred to; anything else is copied unless it travels in a shared_ptr.
template <class T>
struct Marshal {
  // This template is the fallback, so a scalar or pointer without a specialization of its own
  // stops here at compile time.
  static_assert(std::is_class_v<T>, "This type cannot cross to Lua.");

  static Fit Match(lua_State* lua, int index) { return FitInstance(lua, index, TypeOf<T>(), false); }
  static T& Read(lua_State* lua, int index) { return *static_cast<T*>(ReadInstance(lua, index, TypeOf<T>())); }
  // The order of the cases matters. An Object crosses by its id even if it could also be copied. A
  // type with shared_from_this crosses as itself and must already belong to a shared_ptr, or
  // std::bad_weak_ptr is thrown. What is left is copied, as plain bytes where the type and its
  // alignment allow it and otherwise into a new shared_ptr.
  static void Push(lua_State* lua, const T& value) {
    if constexpr (std::derived_from<T, Object>) {
      PushObject(lua, static_cast<const Object&>(value).Id());
    } else if constexpr (requires { value.shared_from_this(); }) {
      PushShared(lua, Instance::Of(value.shared_from_this()));
    } else if constexpr (std::is_trivially_copyable_v<T> && alignof(T) <= alignof(void*)) {
      const T copy = value;  // making the userdata may run a script's finaliser, which could free the original
      PushCopy(lua, TypeOf<T>(), &copy, sizeof(T));
    } else {
      PushShared(lua, Instance::Of(std::make_shared<T>(value)));
    }
  }
  // A trivially copyable type has no Live, so asking for one fails to compile instead of offering
  // edits to a mere copy.
  static Type& Live()
    requires(!std::is_trivially_copyable_v<T>)
  {
    return TypeOf<T>();
  }
};

template <class T>
void Push(lua_State* lua, const T& value) {
  // The const matters for literals: "abc" deduces T as char[4], and decaying const char[4] gives
  // const char*, which has a Marshal, while char[4] alone would give char*, which has none.
  Marshal<std::decay_t<const T>>::Push(lua, value);
}

// Strips reference and const, so that a parameter declared as const std::string& finds the Marshal
// of std::string.
template <class T>
using MarshalOf = Marshal<std::remove_cvref_t<T>>;

template <>
struct Marshal<std::nullptr_t> {
  static void Push(lua_State* lua, std::nullptr_t) { PushNil(lua); }
};

// bool satisfies std::integral too, but a full specialization wins over the constrained one below.
template <>
struct Marshal<bool> {
  static constexpr auto Match = FitBool;
  static constexpr auto Read = ReadBool;
  static constexpr auto Push = PushBool;
};

template <std::integral T>
struct Marshal<T> {
  static constexpr auto Match = FitInteger;
  static T Read(lua_State* lua, int index) {
    // An unsigned 64-bit number crosses by its bits.
    using Limits = std::numeric_limits<std::conditional_t<sizeof(T) == sizeof(int64_t), int64_t, T>>;
    // For uint8_t the bounds are 0 and 255. For uint64_t they are those of int64_t, so 2^64 - 1 is
    // pushed as -1, and -1 reads back as 2^64 - 1.
    return static_cast<T>(ReadInteger(lua, index, Limits::min(), Limits::max()));
  }
  static void Push(lua_State* lua, T number) { PushInteger(lua, static_cast<int64_t>(number)); }
};

template <std::floating_point T>
struct Marshal<T> {
  static constexpr auto Match = FitNumber;
  static T Read(lua_State* lua, int index) { return static_cast<T>(ReadNumber(lua, index)); }
  static constexpr auto Push = PushNumber;
};

template <class T>
  requires std::is_enum_v<T>
struct Marshal<T> {
  // Matching looks at the integer alone; the enum's own Type comes into play only in Read.
  static constexpr auto Match = FitInteger;
  static T Read(lua_State* lua, int index) { return static_cast<T>(ReadEnum(lua, index, TypeOf<T>())); }
  static void Push(lua_State* lua, T enumerator) { PushInteger(lua, static_cast<int64_t>(enumerator)); }
};

template <class T>
  requires std::same_as<T, std::string> || std::same_as<T, std::string_view>
struct Marshal<T> {
  static constexpr auto Match = FitText;
  // As a std::string_view the result still points at the characters ReadText found, so it must not
  // outlive the Lua string; a std::string owns a copy.
  static T Read(lua_State* lua, int index) { return T(ReadText(lua, index)); }
  static constexpr auto Push = PushText;
};

template <>
struct Marshal<const char*> {
  static constexpr auto Push = PushText;
};

template <>
struct Marshal<Value> {
  static Fit Match(lua_State*, int) { return Fit::Coerced; }
  static constexpr auto Read = ReadValue;
  static constexpr auto Push = PushValue;
};

template <>
struct Marshal<Values> {
  static Fit Match(lua_State*, int) { return Fit::Coerced; }
  // Stands for a run of values instead of one: FinishCall asks for all results when the Result is
  // Values, and reads them from the frame's first slot on.
  static Values Read(lua_State* lua, int first);
  static void Push(lua_State* lua, const Values& values);
};

template <>
struct Marshal<Type> {
  static constexpr auto Match = FitType;
  static constexpr auto Read = ReadType;
  static constexpr auto Push = PushType;
};

// A class that a script may leave out.
template <>
struct Marshal<const Type*> {
  static Fit Match(lua_State* lua, int index) { return IsNil(lua, index) ? Fit::Loose : FitType(lua, index); }
  static const Type* Read(lua_State* lua, int index) { return IsNil(lua, index) ? nullptr : &ReadType(lua, index); }
};

template <>
struct Marshal<Reference> {
  static void Push(lua_State* lua, const Reference& reference) { reference.Push(lua); }
};

template <class T>
  requires std::derived_from<T, Table> || std::same_as<T, Function>
struct Marshal<T> : Marshal<Reference> {
  using Plain = std::conditional_t<std::same_as<T, Function>, Function, Table>;
  static constexpr Kind kKind = std::same_as<T, Function> ? Kind::Function : Kind::Table;

  static Fit Match(lua_State* lua, int index) { return FitReference(lua, index, kKind); }
  static T Read(lua_State* lua, int index) {
    // T needs only a default constructor: the reference is assigned to its Table or Function part,
    // and whatever else a derived class holds keeps its default.
    T result;
    static_cast<Plain&>(result) = Plain(ReadReference(lua, index, kKind));
    return result;
  }
};

template <class T>
struct Marshal<Handle<T>> {
  static Fit Match(lua_State* lua, int index) { return FitInstance(lua, index, TypeOf<T>(), true); }
  static Handle<T> Read(lua_State* lua, int index) {
    return ReadNullable(lua, index, TypeOf<T>()).template AsHandle<T>();
  }
  static void Push(lua_State* lua, const Handle<T>& object) { PushObject(lua, object.Id()); }
};

// So that `this` can be an argument.
template <class T>
  requires std::derived_from<T, Object>
struct Marshal<T*> {
  // Null turns into a default ObjectId, so the pointer is not followed.
  static void Push(lua_State* lua, const Object* object) { PushObject(lua, object ? object->Id() : ObjectId()); }
};

template <class T>
struct Marshal<std::optional<T>> {
  static Fit Match(lua_State* lua, int index) { return IsNil(lua, index) ? Fit::Loose : Marshal<T>::Match(lua, index); }
  static std::optional<T> Read(lua_State* lua, int index) {
    // Nil is settled before T sees it: an optional vector reads nil as nullopt, where a plain
    // vector would read it as an empty list.
    if (IsNil(lua, index)) return std::nullopt;
    return Marshal<T>::Read(lua, index);
  }
  static void Push(lua_State* lua, const std::optional<T>& value) {
    value ? Marshal<T>::Push(lua, *value) : PushNil(lua);
  }
};

// Several results.
template <class... T>
struct Marshal<std::tuple<T...>> {
  static void Push(lua_State* lua, const std::tuple<T...>& values) {
    Reserve(lua, sizeof...(T));
    // The fold runs from left to right, so the first element lies deepest and the last ends on
    // top.
    std::apply([lua](const auto&... value) { (Lua::Push(lua, value), ...); }, values);
  }
};
// The pair converts to a tuple of the same two types when Push is called, so it needs no code of
// its own.
template <class First, class Second>
struct Marshal<std::pair<First, Second>> : Marshal<std::tuple<First, Second>> {};

// ---- Lists, maps and events ----

// What the members of a container (containers.cpp) need of its C++ type. Keys and values are stack indices.
struct ContainerAccess {
  // Tells which pointers may be called: a list has no pushKeys, a map no insert, and an event no
  // get, set or pushKeys. Those are null.
  enum class Form { List, Map, Event } form;
  size_t (*count)(void* container);
  void (*clear)(void* container);
  void (*get)(lua_State* lua, void* container, int key);                // pushes nil for a key that a map lacks
  void (*set)(lua_State* lua, void* container, int key, int value);     // of a list or map
  void (*insert)(lua_State* lua, void* container, int key, int value);  // of a list or event
  // For an event, `key` is the stack index of the handler to remove, not of a position.
  bool (*erase)(lua_State* lua, void* container, int key);
  void (*pushKeys)(lua_State* lua, void* container);  // of a map, as a list
};

// Gives `type` the members of its form, the first time.
Type& AsContainer(Type& type, const ContainerAccess& access);
// A position from 0 up to, and not including, `limit`.
size_t ReadPosition(lua_State* lua, int index, size_t limit);

// Vectors, maps and events all satisfy this, since each of their Marshals has a kAccess.
template <class T>
concept Container = requires { Marshal<T>::kAccess; };

// Taken from a host container of the same type, from a Lua table, or as empty from nil.
template <class T, class Self>
struct ContainerMarshal {
  static T& At(void* container) { return *static_cast<T*>(container); }
  static size_t Count(void* container) { return At(container).size(); }
  // Swapping with a fresh container also gives back the memory that clear() may keep, and the old
  // elements are destroyed only after the container is already empty.
  static void Clear(void* container) { T().swap(At(container)); }
  static Type& Live() { return AsContainer(TypeOf<T>(), Self::kAccess); }

  static Fit Match(lua_State* lua, int index) {
    const Kind kind = KindAt(lua, index);
    // A table is converted and nil counts as empty, each with a fixed Fit; anything else has to be
    // an instance of this container type.
    return kind == Kind::Table ? Fit::Loose : kind == Kind::Nil ? Fit::Coerced : FitInstance(lua, index, Live(), false);
  }
  static T Read(lua_State* lua, int index) {
    const Kind kind = KindAt(lua, index);
    if (kind == Kind::Nil) return {};
    // Returned by value, so even a host container arrives as a copy and later edits to it do not
    // reach the script's. The shared_ptr Marshal is the one that can share it.
    return kind == Kind::Table ? Self::FromTable(lua, index) : At(ReadInstance(lua, index, Live()));
  }
  static void Push(lua_State* lua, const T& container) {
    // Called for its effect: the Type must have its members before a script gets hold of an
    // instance.
    Live();
    PushShared(lua, Instance::Of(std::make_shared<T>(container)));
  }
};

template <class T>
struct Marshal<std::vector<T>> : ContainerMarshal<std::vector<T>, Marshal<std::vector<T>>> {
  using Marshal::ContainerMarshal::At;

  static std::vector<T> FromTable(lua_State* lua, int table) {
    std::vector<T> list;
    // An element of the wrong kind throws out of the loop, and the half-built list is dropped with
    // it.
    ForEachElement(lua, table, [&](int element) { list.push_back(Marshal<T>::Read(lua, element)); });
    return list;
  }
  // `beyond` widens the range for Insert. In a list of 3, Get, Set and Erase take positions 0 to 2
  // while Insert takes 0 to 3, where 3 appends; in an empty list only Insert has a valid position,
  // 0.
  static auto Seek(lua_State* lua, void* list, int key, size_t beyond = 0) {
    return At(list).begin() + ReadPosition(lua, key, At(list).size() + beyond);
  }
  // Pushes a copy of the element, because a finaliser run by the push could change the list under
  // a reference. The conversion also turns the proxy of a std::vector<bool> into a real bool.
  static void Get(lua_State* lua, void* list, int key) { Marshal<T>::Push(lua, T(*Seek(lua, list, key))); }
  // The right side of an assignment is evaluated first, so the iterator is taken only after the
  // value has been read.
  static void Set(lua_State* lua, void* list, int key, int value) {
    *Seek(lua, list, key) = Marshal<T>::Read(lua, value);
  }
  static void Insert(lua_State* lua, void* list, int key, int value) {
    // Read before Seek for the same reason as in Set: no iterator is held while the value is
    // converted.
    T element = Marshal<T>::Read(lua, value);
    At(list).insert(Seek(lua, list, key, 1), std::move(element));
  }
  static bool Erase(lua_State* lua, void* list, int key) {
    At(list).erase(Seek(lua, list, key));
    // Unlike a map, a list has no case of nothing to erase, since a position must lie within it.
    return true;
  }

  static constexpr ContainerAccess kAccess = {
      ContainerAccess::Form::List, Marshal::Count, Marshal::Clear, Get, Set, Insert, Erase, nullptr};
};

template <class Map>
struct MapMarshal : ContainerMarshal<Map, MapMarshal<Map>> {
  using MapMarshal::ContainerMarshal::At;
  using Keys = Marshal<typename Map::key_type>;
  using Mapped = Marshal<typename Map::mapped_type>;

  static Map FromTable(lua_State* lua, int table) {
    Map map;
    // If two Lua keys read as the same C++ key, the one visited later wins.
    ForEachEntry(lua, table, [&](int key, int value) { Set(lua, &map, key, value); });
    return map;
  }
  static void Get(lua_State* lua, void* map, int key) {
    const auto found = At(map).find(Keys::Read(lua, key));
    // The mapped value is copied before the push, as in the list's Get, in case a finaliser erases
    // the entry.
    found == At(map).end() ? PushNil(lua) : Mapped::Push(lua, typename Map::mapped_type(found->second));
  }
  static void Set(lua_State* lua, void* map, int key, int value) {
    // Both reads are done before the map is touched, so a Mismatch in either leaves it unchanged.
    At(map).insert_or_assign(Keys::Read(lua, key), Mapped::Read(lua, value));
  }
  static bool Erase(lua_State* lua, void* map, int key) { return At(map).erase(Keys::Read(lua, key)) > 0; }
  // The keys are a snapshot, so the map can be changed while a script walks them. They come sorted
  // from a std::map and in no set order from an unordered_map.
  static void PushKeys(lua_State* lua, void* map) {
    std::vector<typename Map::key_type> keys;
    for (const auto& entry : At(map)) keys.push_back(entry.first);
    Lua::Push(lua, keys);
  }

  static constexpr ContainerAccess kAccess = {
      ContainerAccess::Form::Map, MapMarshal::Count, MapMarshal::Clear, Get, Set, nullptr, Erase, PushKeys};
};
template <class... T>
struct Marshal<std::map<T...>> : MapMarshal<std::map<T...>> {};
template <class... T>
struct Marshal<std::unordered_map<T...>> : MapMarshal<std::unordered_map<T...>> {};

template <class Qualified>
struct Marshal<std::shared_ptr<Qualified>> {
  using T = std::remove_const_t<Qualified>;

  static Fit Match(lua_State* lua, int index) {
    if (Container<T> && KindAt(lua, index) == Kind::Table) return Fit::Loose;
    return FitInstance(lua, index, TypeOf<T>(), true);
  }
  // Nil gives a null pointer, and an instance that can be shared gives joint ownership, so edits
  // reach the script's own. Otherwise a container is converted or copied into a new one that
  // shares nothing with its source, and any other type is a Mismatch. The const of a
  // shared_ptr<const T> plays no part here.
  static std::shared_ptr<T> Read(lua_State* lua, int index) {
    if (IsNil(lua, index)) return nullptr;
    if (FitInstance(lua, index, TypeOf<T>(), false) != Fit::None) {
      if (auto shared = ReadNullable(lua, index, TypeOf<T>()).template AsShared<T>()) return shared;
    }
    // A table, or a part of an Object, cannot be shared as it is.
    if constexpr (Container<T>) return std::make_shared<T>(Marshal<T>::Read(lua, index));
    throw Mismatch(lua, index, TypeOf<T>().name);
  }
  static void Push(lua_State* lua, const std::shared_ptr<Qualified>& record) {
    if constexpr (Container<T>) Marshal<T>::Live();
    record ? PushShared(lua, Instance::Of(record)) : PushNil(lua);
  }
};

// ---- Calls in both directions ----

// Calls the function that lies first in the frame with what follows it and then `arguments`.
template <class Result, class... Arguments>
Result FinishCall(const Frame& frame, const Arguments&... arguments) {
  Reserve(frame.State(), sizeof...(Arguments));
  (Push(frame.State(), arguments), ...);
  // Lua pads missing results with nil, so when one is asked for, a function that returns nothing
  // still leaves a slot to read: an optional becomes nullopt.
  frame.Invoke(std::is_void_v<Result> ? 0 : std::same_as<Result, Values> ? Frame::kAllResults : 1);
  if constexpr (!std::is_void_v<Result>) return frame.Take(Marshal<Result>::Read);
}

// The Lua function behind a callback.
struct ScriptTarget {
  // Kept outside the Marshal template so that FunctionOf can look for it without naming the Target
  // of each signature.
  Function function;
};

// Null when the callback is the host's.
template <class Signature>
Function FunctionOf(const Callback<Signature>& callback) {
  // A cast across to the other base of Target. It gives null for a host's target and for an empty
  // callback alike.
  const auto* script = dynamic_cast<const ScriptTarget*>(callback.GetTarget().get());
  return script ? script->function : nullptr;
}

template <class Result, class... Parameters>
struct Marshal<Callback<Result(Parameters...)>> {
  using Host = Callback<Result(Parameters...)>;

  struct Target final : Host::Target, ScriptTarget {
    Result Invoke(Parameters... arguments) override {
      // Must come before the Frame, which throws for a null reference. An expired callback, like
      // one whose environment has closed, answers a default Result and calls nothing.
      if (IsExpired()) return Result();
      const Frame frame(function);
      if (!frame) return Result();
      return FinishCall<Result>(frame, arguments...);
    }
    bool IsExpired() const override { return !function; }
  };

  static Fit Match(lua_State* lua, int index) { return FitReference(lua, index, Kind::Function); }
  static Host Read(lua_State* lua, int index) {
    if (IsNil(lua, index)) return nullptr;
    auto target = std::make_shared<Target>();
    target->function = Marshal<Function>::Read(lua, index);
    // Each Read makes a new Target, so the identity is taken from the environment and the function
    // instead. Two Reads of one Lua function then carry equal identities, which matters to Remove
    // on an event, as it is given a fresh Read of the handler.
    target->identity.owner = reinterpret_cast<uintptr_t>(target->function.GetEnvironment().get());
    target->identity.function[0] = reinterpret_cast<uintptr_t>(target->function.Identity());
    return Host(std::shared_ptr<typename Host::Target>(std::move(target)));
  }
  static void Push(lua_State* lua, const Host& callback) {
    if (!callback) return PushNil(lua);
    // A callback that came from Lua goes back as its own function, so a round trip adds no
    // wrapper. A host callback is captured by value, and the closure keeps its own copy.
    if (const Function function = FunctionOf(callback)) return function.Push(lua);
    PushClosure(
        lua, [callback](lua_State* lua) { return CallHost(lua, callback, std::index_sequence_for<Parameters...>()); });
  }

  template <size_t... Index>
  static int CallHost([[maybe_unused]] lua_State* lua, const Host& callback, std::index_sequence<Index...>) {
    if constexpr (std::is_void_v<Result>) {
      // Index counts from 0 and Lua's arguments from 1. The compiler may read them in any order,
      // which works because each is read by its fixed position.
      callback(MarshalOf<Parameters>::Read(lua, Index + 1)...);
      return 0;
    } else {
      Lua::Push(lua, callback(MarshalOf<Parameters>::Read(lua, Index + 1)...));
      return 1;
    }
  }
};

template <class T>
  requires requires(T event) { event.Add(typename T::Handler()); }
// Recognises an event by its shape, a Handler type and an Add that takes one. There is no Push, so
// an event cannot be handed over by value.
struct Marshal<T> {
  using Handlers = Marshal<typename T::Handler>;

  static T& At(void* event) { return *static_cast<T*>(event); }
  // An event that a host operation is given, as it lives in its owner.
  static Fit Match(lua_State* lua, int index) { return FitInstance(lua, index, Live(), false); }
  static T& Read(lua_State* lua, int index) { return At(ReadInstance(lua, index, Live())); }
  static size_t Count(void* event) { return At(event).Count(); }
  static void Clear(void* event) { At(event).Clear(); }
  // The unnamed position is ignored: a handler is added without a place of its own.
  static void Add(lua_State* lua, void* event, int, int handler) { At(event).Add(Handlers::Read(lua, handler)); }
  static bool Remove(lua_State* lua, void* event, int handler) {
    return At(event).Remove(Handlers::Read(lua, handler));
  }
  static Type& Live() { return AsContainer(TypeOf<T>(), kAccess); }

  static constexpr ContainerAccess kAccess = {
      ContainerAccess::Form::Event, Count, Clear, nullptr, nullptr, Add, Remove, nullptr};
};

}  // namespace Runtime::Lua
