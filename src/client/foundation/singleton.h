#pragma once

#include <memory>

namespace Engine {

// The base of the managers that are not components. The one instance is made on first use, on whichever thread, and
// belongs to the process: a restart keeps it. A class with a private constructor says `friend Singleton;`.
template <class T>
class Singleton {
 public:
  // Shared, so that scripts can hold it.
  static const std::shared_ptr<T>& Instance() {
    static const auto* const s_Instance = new std::shared_ptr<T>(std::unique_ptr<T>(new T()));
    return *s_Instance;
  }

 protected:
  Singleton() = default;
  Singleton(const Singleton&) = delete;
};

}  // namespace Engine
