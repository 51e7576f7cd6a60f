#include "client/scripting/lua_component.h"
#include "client/shell/game_main.h"
#include "tests/client/shell/sample_game_fixture.h"

namespace Testing {
namespace {

using namespace Runtime;
using GamePlay::GameMain;

constexpr char kRestarting[] = "Shutting the framework down (Restart)...";

class SampleRestartTest : public SampleGameTest {
 protected:
  SampleRestartTest() { ToLoginPrompt(); }

  void RunGameScripts(std::string_view chunk) const { GameMain::Lua->GetLuaEnv()->DoString(chunk); }
  // The old prompt goes with the old scene, after the frame of the restart.
  void StepUntilPromptIsBack(int restarts) {
    app->StepUntil([&] { return CountLogged(kRestarting) >= restarts && Procedure() != "Login"; });
    EXPECT_EQ(CountLogged(kRestarting), restarts);
    app->StepUntil([&] { return OnTop(kLoginButton); });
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
  TapWhenShown(kLoginButton);
  StepUntilPromptIsBack(2);

  TapWhenShown(kLoginButton);
  app->StepUntil([&] { return Shows(kMainPage); });
  RunGameScripts(R"(
    local NetworkManager, GameRequest = require "Net.NetworkManager", require "Net.GameRequest"
    assert(NetworkManager.send(GameRequest.RequestEcho("again"), function() Host.GamePlay.GameMain.Restart() end)))");
  StepUntilPromptIsBack(3);

  // Also from a battle, after a first one that went back to the main screen.
  TapWhenShown(kLoginButton);
  TapWhenShown("m_btnBattle");
  app->StepUntil([&] { return OnTop("m_btnBack"); });
  EXPECT_EQ(Procedure(), "Battle");
  TapWhenShown("m_btnBack");
  app->StepUntil([&] { return OnTop("m_btnBattle"); });
  EXPECT_EQ(Procedure(), "Main");
  TapWhenShown("m_btnBattle");
  app->StepUntil([&] { return OnTop("m_btnBack"); });
  Restart();
  StepUntilPromptIsBack(4);
  EXPECT_THAT(app->TakeErrors(), testing::IsEmpty());
}

}  // namespace
}  // namespace Testing
