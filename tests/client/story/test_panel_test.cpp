#include <gmock/gmock.h>

#include "framework/fablet/engine.h"
#include "framework/fablet/printers.h"
#include "framework/fablet/script.h"
#include "framework/fablet/script_player.h"
#include "framework/fablet/spawn.h"
#include "runtime/os/screen.h"
#include "runtime/toolkit/text/text_mesh.h"
#include "tests/support/gestures.h"
#include "tests/support/test_app.h"

namespace Testing {
namespace {

using namespace Runtime;
using Fablet::Engine;

// The developers' scene of stories, with its panel of three buttons in the top left corner.
class TestPanelTest : public testing::Test {
 protected:
  ~TestPanelTest() override { Engine::Destroy(); }

  // The panel's buttons lie one below the other, from the top left corner.
  void Press(int button) {
    app.StepDrawn();
    Tap(app, {128, static_cast<float>(Runtime::Screen::Height()) - (8 + 64.0f * button + 28)});
  }

  TestApp app{{.app = ZUVI_SOURCE_DIR "/content", .settings = {{"mode", "editor"}}, .scene = "StoryTest"}};
};

TEST_F(TestPanelTest, ItsButtonsStartTheEnginePlayTheDepthScriptAndDestroyTheEngine) {
  app.StepUntilIdle();
  EXPECT_FALSE(Engine::Initializing() || Engine::Initialized());
  Press(0);
  EXPECT_TRUE(Engine::Initializing() || Engine::Initialized());
  // "Scripts" looks the engine's services up at once: before they are there it only fails.
  app.StepUntil([] { return Engine::Initialized(); });
  Press(2);
  app.StepUntil([] {
    const auto player = Engine::GetService<Fablet::ScriptPlayer>();
    return player && player->PlayedScript() && player->PlayedScript()->Path() == "Scripts/TestDepth";
  });
  app.StepUntil([] {
    const auto printer = Engine::GetServiceOrErr<Fablet::TextPrinterManager>().ActivePrinter();
    return printer && printer->RevealableText()->GetText() == "The barrier stands between me and the sea.";
  });
  EXPECT_TRUE(Engine::GetServiceOrErr<Fablet::SpawnManager>().GetSpawned("MagicBarrier"));
  EXPECT_TRUE(Engine::Root()->IsActiveSelf());

  Press(1);
  app.Step();
  EXPECT_FALSE(Engine::Initialized());
  EXPECT_FALSE(Engine::Root());
  EXPECT_THAT(app.TakeErrors(), testing::IsEmpty());
}

}  // namespace
}  // namespace Testing
