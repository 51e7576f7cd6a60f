#include "client/scripting/lua_component.h"
#include "client/shell/game_main.h"
#include "runtime/scene/game_object.h"
#include "runtime/toolkit/graphics/graphic.h"
#include "tests/client/shell/start_up_road_fixture.h"
#include "tests/support/gestures.h"

namespace Testing {
namespace {

using namespace Runtime;
using GamePlay::GameMain;

constexpr char kLoginButton[] = "m_goLoginButton";
constexpr char kRestarting[] = "Shutting the framework down (Restart)...";

// The sample game as it ships, first installed and then played to its login prompt.
class SampleRestartTest : public StartUpRoadTest {
 protected:
  SampleRestartTest() {
    assets.clear();
    std::filesystem::copy(Path(ZUVI_SOURCE_DIR) / "content/Assets", folder / "content/Assets",
                          std::filesystem::copy_options::recursive);
    Publish();
    Launch();
    StepUntilProcedure("UpdateResources");
    PressDialog(3);
    StepUntilShown(kLoginButton);
  }

  static Handle<GameObject> Shown(const std::string& name) {
    const auto found = GameObject::Find(name);
    return found && found->IsActiveInHierarchy() ? found : nullptr;
  }
  void StepUntilShown(const std::string& name) {
    app->StepUntil([&] { return bool(Shown(name)); });
  }
  void TapOn(const std::string& name) {
    app->StepDrawn();
    const auto target = Shown(name);
    ASSERT_TRUE(target) << name;
    Testing::Tap(*app, target->GetComponent<Graphic>()->ScreenRect().Center());
  }
  void RunGameScripts(std::string_view chunk) const { GameMain::Lua->GetLuaEnv()->DoString(chunk); }
  // The old prompt goes with the old scene, after the frame of the restart.
  void StepUntilPromptIsBack(int restarts) {
    app->StepUntil([&] { return CountLogged(kRestarting) >= restarts && Procedure() != "Login"; });
    EXPECT_EQ(CountLogged(kRestarting), restarts);
    StepUntilShown(kLoginButton);
    EXPECT_EQ(Procedure(), "Login");
  }
};

TEST_F(SampleRestartTest, ARestartFromALuaCallAClickOrAReplyHandlerOrABattleComesBackToTheLoginPrompt) {
  Restart();
  StepUntilPromptIsBack(1);

  // Beside the login that the button starts.
  RunGameScripts(R"(
    local button = Host.Runtime.GameObject.Find("m_goLoginButton"):GetComponent(Host.Runtime.Button)
    button.OnClick:Add(function() Host.GamePlay.GameMain.Restart() end))");
  TapOn(kLoginButton);
  StepUntilPromptIsBack(2);

  TapOn(kLoginButton);
  StepUntilShown("main_page(Clone)");
  RunGameScripts(R"(
    local NetworkManager, GameRequest = require "Net.NetworkManager", require "Net.GameRequest"
    assert(NetworkManager.send(GameRequest.RequestEcho("again"), function() Host.GamePlay.GameMain.Restart() end)))");
  StepUntilPromptIsBack(3);

  // Also from a battle, after a first one that went back to the main screen.
  TapOn(kLoginButton);
  StepUntilShown("m_btnBattle");
  TapOn("m_btnBattle");
  StepUntilShown("m_btnBack");
  EXPECT_EQ(Procedure(), "Battle");
  TapOn("m_btnBack");
  StepUntilShown("m_btnBattle");
  EXPECT_EQ(Procedure(), "Main");
  TapOn("m_btnBattle");
  StepUntilShown("m_btnBack");
  Restart();
  StepUntilPromptIsBack(4);
  EXPECT_THAT(app->TakeErrors(), testing::IsEmpty());
}

}  // namespace
}  // namespace Testing
