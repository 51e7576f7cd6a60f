/*
 * Restarts the sample game again and again, from C++, from Lua callbacks and from a battle, and
 * checks that it comes back to the login prompt with nothing of the earlier session at work. The
 * restart's log line serves as the counter: the log is kept across restarts, so each wait is given
 * the total so far. One test varies the place from which the restart is called; the other hangs
 * handlers on an object that survives it and listens for them in the log by session number.
 */
#include "client/scripting/lua_component.h"
#include "client/services/localisation/loc.h"
#include "client/shell/game_main.h"
#include "runtime/toolkit/controls/button.h"
#include "runtime/toolkit/controls/toggle.h"
#include "runtime/toolkit/text/input_field.h"
#include "tests/client/shell/sample_game_fixture.h"

namespace Testing {
namespace {

using namespace Runtime;
using GamePlay::GameMain;

constexpr char kRestarting[] = "Shutting the framework down (Restart)...";

class SampleRestartTest : public SampleGameTest {
 protected:
  SampleRestartTest() { ToLoginPrompt(); }

  // The environment is looked up at each call, since a restart replaces it.
  void RunGameScripts(std::string_view chunk) const { GameMain::Lua->GetLuaEnv()->DoString(chunk); }
  // The old prompt goes with the old scene, after the frame of the restart.
  void StepUntilPromptIsBack(int restarts) {
    // Waiting for the button alone could end on the old prompt, so the login must first be left.
    // The wait accepts a higher count and the check below does not, so a surplus restart shows up
    // as a failure.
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
  // The restart is called while the Lua environment that it replaces is still running the reply's
  // callback. The assert raises if the request is not sent, instead of leaving the test to wait
  // for a reply.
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

// Beside the scene, on an object that outlives every restart: a handler of each kind, which names its session.
constexpr char kHandlersOfASession[] = R"(
  local Runtime, session = Host.Runtime, ...
  local function note(kind) return function() Host.GamePlay.LuaLog.Info("session " .. session .. " " .. kind) end end
  local keeper = Runtime.GameObject.Find("keeper")
  if not keeper then
    keeper = Runtime.GameObject("keeper")
    keeper.SurvivesSceneLoad = true
    for _, kind in ipairs { "Toggle", "InputField", "Button" } do keeper:AddComponent(Runtime[kind]) end
  end
  keeper:GetComponent(Runtime.Toggle).OnValueChanged:Add(note "toggle")
  keeper:GetComponent(Runtime.InputField).OnValueChanged:Add(note "input")
  local button = keeper:GetComponent(Runtime.Button)
  button.OnClick:Add(note "button")
  button:StartRoutine(function()
    while true do
      coroutine.yield(Runtime.Wait.Seconds(0.25))
      note "timer" ()
    end
  end)
  Host.Engine.Loc.OnLanguageChanged:Add(note "event")
  Host.Engine.Utils.Tween(0, 1, 0.25, function() end):SetLoops(-1):OnStepComplete(note "tween")
  sessionOfTheseGlobals = session)";

// Each round first proves that the six handlers are heard, since silence after the restart would
// mean nothing otherwise.
TEST_F(SampleRestartTest, NoHandlerOfAnEarlierSessionRunsAfterARestartAndOnlyOneEnvironmentIsOpen) {
  // The toggle is flipped so that its value really changes. The text needs more care: a round's
  // first poke leaves "poke 0", so after the restart a single poke would set the same text again.
  // Two pokes end on "poke 1", a change, and the next round's "poke 0" is a change too.
  const auto poke = [&](int times) {
    const auto keeper = GameObject::Find("keeper");
    for (int time = 0; time < times; ++time) {
      keeper->GetComponent<Toggle>()->SetIsOn(!keeper->GetComponent<Toggle>()->IsOn());
      keeper->GetComponent<InputField>()->SetText(fmt::format("poke {}", time));
      keeper->GetComponent<Button>()->OnClick.Raise();
      Engine::Loc::OnLanguageChanged().Raise();
    }
    // Long enough for the timer and the tween, which both have a period of 0.25 seconds.
    app->StepSeconds(1);
  };
  // A set, because the timer and the tween repeat within the second. Messages before the given
  // index belong to earlier steps.
  const auto heard = [&](size_t from) {
    std::set<std::string> heard;
    for (size_t index = from; index < app->Messages().size(); ++index) {
      if (const std::string& message = app->Messages()[index]; message.starts_with("session ")) heard.insert(message);
    }
    return heard;
  };
  constexpr int kRestarts = 20;
  for (int session = 1; session <= kRestarts; ++session) {
    const size_t installed = app->Messages().size();
    // The session number reaches the chunk as its `...` argument.
    GameMain::Lua->GetLuaEnv()->Load(kHandlersOfASession).Call(session);
    poke(1);
    const auto kinds = {"toggle", "input", "button", "timer", "event", "tween"};
    std::set<std::string> expected;
    for (const char* kind : kinds) expected.insert(fmt::format("session {} {}", session, kind));
    // Equality also rules out strangers: a "session 1 timer" heard during session 2 would make the
    // set too large.
    ASSERT_EQ(heard(installed), expected);

    RunGameScripts("Host.GamePlay.GameMain.Restart()");
    StepUntilPromptIsBack(session);
    const size_t restarted = app->Messages().size();
    poke(2);
    EXPECT_THAT(heard(restarted), testing::IsEmpty());
    EXPECT_EQ(Lua::Environment::OpenCount(), 1);
    // The handlers' chunk set this global, so finding it nil shows that the scripts run in a new
    // environment.
    EXPECT_EQ(GameMain::Lua->GetLuaEnv()->DoString("return sessionOfTheseGlobals")[0], Value());
  }
  EXPECT_THAT(app->TakeErrors(), testing::IsEmpty());
}

}  // namespace
}  // namespace Testing
