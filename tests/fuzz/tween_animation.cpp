#include "tests/fuzz/support/fuzz_app.h"

// Tween animations as a template lists them, played for a few seconds.
extern "C" int LLVMFuzzerTestOneInput(const char* data, size_t size) {
  Fuzzing::PlayComponents({data, size}, 8);
  return 0;
}
