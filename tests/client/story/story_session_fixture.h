#pragma once

#include <map>
#include <string>
#include <vector>

#include "client/story/fablet_component.h"
#include "framework/fablet/engine.h"
#include "tests/framework/framework_test.h"
#include "tests/support/java_host.h"

namespace Testing {

// The story session as the game has it, in editor mode: the engine's settings, a path map, the printer, backlog and
// control panel of a story, and the scripts that `scripts` names ("Scripts/NAME" for the engine). What reaches the
// host layer's analytics is read from a real virtual machine.
class StorySessionTest : public FrameworkTest {
 protected:
  using Files = std::map<std::string, std::string>;

  explicit StorySessionTest(Files scripts = {}, Files more = {});
  ~StorySessionTest() override;

  // Starts the engine and steps until it is ready.
  void Initialize();
  // Steps until the played script has begun.
  void StepUntilPlaying();
  // The reader taps, and a frame passes.
  void Tap();
  // Until the story has ended, tapping through its lines.
  void TapToTheEnd(int most = 50);
  std::string Printed() const;
  int Left() const { return m_Left; }

  JavaHost host;
  Runtime::Handle<GamePlay::FabletComponent> fablet;
  int callbacks = 0;
  Runtime::Action callback = [this] { ++callbacks; };

 private:
  static TestApp::Setup Setup(Files scripts, Files more);

  int m_Left = 0;
  Framework::EventHandler m_OnLeft;
};

}  // namespace Testing
