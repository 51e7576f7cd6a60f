#pragma once

#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "runtime/core/json.h"
#include "runtime/core/numbers.h"
#include "runtime/lua/type_names.h"
#include "runtime/reflect/value.h"

// How saved fields are read from JSON, copied into a clone, animated and written back out.
namespace Runtime {

// The key under which a field stands in a JSON document. Without one, it is the field's name.
using FieldKey = std::string_view (*)(const SavedField& field);

struct ReadContext {
  virtual ~ReadContext() = default;

  // The object that a {"ref": ...} or {"asset": ...} node names. Fails unless overridden.
  virtual Handle<Object> Resolve(const JsonNode& node, const Type& wanted);

  // For documents from outside: unknown members and nulls are skipped, and names match in any case.
  bool lenient = false;
  FieldKey key = nullptr;
};

// From the originals inside a cloned tree to their copies. A reference to anything else is kept.
class Remap {
 public:
  // Room for so many more copies, so that adding them allocates nothing.
  void Reserve(size_t count);
  void Add(ObjectId original, Handle<Object> copy);
  // The copy of an original inside the tree, or null.
  Handle<Object> CopyOf(ObjectId original) const;
  Handle<Object> operator()(ObjectId original) const;

 private:
  // Open addressing on the original's id, at most half full: a tree is cloned with a few hundred look-ups, which a
  // table of nodes would spend as many allocations on.
  size_t SlotOf(uint64_t bits) const;
  void Grow(size_t least);

  std::vector<std::pair<uint64_t, Handle<Object>>> m_Slots;
  size_t m_Count = 0;
};

// The operations of one field type, with the type erased.
struct Shape {
  void (*read)(void* slot, const JsonNode& node, ReadContext& context);
  void (*copy)(void* to, const void* from, const Remap& remap);
  Value (*get)(const void* slot);
  void (*setNumber)(void* slot, double number);  // numbers and booleans only
  Type& (*type)();
  std::string (*name)();  // as the reference of the components shows it
};

// A record is written as an object, as a list of its fields in order ([1, 2, 3]), or as text if its type allows.
void ReadRecord(const Type& type, void* record, const JsonNode& node, ReadContext& context);
void ReadField(const Type& type, void* record, std::string_view name, const JsonNode& node, ReadContext& context);
void CopyRecord(const Type& type, void* to, const void* from, const Remap& remap);
int64_t ReadEnum(const Type& type, const JsonNode& node);

// The field at a dotted path, such as "m_Color.a", with its offset from the start of the outermost record.
std::optional<SavedField> FindSavedPath(const Type& type, std::string_view path);

// A record gives its saved fields, a Lua table its entries. Throws on a cycle and on what JSON cannot hold.
Json ToJson(const Value& value, FieldKey key = nullptr);
// An object becomes a shared ValueMap.
Value ToValue(const Json& json);

// Specialise this for a field type with a form of its own. The general case is a record with a descriptor.
template <class T>
struct Codec {
  static void Read(T& slot, const JsonNode& node, ReadContext& context) {
    ReadRecord(TypeOf<T>(), &slot, node, context);
  }
  static void Copy(T& to, const T& from, [[maybe_unused]] const Remap& remap) {
    // What is trivially copyable may still hold a handle, which has the alignment of a pointer.
    if constexpr (std::is_trivially_copyable_v<T> && alignof(T) < alignof(void*)) {
      to = from;
    } else {
      CopyRecord(TypeOf<T>(), &to, &from, remap);
    }
  }
  static Value Get(const T& slot) {
    auto copy = std::make_shared<T>();
    Copy(*copy, slot, {});
    return copy;
  }
};

template <class T>
  requires std::is_arithmetic_v<T> || std::is_enum_v<T> || std::same_as<T, std::string> || std::same_as<T, Value>
struct Codec<T> {
  static void Read(T& slot, const JsonNode& node, ReadContext&) {
    if constexpr (std::same_as<T, Value>) {
      slot = ToValue(node.Raw());
    } else if constexpr (std::same_as<T, std::string>) {
      slot = node.Text();
    } else if constexpr (std::same_as<T, bool>) {
      slot = node.Bool();
    } else if constexpr (std::same_as<T, float>) {
      slot = node.Float();
    } else if constexpr (std::same_as<T, double>) {
      slot = node.Double();
    } else if constexpr (std::is_enum_v<T>) {
      slot = static_cast<T>(ReadEnum(TypeOf<T>(), node));
    } else {
      if (!std::in_range<T>(node.Int64())) node.Fail("the number is out of range");
      slot = static_cast<T>(node.Int64());
    }
  }
  static void Copy(T& to, const T& from, const Remap&) { to = from; }
  static Value Get(const T& slot) {
    if constexpr (std::unsigned_integral<T> && !std::same_as<T, bool>) {
      return static_cast<int64_t>(slot);
    } else {
      return slot;
    }
  }
};

template <class T>
struct Codec<Handle<T>> {
  static void Read(Handle<T>& slot, const JsonNode& node, ReadContext& context) {
    slot = node.IsNull() ? nullptr : context.Resolve(node, TypeOf<T>()).template As<T>();
  }
  static void Copy(Handle<T>& to, const Handle<T>& from, const Remap& remap) { to = remap(from.Id()).template As<T>(); }
  static Value Get(const Handle<T>& slot) { return slot; }
};

// Null, or a T of its own: a clone does not share its original's records.
template <class Holder, class T>
struct NullableCodec {
  static Holder Make() {
    if constexpr (std::same_as<Holder, std::optional<T>>) {
      return T();
    } else {
      return std::make_shared<T>();
    }
  }
  static void Read(Holder& slot, const JsonNode& node, ReadContext& context) {
    slot = node.IsNull() ? Holder() : Make();
    if (slot) Codec<T>::Read(*slot, node, context);
  }
  static void Copy(Holder& to, const Holder& from, const Remap& remap) {
    to = from ? Make() : Holder();
    if (from) Codec<T>::Copy(*to, *from, remap);
  }
  static Value Get(const Holder& slot) {
    if constexpr (std::same_as<Holder, std::optional<T>>) {
      return slot ? Codec<T>::Get(*slot) : Value();
    } else {
      return slot;
    }
  }
};
template <class T>
struct Codec<std::optional<T>> : NullableCodec<std::optional<T>, T> {};
template <class T>
struct Codec<std::shared_ptr<T>> : NullableCodec<std::shared_ptr<T>, T> {};

template <class T>
struct Codec<std::vector<T>> {
  static void Read(std::vector<T>& slot, const JsonNode& node, ReadContext& context) {
    slot.clear();
    for (const JsonNode& element : node.Elements()) {
      T read{};
      Codec<T>::Read(read, element, context);
      slot.push_back(std::move(read));
    }
  }
  static void Copy(std::vector<T>& to, const std::vector<T>& from, const Remap& remap) {
    if constexpr (std::is_arithmetic_v<T>) {
      to = from;
    } else {
      to.resize(from.size());
      for (size_t i = 0; i < from.size(); ++i) Codec<T>::Copy(to[i], from[i], remap);
    }
  }
  static Value Get(const std::vector<T>& slot) {
    Value::Array elements;
    for (const T& element : slot) elements.push_back(Codec<T>::Get(element));
    return elements;
  }
};

template <class T, class Order>
struct Codec<std::map<std::string, T, Order>> {
  using Map = std::map<std::string, T, Order>;

  static void Read(Map& slot, const JsonNode& node, ReadContext& context) {
    slot.clear();
    for (const auto& [key, member] : node.Members()) Codec<T>::Read(slot[std::string(key)], member, context);
  }
  static void Copy(Map& to, const Map& from, const Remap& remap) {
    to.clear();
    for (const auto& [key, element] : from) Codec<T>::Copy(to[key], element, remap);
  }
  static Value Get(const Map& slot) {
    auto members = std::make_shared<ValueMap>();
    for (const auto& [key, element] : slot) members->emplace(key, Codec<T>::Get(element));
    return members;
  }
};

template <class T>
constexpr void (*NumberSetter())(void*, double) {
  if constexpr (std::same_as<T, bool>) {
    return [](void* slot, double number) { *static_cast<T*>(slot) = number >= 0.5; };
  } else if constexpr (std::integral<T>) {
    return [](void* slot, double number) { *static_cast<T*>(slot) = ToInteger<T>(RoundHalfEven(number)); };
  } else if constexpr (std::floating_point<T>) {
    return [](void* slot, double number) { *static_cast<T*>(slot) = static_cast<T>(number); };
  } else {
    return nullptr;
  }
}

template <class T>
inline constexpr Shape kShapeOf = {
    [](void* slot, const JsonNode& node, ReadContext& context) {
      Codec<T>::Read(*static_cast<T*>(slot), node, context);
    },
    [](void* to, const void* from, const Remap& remap) {
      Codec<T>::Copy(*static_cast<T*>(to), *static_cast<const T*>(from), remap);
    },
    [](const void* slot) { return Codec<T>::Get(*static_cast<const T*>(slot)); },
    NumberSetter<T>(),
    &TypeOf<T>,
    &Lua::TypeName<T>,
};

// Reads a whole document into a T that has a descriptor, or a list or map of such.
template <class T>
T FromJson(const JsonNode& node, ReadContext&& context = {}) {
  T result{};
  Codec<T>::Read(result, node, context);
  return result;
}

}  // namespace Runtime
