#include "runtime/scene/template.h"

#include "runtime/assets/asset_kind.h"
#include "runtime/core/error.h"
#include "runtime/scene/application.h"

using namespace Runtime;

namespace {

struct NoAssets final : AssetResolver {
  Handle<Object> Resolve(std::string_view path, const Type&) override { throw Error("No asset '{}'.", path); }
};

}  // namespace

// Reads a template and, if that succeeds, lets a clone of it live for two frames. Seed it with the templates and scenes
// of content/.
extern "C" int LLVMFuzzerTestOneInput(const char* data, size_t size) {
  static Application s_Application({.headless = true});
  try {
    NoAssets assets;
    const auto original = ReadTemplate(JsonNode::Parse({data, size}, "fuzz.prefab"), assets);
    const auto clone = Instantiate(original);
    for (int frame = 0; frame < 2; ++frame) s_Application.RunFrame(0.1, false);
    DestroyImmediate(clone);
    DestroyImmediate(original);
  } catch (const Error&) {
    // The expected end of most inputs.
  }
  Object::FinishDestruction();
  return 0;
}
