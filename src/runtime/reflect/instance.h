#pragma once

#include <memory>
#include <type_traits>

#include "runtime/reflect/type.h"

namespace Runtime {

// A reference to a host thing of any type: weak for an Object or a part of one, owning for a shared record.
struct Instance {
  const Type* type = nullptr;
  void* pointer = nullptr;
  ObjectId guard;               // the Object that it is, or lies in
  std::shared_ptr<void> share;  // the record that it is, or lies in

  static Instance Of(const Object& object) {
    return {&TypeOf(object), const_cast<void*>(dynamic_cast<const void*>(&object)), object.Id()};
  }

  template <class T>
  static Instance Of(std::shared_ptr<T> shared) {
    auto record = std::const_pointer_cast<std::remove_const_t<T>>(std::move(shared));
    auto* pointer = record.get();
    if constexpr (std::is_polymorphic_v<T>) {
      return {&Type::Of(typeid(*pointer)), dynamic_cast<void*>(pointer), {}, std::move(record)};
    } else {
      return {&TypeOf<T>(), pointer, {}, std::move(record)};
    }
  }

  bool IsAlive() const { return pointer && (guard.IsNone() || guard.IsAlive()); }

  // Null when it is gone or is not of that type.
  void* As(const Type& wanted) const {
    if (!IsAlive()) return nullptr;
    if (type == &wanted) return pointer;
    const auto offset = type->OffsetOf(wanted);
    return offset ? static_cast<std::byte*>(pointer) + *offset : nullptr;
  }

  template <class T>
  T* As() const {
    return static_cast<T*>(As(TypeOf<T>()));
  }
  template <class T>
  Handle<T> AsHandle() const {
    T* object = As<T>();
    return object ? Handle<T>(object, guard) : nullptr;
  }
  template <class T>
  std::shared_ptr<T> AsShared() const {
    T* record = share ? As<T>() : nullptr;
    return record ? std::shared_ptr<T>(share, record) : nullptr;
  }

  bool operator==(const Instance& other) const {
    return pointer == other.pointer && guard == other.guard && type == other.type;
  }
};

}  // namespace Runtime
