#include "tests/fuzz/support/fuzz_app.h"

// A puppet model from a bundle.
extern "C" int LLVMFuzzerTestOneInput(const char* data, size_t size) {
  Fuzzing::LoadAsset("Assets/Main/fuzz.puppet", {data, size});
  return 0;
}
