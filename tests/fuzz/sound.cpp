#include "tests/fuzz/support/fuzz_app.h"

// A sound from a bundle, in each of the formats that its ending names. The first byte chooses the ending.
extern "C" int LLVMFuzzerTestOneInput(const char* data, size_t size) {
  static const char* const kPaths[] = {"Assets/Main/fuzz.wav", "Assets/Main/fuzz.ogg", "Assets/Main/fuzz.mp3"};
  if (size == 0) return 0;
  Fuzzing::LoadAsset(kPaths[uint8_t(data[0]) % std::size(kPaths)], {data + 1, size - 1});
  return 0;
}
