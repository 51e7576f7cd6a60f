#include "runtime/scene/template.h"

#include "runtime/assets/asset_kind.h"
#include "runtime/core/error.h"

using namespace Runtime;

namespace {

struct NoAssets final : AssetResolver {
  Handle<Object> Resolve(std::string_view path, const Type&) override { throw Error("No asset '{}'.", path); }
};

}  // namespace

// Reads a template and, if that succeeds, wakes a clone of it. Seed it with the templates and scenes of content/.
extern "C" int LLVMFuzzerTestOneInput(const char* data, size_t size) {
  try {
    NoAssets assets;
    const auto original = ReadTemplate(JsonNode::Parse({data, size}, "fuzz.prefab"), assets);
    DestroyImmediate(Instantiate(original));
    DestroyImmediate(original);
  } catch (const Error&) {
    // The expected end of most inputs.
  }
  Object::FinishDestruction();
  return 0;
}
