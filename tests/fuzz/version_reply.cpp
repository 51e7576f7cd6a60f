#include "client/shell/global_data_component.h"
#include "framework/base/base_component.h"
#include "framework/events/event_component.h"
#include "tests/fuzz/support/fuzz_app.h"

using namespace Runtime;
using Fuzzing::Require;

// The version service's reply. A reply that is refused says so; one that is taken leaves a version record to read.
extern "C" int LLVMFuzzerTestOneInput(const char* data, size_t size) {
  static const Handle<GamePlay::GlobalDataComponent> s_Session = [] {
    Fuzzing::StartApplication();
    const auto object = GameObject::Make("Framework");
    object->AddComponent<Framework::BaseComponent>();
    object->AddComponent<Framework::EventComponent>();
    return object->AddComponent<GamePlay::GlobalDataComponent>();
  }();
  if (s_Session->OnGotVersionInfo({data, size})) Require(s_Session->ServerVersionInfo != nullptr);
  return 0;
}
