#include "client/story/zuvi_resource_provider.h"
#include "runtime/core/error.h"
#include "tests/fuzz/support/fuzz_app.h"

using GamePlay::ZuviResourceProvider;

// A path map either reads or fails with an Error. Each of its keys resolves to itself, and any other path to a key
// that ends with its file, or to itself.
extern "C" int LLVMFuzzerTestOneInput(const char* data, size_t size) {
  const std::string_view text(data, size);
  std::pair<ZuviResourceProvider::Locations, std::vector<std::string>> parsed;
  try {
    parsed = ZuviResourceProvider::ParseLocations(text);
  } catch (const Runtime::Error&) {
    return 0;
  }
  const auto& [locations, order] = parsed;
  Fuzzing::Require(locations.size() == order.size());
  for (const std::string& key : order) {
    Fuzzing::Require(ZuviResourceProvider::ResolveResourcePath(key, locations, order) == key);
    const std::string file = key.substr(key.rfind('/') + 1);
    const std::string resolved = ZuviResourceProvider::ResolveResourcePath(file, locations, order);
    Fuzzing::Require(resolved == file || resolved.ends_with("/" + file));
  }
  // The text itself as a path: resolved to itself or to a key of the map.
  const std::string path(text.substr(0, 256));
  const std::string resolved = ZuviResourceProvider::ResolveResourcePath(path, locations, order);
  Fuzzing::Require(resolved == path || locations.contains(resolved));
  return 0;
}
