#pragma once

#include "framework/pools/reference_pool.h"

namespace Framework {

// One named datum of a state machine, which returns it to the reference pool when it is replaced or removed.
class Variable : public IReference {};

template <class T>
class VariableOf : public Variable {
 public:
  void Clear() override { value = T(); }

  T value{};
};

}  // namespace Framework
