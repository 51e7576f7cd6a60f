#include "client/services/localisation/localization_helper.h"
#include "framework/base/base_component.h"
#include "framework/events/event_component.h"
#include "framework/localization/localization_component.h"
#include "runtime/core/error.h"
#include "tests/fuzz/support/fuzz_app.h"

using namespace Runtime;
using namespace Framework;

namespace {

Handle<LocalizationComponent> MakeTable() {
  Fuzzing::StartApplication();
  const auto object = GameObject::Make("Framework");
  object->AddComponent<BaseComponent>();
  object->AddComponent<EventComponent>();
  return object->AddComponent<LocalizationComponent>();
}

}  // namespace

// A dictionary from a bundle, in its JSON or its XML form. One that fails to be read is refused with a message.
extern "C" int LLVMFuzzerTestOneInput(const char* data, size_t size) {
  static const Handle<LocalizationComponent> s_Table = MakeTable();
  s_Table->RemoveAllRawStrings();
  try {
    Engine::LocalizationHelper().ReadBytes(*s_Table, "fuzz.json", Bytes(data, size));
  } catch (const Error&) {
    // A damaged dictionary is refused.
  }
  return 0;
}
