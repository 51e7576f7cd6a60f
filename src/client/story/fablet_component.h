#pragma once

#include "framework/base/framework_component.h"

namespace GamePlay {

// The story engine's place in the start scene. Stories cannot be played yet, so there is nothing to set up: the
// initialisation that the preload waits for is done at once.
class FabletComponent final : public Framework::FrameworkComponent {
 public:
  // Calls back at once, every time.
  void Initialize(Runtime::Action callback);
  bool IsInitialized() const { return m_Initialized; }

 private:
  REFLECTED(FabletComponent);

  bool m_Initialized = false;
};

}  // namespace GamePlay
