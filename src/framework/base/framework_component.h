#pragma once

#include "framework/base/module.h"
#include "runtime/scene/behaviour.h"

namespace Framework {

// A long-lived service in the start scene, and its own module. It registers with the Entry when it wakes, so it looks
// for other components no earlier than in Start or on first need.
class FrameworkComponent : public Runtime::Behaviour, public Module {
 protected:
  // An override calls this first.
  void Awake() override;
  void Dismantle(Teardown& teardown) override;
};

}  // namespace Framework
