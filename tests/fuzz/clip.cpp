#include "tests/fuzz/support/fuzz_app.h"

// An animation clip from a bundle.
extern "C" int LLVMFuzzerTestOneInput(const char* data, size_t size) {
  Fuzzing::LoadAsset("Assets/Main/fuzz.clip", {data, size});
  return 0;
}
