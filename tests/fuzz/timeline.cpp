#include "tests/fuzz/support/fuzz_app.h"

// A timeline from a bundle.
extern "C" int LLVMFuzzerTestOneInput(const char* data, size_t size) {
  Fuzzing::LoadAsset("Assets/Main/fuzz.playable", {data, size});
  return 0;
}
