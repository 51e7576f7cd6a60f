#include "runtime/core/error.h"
#include "runtime/render/bitmap.h"
#include "tests/fuzz/support/fuzz_app.h"

using namespace Runtime;

// The table of sprites of an atlas, which is its picture's sidecar, over a picture of 64 by 32 pixels.
extern "C" int LLVMFuzzerTestOneInput(const char* data, size_t size) {
  static const Bytes s_Picture = Bitmap(64, 32).EncodePng();
  std::optional<JsonNode> table;
  try {
    table = JsonNode::Parse({data, size}, "fuzz.png.meta");
  } catch (const Error&) {
    return 0;
  }
  Fuzzing::LoadAsset("Assets/Main/SpriteAtlas/fuzz.png", s_Picture, std::move(table));
  return 0;
}
