/*
 * Opens a library by name and finds addresses in it, turning a null result into an Error.
 */
#include "runtime/os/shared_library.h"

#include <dlfcn.h>

#include "runtime/core/error.h"

namespace Runtime {

// RTLD_LOCAL keeps its symbols from resolving those of libraries opened later.
SharedLibrary::SharedLibrary(const std::string& name)
    : m_Name(name), m_Handle(dlopen(name.c_str(), RTLD_LAZY | RTLD_LOCAL)) {
  if (!m_Handle) throw Error("Cannot open {}: {}", name, dlerror());
}

void* SharedLibrary::FindAddress(const char* symbol) const {
  void* address = dlsym(m_Handle, symbol);
  if (!address) throw Error("{} has no {}.", m_Name, symbol);
  return address;
}

}  // namespace Runtime
