#pragma once

#include <bit>
#include <initializer_list>
#include <tuple>

#include "runtime/lua/thunks.h"
#include "runtime/reflect/shape.h"

// A class is described once, at the foot of its source file and inside its namespace. The one descriptor serves
// templates, cloning, animation, JSON and Lua. Base classes are found without being named.
//
//   REFLECT(Lantern, type) {
//     type.Saved("m_Glow", &Lantern::m_Glow);  // a private member: the class says REFLECTED(Lantern);
//     type.Field("OnLit", &Lantern::OnLit);
//     type.Property("Colour", &Lantern::Colour, &Lantern::SetColour);
//     type.Method("Light", &Lantern::Light, Defaults(0.3f));
//   }
#define REFLECT(Class, type)                                                           \
  void Describe(::Runtime::Descriptor<Class>&);                                        \
  ZUVI_DEFER(::Runtime::Descriptor<Class> type; type.MakeCreatable(); Describe(type);) \
  void Describe([[maybe_unused]] ::Runtime::Descriptor<Class>& type)

// More members for a class that is described elsewhere, such as extension operations.
#define REFLECT_MORE(Class, type) ZUVI_DESCRIBE(::Runtime::Descriptor<Class>, (), type, ZUVI_UNIQUE(DescribeMore))

// Static members under a name of their own, such as the functions of a namespace. May be repeated for one name.
#define REFLECT_STATICS(name, type) \
  ZUVI_DESCRIBE(::Runtime::StaticDescriptor, (::Runtime::Type::Named(name)), type, ZUVI_UNIQUE(DescribeStatics))

// REFLECT_ENUM(Season, Spring, Summer). Scripts and templates are held to these values, unless the enumeration is open.
#define REFLECT_ENUM(Enum, ...) \
  ZUVI_DEFER(using enum Enum; ::Runtime::DescribeEnum<Enum>(#__VA_ARGS__, {__VA_ARGS__}, true);)
#define REFLECT_OPEN_ENUM(Enum, ...) \
  ZUVI_DEFER(using enum Enum; ::Runtime::DescribeEnum<Enum>(#__VA_ARGS__, {__VA_ARGS__}, false);)

#define ZUVI_PASTE(a, b) a##b
#define ZUVI_JOIN(a, b) ZUVI_PASTE(a, b)
#define ZUVI_UNIQUE(stem) ZUVI_JOIN(stem, __COUNTER__)
#define ZUVI_DEFER(...) static const bool ZUVI_UNIQUE(kDeferred) = ::Runtime::Type::Defer([] { __VA_ARGS__ });
#define ZUVI_DESCRIBE(Builder, arguments, type, Function)    \
  static void Function(Builder&);                            \
  ZUVI_DEFER(auto type = Builder arguments; Function(type);) \
  static void Function(Builder& type)

namespace Runtime {

// The values of the last parameters, for a script that leaves them out or passes nil.
template <class... T>
Lua::Defaults Defaults(T... values) {
  return {[values](lua_State* lua) { Lua::Push(lua, values); }...};
}

// Picks one of several overloads by its parameters: Overloaded<float, float>(&Lantern::Move).
template <class... Parameters>
struct OverloadPicker {
  template <class Result>
  constexpr auto operator()(Result (*function)(Parameters...)) const {
    return function;
  }
  template <class Result, class Class>
  constexpr auto operator()(Result (Class::*method)(Parameters...)) const {
    return method;
  }
  template <class Result, class Class>
  constexpr auto operator()(Result (Class::*method)(Parameters...) const) const {
    return method;
  }
};
template <class... Parameters>
inline constexpr OverloadPicker<Parameters...> Overloaded;

// A function given to a descriptor is a pointer to a function or method, or a lambda without captures. A name given
// more than once has overloads. Names must be literals.
class StaticDescriptor {
 public:
  explicit StaticDescriptor(Type& type) : m_Type(type), m_Exports(*type.exports) { type.MarkDescribed(); }

  // The place under `Host`, when that is not the C++ name.
  void Name(std::string_view name) { m_Type.name = name; }

  void Static(std::string_view name, auto function, Lua::Defaults defaults = {}) {
    m_Exports.Add(Lua::Role::Static, name, Lua::Bind(function), std::move(defaults));
  }
  void StaticProperty(std::string_view name, auto getter) {
    m_Exports.Add(Lua::Role::StaticGetter, name, Lua::Bind(getter));
  }
  void StaticProperty(std::string_view name, auto getter, auto setter) {
    StaticProperty(name, getter);
    m_Exports.Add(Lua::Role::StaticSetter, name, Lua::Bind(setter));
  }
  template <class T>
  void StaticField(std::string_view name, T* variable) {
    m_Exports.Add(Lua::Role::StaticGetter, name, Lua::Variable<T>(&Lua::GetVariable<T>, variable));
    if constexpr (Lua::Assignable<T>) {
      m_Exports.Add(Lua::Role::StaticSetter, name, Lua::Variable<T>(&Lua::SetVariable<T>, variable));
    }
  }
  void Constant(std::string_view name, auto value) { m_Exports.constants.emplace_back(name, Defaults(value).front()); }

 protected:
  Type& m_Type;
  Lua::Exports& m_Exports;
};

template <class T>
class Descriptor : public StaticDescriptor {
 public:
  Descriptor() : StaticDescriptor(TypeOf<T>()) {}

  // Set by templates, copied by cloning, animated by clips and carried by JSON. Scripts do not see it. Attributes, of
  // classes derived from FieldAttribute, tell more of it.
  template <class Member, class Owner, std::derived_from<FieldAttribute>... Attributes>
  void Saved(std::string_view name, Member Owner::* member, Attributes... attributes) {
    m_Type.ownSaved.push_back({name,
                               &kShapeOf<Member>,
                               OffsetOf<Member>(member),
                               {std::make_shared<const Attributes>(std::move(attributes))...}});
  }

  // Read and written by scripts. Lists, maps, events and records with parts of their own are live; the rest is copied.
  template <class Member, class Owner>
  void Field(std::string_view name, Member Owner::* member) {
    ReadOnly(name, member);
    if constexpr (Lua::Assignable<Member>) {
      m_Exports.Add(Lua::Role::Setter, name, Lua::Variable<Member>(&Lua::SetField<Member>, Place<Member>(member)));
    }
  }
  template <class Member, class Owner>
  void ReadOnly(std::string_view name, Member Owner::* member) {
    m_Exports.Add(Lua::Role::Getter, name, Lua::Variable<Member>(&Lua::GetField<Member>, Place<Member>(member)));
  }
  void SavedAndField(std::string_view name, auto member) { SavedAndField(name, name, member); }
  void SavedAndField(std::string_view savedName, std::string_view fieldName, auto member) {
    Saved(savedName, member);
    Field(fieldName, member);
  }

  // A function that is not a method takes the object first: as a Handle if it accepts a destroyed one.
  void Property(std::string_view name, auto getter) { m_Exports.Add(Lua::Role::Getter, name, Lua::Bind(getter)); }
  void Property(std::string_view name, auto getter, auto setter) {
    Property(name, getter);
    m_Exports.Add(Lua::Role::Setter, name, Lua::Bind(setter));
  }
  void Method(std::string_view name, auto method, Lua::Defaults defaults = {}) {
    m_Exports.Add(Lua::Role::Method, name, Lua::BindMethod(method), std::move(defaults));
  }

  // By Lua's name: "__add", "__mul", "__unm", "__eq", "__len", "__tostring"...
  void Operator(std::string_view name, auto function) { m_Exports.Add(Lua::Role::Operator, name, Lua::Bind(function)); }

  template <class... Parameters>
  void Constructor(Lua::Defaults defaults = {}) {
    Factory(&Construct<Parameters...>, std::move(defaults));
  }
  // What calling the class does, when that is not simply one of its constructors.
  void Factory(auto function, Lua::Defaults defaults = {}) { Static(Lua::kConstructor, function, std::move(defaults)); }

  // A component that is added before this one where the object lacks it.
  template <class Component>
  void Requires() {
    m_Type.requirements.push_back(&TypeOf<Component>());
  }

  // Lets a template give the record as text: std::optional<T> Parse(std::string_view).
  template <auto Parse>
  void FromText() {
    m_Type.readText = [](void* slot, std::string_view text) {
      const std::optional<T> parsed = Parse(text);
      if (parsed) *static_cast<T*>(slot) = *parsed;
      return parsed.has_value();
    };
  }

  void MakeCreatable() {
    if constexpr (std::derived_from<T, Object> && std::is_default_constructible_v<T>) {
      m_Type.create = []() -> Handle<Object> { return Create<T>(); };
    }
  }

 private:
  template <class Member>
  static ptrdiff_t OffsetOf(std::type_identity_t<Member> T::* member) {
    return std::bit_cast<ptrdiff_t>(member);
  }
  template <class Member>
  Lua::FieldPlace Place(std::type_identity_t<Member> T::* member) const {
    return {&m_Type, OffsetOf<Member>(member)};
  }

  template <class... Parameters>
  static auto Construct(Parameters... arguments) {
    if constexpr (std::derived_from<T, Object>) {
      return Create<T>(std::forward<Parameters>(arguments)...);
    } else if constexpr (std::is_trivially_copyable_v<T>) {
      return T(std::forward<Parameters>(arguments)...);
    } else {
      return std::make_shared<T>(std::forward<Parameters>(arguments)...);
    }
  }
};

void DescribeEnum(Type& type, std::string_view names, const std::vector<int64_t>& values, bool closed);

template <class Enum>
void DescribeEnum(std::string_view names, std::initializer_list<Enum> enumerators, bool closed) {
  std::vector<int64_t> values;
  for (const Enum enumerator : enumerators) values.push_back(static_cast<int64_t>(enumerator));
  DescribeEnum(TypeOf<Enum>(), names, values, closed);
}

}  // namespace Runtime
