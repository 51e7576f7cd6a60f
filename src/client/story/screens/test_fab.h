#pragma once

#include "runtime/scene/behaviour.h"
#include "runtime/scene/task.h"

namespace GamePlay {

// A developer's panel for trying the story engine outside the game's flow: three buttons in the top left corner that
// start the engine bare, destroy it, and play the story "TestDepth". It keeps no state.
class TestFab final : public Runtime::Behaviour {
 public:
  static constexpr char kScript[] = "TestDepth";

  void FabletInitialize();
  void FabletScripts();
  static Runtime::Task<> PlayTitleNewGame() { return Runtime::Task<>::Completed(); }

 protected:
  // A test scene has no launch to fill the registry that the story session is found in.
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  REFLECTED(TestFab);

  static Runtime::Task<> InitializeFabletAsync();
  static Runtime::Task<> FabletScriptsAsync();
  void OnGui();
};

}  // namespace GamePlay
