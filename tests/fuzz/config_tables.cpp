#include "client/shell/xml_config_helper.h"
#include "framework/base/base_component.h"
#include "framework/config/config_component.h"
#include "framework/config/default_config_manager.h"
#include "framework/events/event_component.h"
#include "tests/fuzz/support/fuzz_app.h"

using namespace Runtime;
using namespace Framework;
using Fuzzing::Require;

namespace {

Handle<ConfigComponent> MakeConfig() {
  Fuzzing::StartApplication();
  const auto object = GameObject::Make("Framework");
  object->AddComponent<BaseComponent>();
  object->AddComponent<EventComponent>();
  return object->AddComponent<ConfigComponent>();
}

}  // namespace

// A configuration table from a bundle: the first byte chooses tab-separated rows into the configuration, the same
// into the scripts' table of defaults, or the XML form. However a parse ends, what it kept can be read back.
extern "C" int LLVMFuzzerTestOneInput(const char* data, size_t size) {
  static const Handle<ConfigComponent> s_Config = MakeConfig();
  if (size == 0) return 0;
  const std::string_view text(data + 1, size - 1);
  s_Config->RemoveAllConfigs();

  for (const ConfigRow& row : ConfigRow::ReadAll(text)) Require(row.number > 0 && !row.columns.empty());
  switch (data[0] % 3) {
    case 0:
      s_Config->ParseConfig(text);
      break;
    case 1:
      Engine::XmlConfigHelper().ParseConfig(*s_Config, text, {});
      break;
    default: {
      const auto manager = Create<DefaultConfigManager>();
      const bool whole = manager->LoadData(text);
      for (const ConfigRow& row : ConfigRow::ReadAll(text)) {
        if (whole) Require(manager->Find(row.Key()).has_value());
      }
      DestroyImmediate(manager);
      Object::FinishDestruction();
    }
  }
  Require(s_Config->Count() >= 0);
  return 0;
}
