#include "tests/fuzz/support/fuzz_app.h"

// A puppet's list of expressions from a bundle.
extern "C" int LLVMFuzzerTestOneInput(const char* data, size_t size) {
  Fuzzing::LoadAsset("Assets/Main/fuzz.expressions", {data, size});
  return 0;
}
