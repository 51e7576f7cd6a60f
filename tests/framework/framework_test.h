#pragma once

#include <gmock/gmock.h>

#include "framework/base/base_component.h"
#include "framework/base/entry.h"
#include "framework/events/event_component.h"
#include "tests/support/test_app.h"

namespace Testing {

// An application with the base and event components, which scripts see as the globals `Base` and `Events`. A test adds
// the other components that it needs.
class FrameworkTest : public testing::Test {
 protected:
  explicit FrameworkTest(const TestApp::Setup& setup = {}) : app(setup) {}

  // Wakes at once, and starts with the next step. `global` names it for scripts.
  template <class T>
  Runtime::Handle<T> Add(const char* global = nullptr) {
    const auto component = Runtime::GameObject::Make("Framework")->AddComponent<T>();
    if (global) app.Lua().Globals().Set(global, component);
    return component;
  }

  // Copies of the arguments of every such event from now on.
  template <class Arguments>
  std::shared_ptr<std::vector<Arguments>> Record() {
    const auto seen = std::make_shared<std::vector<Arguments>>();
    const auto note = [seen](const Arguments& arguments) { seen->push_back(arguments); };
    events->Subscribe(Arguments::EventId(), Framework::EventComponent::Handling<Arguments>(note));
    return seen;
  }

  TestApp app;
  Runtime::Handle<Framework::BaseComponent> base = Add<Framework::BaseComponent>("Base");
  Runtime::Handle<Framework::EventComponent> events = Add<Framework::EventComponent>("Events");
};

}  // namespace Testing
