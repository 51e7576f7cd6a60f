/*
 * Boots the client into the battle simulation scene and checks from its log which start-up stages
 * ran, then how a stored resolution setting shrinks the screen. Both tests launch the app through
 * the fixture and step it until the simulation procedure is entered before they check anything.
 */
#include "client/foundation/constants.h"
#include "client/shell/game_main.h"
#include "client/shell/procedures/procedure_battle_launch.h"
#include "framework/settings/setting_component.h"
#include "runtime/os/screen.h"
#include "runtime/render/quality.h"
#include "tests/client/shell/start_up_road_fixture.h"

namespace Testing {
namespace {

using namespace Runtime;
using GamePlay::GameMain;

class BattleSimTest : public StartUpRoadTest {
 protected:
  void LaunchSimulation() {
    Publish();
    // Has to be set before the app is built, because the setup takes the settings at that moment.
    settings["mode"] = "editor";
    app.emplace(
        TestApp::Setup{.app = folder / "content", .settings = settings, .scene = "BattleSim", .data = folder / "data"});
  }
};

TEST_F(BattleSimTest, TheSimulationStartsWithoutSplashUpdateStoryOrLogin) {
  LaunchSimulation();
  StepUntilProcedure("BattleSim");
  const std::vector<std::string> road = {"Editor resource mode detected.", "Preloading resources...",
                                         "Preload sequence completed!", "left Preload", "entered BattleSim"};
  size_t at = 0;
  for (const std::string& message : app->Messages()) {
    // The index moves on only at a match, so the messages must come in this order, with others
    // allowed in between.
    if (at < road.size() && message.find(road[at]) != std::string::npos) ++at;
  }
  EXPECT_EQ(at, road.size()) << "missed " << road[std::min(at, road.size() - 1)];
  for (const char* absent : {"Started loading: Update", "Started loading: ScriptPlayer", "Initializing Script Player",
                             "version", "entered Login"}) {
    EXPECT_EQ(CountLogged(absent), 0) << absent;
  }
  EXPECT_EQ(Quality::AntiAliasing(), 2);
}

TEST_F(BattleSimTest, ASettingOfZeroReducesTheScreenToTheDesignWidth) {
  LaunchSimulation();
  StepUntilProcedure("BattleSim");
  Screen::SetDisplaySize(1080, 2340);
  app->Step();
  GameMain::Setting->SetInt(GamePlay::Constants::SettingKeys::UIPlayerInfoSetting_Resolution, 0);
  // The height follows the width to keep the aspect ratio: 2340 * 750 / 1080 = 1625.
  EXPECT_EQ(GamePlay::ProcedureBattleLaunch::ApplyResolution(), std::pair(750, 1625));
  EXPECT_TRUE(Logged("SetResolution [750,1625]"));
}

}  // namespace
}  // namespace Testing
