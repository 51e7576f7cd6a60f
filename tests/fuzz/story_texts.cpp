#include "framework/fablet/text.h"
#include "runtime/core/error.h"
#include "tests/fuzz/support/fuzz_app.h"

using Fablet::TextManager;

// A managed document either reads as texts by key or fails with an Error; no key or text is longer than the input.
extern "C" int LLVMFuzzerTestOneInput(const char* data, size_t size) {
  Fablet::TextDocument document;
  try {
    document = TextManager::ParseDocument({data, size}, "Text/Fuzz");
  } catch (const Runtime::Error&) {
    return 0;
  }
  for (const auto& [key, text] : document) Fuzzing::Require(key.size() <= size && text.size() <= size);
  return 0;
}
