#include "framework/fablet/configuration.h"
#include "runtime/core/error.h"
#include "tests/fuzz/support/fuzz_app.h"

using Fablet::Configuration;

// Story settings either read or fail with an Error that names the file; what they name of the story's parts are texts.
extern "C" int LLVMFuzzerTestOneInput(const char* data, size_t size) {
  Configuration settings;
  try {
    settings = Configuration::Parse({data, size}, Configuration::kSettingsAsset);
  } catch (const Runtime::Error& error) {
    Fuzzing::Require(std::string_view(error.what()).find(Configuration::kSettingsAsset) != std::string_view::npos);
    return 0;
  }
  for (const std::string& ui : settings.uis) Fuzzing::Require(ui.size() <= size);
  return 0;
}
