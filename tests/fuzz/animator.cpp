#include "tests/fuzz/support/fuzz_app.h"

// An animator's graph of states from a bundle.
extern "C" int LLVMFuzzerTestOneInput(const char* data, size_t size) {
  Fuzzing::LoadAsset("Assets/Main/fuzz.animator", {data, size});
  return 0;
}
