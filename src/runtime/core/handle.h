#pragma once

#include <compare>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace Runtime {

class Object;

// Names one object for the life of the process: a slot of the object table, and which of its tenants is meant.
struct ObjectId {
  uint32_t slot = 0;
  uint32_t generation = 0;

  bool IsNone() const { return generation == 0; }
  bool IsAlive() const { return s_Generations[slot] == generation; }
  uint64_t Bits() const { return uint64_t{generation} << 32 | slot; }
  auto operator<=>(const ObjectId&) const = default;

  // The generation of each slot's tenant. Slot 0 has none, and never matches.
  static const uint32_t* s_Generations;
};

namespace Detail {
ObjectId IdOf(const Object* object);
[[noreturn]] void ThrowFalseHandle(ObjectId id);
}  // namespace Detail

// A weak reference to an Object, or to an interface that an Object implements. It is false once the object has been
// destroyed, and `->` then throws. Handles compare by identity, which destruction does not change. Main thread only.
template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(T* object) : m_Pointer(object), m_Id(Detail::IdOf(dynamic_cast<const Object*>(object))) {}

  template <class U>
    requires std::convertible_to<U*, T*>
  Handle(const Handle<U>& other) : m_Pointer(other.Get()), m_Id(other.Id()) {}

  // For code that has checked by other means that `id` names `*object`.
  Handle(T* object, ObjectId id) : m_Pointer(object), m_Id(id) {}

  explicit operator bool() const { return m_Id.IsAlive(); }
  T* Get() const { return m_Id.IsAlive() ? m_Pointer : nullptr; }
  T& operator*() const { return *operator->(); }
  T* operator->() const {
    if (!m_Id.IsAlive()) Detail::ThrowFalseHandle(m_Id);
    return m_Pointer;
  }

  // The same object as another class or interface; false when it is not one.
  template <class U>
  Handle<U> As() const {
    U* cast = dynamic_cast<U*>(Get());
    return cast ? Handle<U>(cast, m_Id) : nullptr;
  }

  ObjectId Id() const { return m_Id; }

  friend bool operator==(const Handle& a, const Handle& b) { return a.m_Id == b.m_Id; }
  friend auto operator<=>(const Handle& a, const Handle& b) { return a.m_Id <=> b.m_Id; }
  template <class U>
  bool operator==(const Handle<U>& other) const {
    return m_Id == other.Id();
  }
  // A destroyed object is neither null nor usable: test the handle itself.
  bool operator==(std::nullptr_t) const = delete;

 private:
  T* m_Pointer = nullptr;
  ObjectId m_Id;
};

}  // namespace Runtime

template <class T>
struct std::hash<Runtime::Handle<T>> {
  size_t operator()(const Runtime::Handle<T>& handle) const { return std::hash<uint64_t>{}(handle.Id().Bits()); }
};
