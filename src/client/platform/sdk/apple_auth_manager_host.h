#pragma once

#include "runtime/scene/behaviour.h"

namespace Engine {

// The scene object that Apple's sign-in needs on an iOS device. The first one survives scene loads, and any further
// one destroys itself.
class AppleAuthManagerHost final : public Runtime::Behaviour {
 public:
  static inline Runtime::Handle<AppleAuthManagerHost> Instance;

  // No other platform needs one.
  static void EnsureCreated() {}

 private:
  void Awake() override;
  void OnDestroy() override;
};

}  // namespace Engine
