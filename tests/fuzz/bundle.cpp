#include <cstdlib>

#include "runtime/assets/archive.h"
#include "runtime/core/compression.h"
#include "runtime/core/error.h"

using namespace Runtime;

// A bundle as it comes from the server, and as it is stored.
extern "C" int LLVMFuzzerTestOneInput(const char* data, size_t size) {
  constexpr size_t kDeclaredLength = 1 << 16;
  Bytes bytes(data, size);
  try {
    if (bytes.starts_with("\x1f\x8b")) {
      bytes = Gunzip(bytes, kDeclaredLength);
      if (bytes.size() > kDeclaredLength) std::abort();
    }
    const auto bundle = Archive::OpenZipBytes(std::move(bytes), "fuzz");
    for (const std::string& name : bundle->List("")) {
      if (!StaysInsideFolder(name) || !bundle->Read(name)) std::abort();
    }
  } catch (const Error&) {
    // Refusing is the right answer to nearly every input.
  }
  return 0;
}
