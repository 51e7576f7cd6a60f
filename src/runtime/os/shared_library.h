#pragma once

#include <string>

namespace Runtime {

// A shared library that the process opens itself, when it needs it, rather than one that the loader opens before main.
// Every library that is linked in is searched for each symbol that any other library binds, at start and again for
// every library opened later, so one that a run may never need costs every run. Kept open for the life of the process.
class SharedLibrary {
 public:
  // Throws when the library cannot be opened.
  explicit SharedLibrary(const std::string& name);

  // Throws when the library, or one that it needs, has no such symbol.
  template <class Function>
  Function Find(const char* symbol) const {
    return reinterpret_cast<Function>(FindAddress(symbol));
  }

 private:
  void* FindAddress(const char* symbol) const;

  std::string m_Name;
  void* m_Handle = nullptr;
};

}  // namespace Runtime
