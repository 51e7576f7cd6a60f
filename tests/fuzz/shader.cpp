#include "tests/fuzz/support/fuzz_app.h"

// The source of a shader from a bundle, read into its passes and compiled by the driver.
extern "C" int LLVMFuzzerTestOneInput(const char* data, size_t size) {
  Fuzzing::LoadAsset("Assets/Main/fuzz.shader", {data, size});
  return 0;
}
