#pragma once

#include <concepts>
#include <memory>
#include <typeinfo>

namespace Framework {

// A shared record that may be used again.
class IReference {
 public:
  virtual ~IReference() = default;

  // As it goes back to the pool: drop whatever it holds.
  virtual void Clear() {}
};

// The process's spare records, by exact type. A released record that someone still holds, a script for one, is never
// handed out again, so releasing too early or twice corrupts nothing. Main thread only.
class ReferencePool {
 public:
  template <std::derived_from<IReference> T>
  static std::shared_ptr<T> Acquire() {
    auto spare = TakeSpare(typeid(T));
    return spare ? std::static_pointer_cast<T>(std::move(spare)) : std::make_shared<T>();
  }
  // Clears it. Accepts null, and a record that did not come from the pool.
  static void Release(std::shared_ptr<IReference> reference);

  static int SpareCount();
  static void ClearAll();
  // The spares of one type.
  template <std::derived_from<IReference> T>
  static void RemoveAll() {
    RemoveSpares(typeid(T));
  }

 private:
  static std::shared_ptr<IReference> TakeSpare(const std::type_info& type);
  static void RemoveSpares(const std::type_info& type);
};

}  // namespace Framework
