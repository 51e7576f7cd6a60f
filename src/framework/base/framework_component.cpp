/*
 * Ties a component to the Entry: waking registers it, and dismantling retires it before the
 * Behaviour itself is taken apart.
 */
#include "framework/base/framework_component.h"

#include "framework/base/entry.h"
#include "runtime/reflect/reflect.h"

namespace Framework {

void FrameworkComponent::Awake() { Entry::Register(*this); }

void FrameworkComponent::Dismantle(Teardown& teardown) {
  Entry::Retire(*this);
  Behaviour::Dismantle(teardown);
}

REFLECT(FrameworkComponent, type) {}

}  // namespace Framework
