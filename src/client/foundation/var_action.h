#pragma once

#include "framework/fsm/variable.h"
#include "runtime/core/callback.h"

namespace GamePlay {

// A callback as a datum of the procedures, whose state machine owns it once it is stored.
class VarAction final : public Framework::VariableOf<Runtime::Action> {
 public:
  static std::shared_ptr<VarAction> Create(Runtime::Action action) {
    auto variable = Framework::ReferencePool::Acquire<VarAction>();
    variable->value = std::move(action);
    return variable;
  }
};

}  // namespace GamePlay
