#include "client/platform/native/native_component.h"
#include "framework/base/base_component.h"
#include "framework/events/event_component.h"
#include "runtime/os/java.h"
#include "tests/fuzz/support/fuzz_app.h"

using namespace Runtime;

// A message of the host layer, as JSON naming a model, an action and its text. Whatever it holds is handled or logged
// and dropped.
extern "C" int LLVMFuzzerTestOneInput(const char* data, size_t size) {
  static const Handle<Engine::NativeComponent> s_Native = [] {
    Fuzzing::StartApplication();
    const auto object = GameObject::Make("Framework");
    object->AddComponent<Framework::BaseComponent>();
    object->AddComponent<Framework::EventComponent>();
    return object->AddComponent<Engine::NativeComponent>();
  }();
  Java::OnMessage().RaiseGuarded(s_Native->Name(), "OnCallKiln", std::string(data, size));
  return 0;
}
