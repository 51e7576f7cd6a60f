#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "runtime/core/object.h"

namespace Runtime {

struct Shape;
namespace Lua {
struct Exports;
struct ContainerAccess;
}  // namespace Lua

// What a descriptor says of a saved field beyond its name and type, for tools and writers that look for it.
struct FieldAttribute {
  virtual ~FieldAttribute() = default;
};

// An attribute for the editor's inspector. Nothing at run time reads one.
struct PropertyAttribute : FieldAttribute {};

// A data member that templates set, clones copy, clips animate and JSON carries.
struct SavedField {
  std::string_view name;
  const Shape* shape;
  ptrdiff_t offset;
  std::vector<std::shared_ptr<const FieldAttribute>> attributes;

  void* In(void* record) const { return static_cast<std::byte*>(record) + offset; }
  const void* In(const void* record) const { return static_cast<const std::byte*>(record) + offset; }
  // The first of that class, or null.
  template <class Attribute>
  const Attribute* Find() const {
    for (const auto& attribute : attributes) {
      if (const auto* found = dynamic_cast<const Attribute*>(attribute.get())) return found;
    }
    return nullptr;
  }
};

// What is known of one C++ type at run time. Every type has one; a descriptor (reflect.h) fills it in and gives it a
// place under `Host`. Types belong to the process and are used on the main thread.
class Type {
 public:
  struct Ancestor {
    const Type* type;
    ptrdiff_t offset;
  };
  struct Enumerator {
    std::string_view name;
    int64_t value;
  };

  static Type& Of(const std::type_info& info);
  // The owner of a set of static members that no C++ class stands behind.
  static Type& Named(std::string_view name);

  // Among the described types, by full name or else by a last name that only one of them has.
  static const Type* Find(std::string_view name);
  static const std::vector<Type*>& AllDescribed();
  // By the C++ name with dots ("Engine.UIText"), which a descriptor may have put elsewhere under `Host`.
  static const Type* FindByCppName(std::string_view name);

  // For the macros of reflect.h. Descriptors run on first need, when every static initialiser is done.
  static bool Defer(void (*describe)());
  static void RunDescriptors();

  explicit Type(std::string name);
  ~Type();

  std::string_view ShortName() const;
  bool IsA(const Type& other) const { return OffsetOf(other).has_value(); }
  // Where the `other` part of an object of this type lies.
  std::optional<ptrdiff_t> OffsetOf(const Type& other) const;

  // Its own and the inherited ones, bases first.
  const std::vector<SavedField>& SavedFields() const;
  const SavedField* FindSaved(std::string_view field) const;

  const Enumerator* FindEnumerator(std::string_view enumerator) const;
  const Enumerator* FindEnumerator(int64_t value) const;
  bool AcceptsNumber(int64_t value) const { return !isClosedEnum || FindEnumerator(value); }

  void MarkDescribed();

  std::string name;                 // with dots: "Engine.Lantern"
  std::vector<Ancestor> ancestors;  // itself first, then its public bases, nearest first
  std::vector<SavedField> ownSaved;
  std::vector<Enumerator> enumerators;
  bool isClosedEnum = false;
  std::vector<const Type*> requirements;  // components that must stand beside this one
  Handle<Object> (*create)() = nullptr;
  bool (*readText)(void* slot, std::string_view text) = nullptr;
  const Lua::ContainerAccess* container = nullptr;
  const std::unique_ptr<Lua::Exports> exports;

 private:
  mutable std::optional<std::vector<SavedField>> m_SavedFields;
};

template <class T>
Type& TypeOf() {
  static Type& s_Type = Type::Of(typeid(T));
  return s_Type;
}

// The type that an object really has.
inline const Type& TypeOf(const Object& object) { return Type::Of(typeid(object)); }

// The name of an enumerator, or its number when it has none.
std::string EnumName(const Type& type, int64_t value);

template <class Enum>
  requires std::is_enum_v<Enum>
std::string EnumName(Enum value) {
  return EnumName(TypeOf<Enum>(), static_cast<int64_t>(value));
}

template <class Enum>
std::optional<Enum> ParseEnum(std::string_view name) {
  const Type::Enumerator* found = TypeOf<Enum>().FindEnumerator(name);
  return found ? std::optional(static_cast<Enum>(found->value)) : std::nullopt;
}

}  // namespace Runtime
