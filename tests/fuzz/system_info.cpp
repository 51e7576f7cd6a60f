#include "client/platform/platform_android.h"
#include "runtime/core/text.h"
#include "tests/fuzz/support/fuzz_app.h"

using Fuzzing::Require;

// The host layer's facts of the device, as a query string. Every key read is one that the text holds.
extern "C" int LLVMFuzzerTestOneInput(const char* data, size_t size) {
  const std::string_view text(data, size);
  for (const auto& [key, value] : Engine::PlatformAndroid::ParseSystemInfos(text)) {
    Require(!Runtime::Contains(key, "&") && !Runtime::Contains(key, "=") && Runtime::Contains(text, key));
  }
  return 0;
}
