#include "tests/fuzz/support/fuzz_app.h"

// A picture from a bundle, in each of the formats that its ending names. The first byte chooses the ending.
extern "C" int LLVMFuzzerTestOneInput(const char* data, size_t size) {
  if (size == 0) return 0;
  Fuzzing::LoadAsset(data[0] & 1 ? "Assets/Main/fuzz.jpg" : "Assets/Main/fuzz.png", {data + 1, size - 1});
  return 0;
}
