/*
 * Plays a story up to the line that shows the naming panel and checks typing, random names,
 * submitting, server replies and rollback. Submitting passes the three names to Lua for a check
 * and then sends a request, and OnServerResponse stands for the reply. A stub Lua entry script
 * writes down the calls it gets, and Heard reads that back; tracked events are read from the
 * host's calls. Many tests end by asking whether the fields are unlocked, because a refusal or an
 * error on the way must leave the player able to edit and submit again.
 */
#include "client/net/gateway/tcp_component.h"
#include "client/scripting/lua_component.h"
#include "client/shell/game_main.h"
#include "client/story/screens/zuvi_naming_panel.h"
#include "framework/fablet/script_player.h"
#include "framework/fablet/state.h"
#include "runtime/lua/environment.h"
#include "runtime/scene/game_object.h"
#include "runtime/scene/transform.h"
#include "runtime/toolkit/controls/button.h"
#include "runtime/toolkit/text/input_field.h"
#include "tests/client/story/story_session_fixture.h"

namespace Testing {
namespace {

using namespace Runtime;
using Fablet::Engine;
using GamePlay::ZuviNamingPanel;
using testing::ElementsAre;
using testing::HasSubstr;

// The stub collects its calls in heard, and the check answers with whatever reasonable holds, so a
// test can change the verdict from outside. The request builder raises an error on purpose.
constexpr char kEntry[] = R"lua(
  heard = ""
  reasonable = true
  ProtoManager = { loadProto = function() end, loadMap = function() end }
  Hotfix = { Inject = function() end, Dispose = function() end }
  PushManager = {}
  LuaManager = { OnInit = function() end, Update = function() end }
  function LuaManager:GenRandomNames() return { firstName = "Aya", lastName = "Vale" } end
  function LuaManager:SetNames(first, last, nick) heard = heard .. "names(" .. first .. " " .. last .. " " .. nick .. ")" end
  UIHelper = {}
  function UIHelper:checkNameReasonable(name, limit, kind)
    heard = heard .. "check(" .. name .. "," .. limit .. "," .. kind .. ")"
    return reasonable
  end
  Tips = {}
  function Tips:showTips(result) heard = heard .. "tip(" .. tostring(result) .. ")" end
  GameRequest = {}
  function GameRequest.RequestEditorPlayerName() error("the book is closed") end)lua";

// First, Last and Nick each serve both as the field and as its input. The first random button is
// wired to the last name, the second to the first name.
constexpr char kPanel[] = R"({ "name": "NamingPanel", "rect": {},
  "components": [{ "type": "ZuviNamingPanel", "firstName": { "ref": "First" }, "firstNameInput": { "ref": "First" },
    "lastName": { "ref": "Last" }, "lastNameInput": { "ref": "Last" }, "nickName": { "ref": "Nick" },
    "nickNameInput": { "ref": "Nick" }, "submitButton": { "ref": "Sign" }, "randomButton": { "ref": "RandomLast" },
    "randomButton2": { "ref": "RandomFirst" }, "signAnimationPlayer": { "ref": "." } }, { "type": "UILegacyAnimationPlayer" }],
  "children": [
    { "name": "First", "rect": {}, "components": [{ "type": "Image" }, { "type": "InputField" }, { "type": "UIInput" }] },
    { "name": "Last", "rect": {}, "components": [{ "type": "Image" }, { "type": "InputField" }, { "type": "UIInput" }] },
    { "name": "Nick", "rect": {}, "components": [{ "type": "Image" }, { "type": "InputField" }, { "type": "UIInput" }] },
    { "name": "Sign", "rect": {}, "components": [{ "type": "Image" }, { "type": "Button" }] },
    { "name": "RandomLast", "rect": {}, "components": [{ "type": "Image" }, { "type": "Button" }] },
    { "name": "RandomFirst", "rect": {}, "components": [{ "type": "Image" }, { "type": "Button" }] }] })";

class NamingPanelTest : public StorySessionTest {
 protected:
  // The Lua component has to be ready before the panel is used, since the panel's checks and
  // random names come from the scripts. InitBuiltinComponents runs after the component is added,
  // and the helpers then reach it through GameMain::Lua.
  NamingPanelTest()
      : StorySessionTest({{"Naming", "Before.\n> showui NamingPanel\n> stop\nAfter.\n"}},
                         {{"Assets/Main/Lua/Entry.lua.txt", kEntry},
                          {"Assets/Main/Protos/GameProtos.proto.txt", "syntax = \"proto3\";\n"},
                          {"Assets/Main/Protos/SpecProtos.proto.txt", "syntax = \"proto3\";\n"},
                          {"Assets/Main/Configs/routeMap.json", "{}"},
                          {"Assets/Main/Fablet/UI/NamingPanel.prefab", kPanel},
                          {"Assets/Main/Fablet/Settings.json", R"({ "printers": { "revealDelay": 0.01 },
                             "ui": { "templates": ["Dialogue", "Backlog", "ControlPanel", "NamingPanel"] },
                             "providers": ["GamePlay.ZuviResourceProvider"] })"}}) {
    const auto lua = Add<::Engine::LuaComponent>();
    lua->Init({});
    app.StepUntil([&] { return lua->IsAllReady(); });
    GamePlay::GameMain::InitBuiltinComponents();
    Initialize();
    fablet->PlayScripts(0, "Naming", callback);
    StepUntilPlaying();
    Tap();
    Tap();
    app.StepUntil([&] { return Panel()->IsVisible(); });
    // Throws away the calls made while the story was starting, so Tracked reports only what the
    // test itself causes.
    host.TakeCalls();
  }

  static Handle<ZuviNamingPanel> Panel() {
    return Engine::GetServiceOrErr<Fablet::UIManager>().GetUI<ZuviNamingPanel>();
  }
  static std::string Heard() {
    // Reading also clears the text within the same chunk, so each Heard returns only the calls
    // since the one before.
    const auto results = GamePlay::GameMain::Lua->GetLuaEnv()->DoString("local text = heard heard = '' return text");
    return results.empty() ? "" : results[0].ToString();
  }
  static void Fill(std::string_view first, std::string_view last, std::string_view nick) {
    Panel()->FirstName()->SetText(first);
    Panel()->LastName()->SetText(last);
    Panel()->NickName()->SetText(nick);
  }
  static bool Unlocked() {
    return Panel()->FirstName()->IsInteractable() && Panel()->LastName()->IsInteractable() &&
           Panel()->NickName()->IsInteractable();
  }
  std::vector<std::string> Tracked() {
    std::vector<std::string> keys;
    for (const std::string& call : host.TakeCalls()) {
      // The prefix is 17 characters long, and the key runs from there to the next comma:
      // "onTrackEvent[MC, input_name, ..." gives input_name.
      if (call.starts_with("onTrackEvent[MC, ")) keys.push_back(call.substr(17, call.find(',', 17) - 17));
    }
    return keys;
  }
};

TEST_F(NamingPanelTest, SubmittingNeedsThreeNamesAndTheFirstEditIsReportedOnce) {
  const auto submit = Panel()->SubmitButton();
  // A name of blanks counts as missing, so the button stays off although all three fields hold
  // text.
  Fill("Aya", "  ", "Nick");
  EXPECT_FALSE(submit->Interactable());
  Fill("Aya", "Vale", "Nick");
  EXPECT_TRUE(submit->Interactable());
  // The first name is cut to six characters, so the last letter of Ayakawa is lost. The edits
  // before and including this one are reported as a single input_name.
  Panel()->FirstName()->SetText("Ayakawa");
  EXPECT_EQ(Panel()->FirstName()->GetText(), "Ayakaw");
  EXPECT_THAT(Tracked(), ElementsAre("input_name"));
}

TEST_F(NamingPanelTest, RandomButtonsFillTheirNames) {
  const auto random = [&](const char* name) {
    Panel()->GetTransform()->Find(name)->GetGameObject()->GetComponent<Button>()->OnClick.Raise();
  };
  random("RandomLast");
  EXPECT_EQ(Panel()->LastName()->GetText(), "Vale");
  EXPECT_EQ(Panel()->FirstName()->GetText(), "");
  random("RandomFirst");
  EXPECT_EQ(Panel()->FirstName()->GetText(), "Aya");
  // Filling by button counts as the first edit, so input_name comes once and first, while
  // random_name is reported for each press.
  EXPECT_THAT(Tracked(), ElementsAre("input_name", "random_name", "random_name"));
}

TEST_F(NamingPanelTest, ANameTheScriptsRefuseOrAFailingCheckUnlocksTheFields) {
  Fill("Aya", "Vale", "Keeper");
  GamePlay::GameMain::Lua->GetLuaEnv()->DoString("reasonable = false");
  Panel()->HandleSubmit();
  // All three names are checked even though the first is already refused, each with its own limit
  // and kind: 6 and 0, 6 and 1, 8 and 2.
  EXPECT_EQ(Heard(), "check(Aya,6,0)check(Vale,6,1)check(Keeper,8,2)");
  EXPECT_TRUE(Unlocked());

  // A text is not the boolean the panel expects, so the submit throws. The fields must be unlocked
  // on that path too.
  GamePlay::GameMain::Lua->GetLuaEnv()->DoString("reasonable = 'yes'");
  EXPECT_ANY_THROW(Panel()->HandleSubmit());
  EXPECT_TRUE(Unlocked());
  EXPECT_TRUE(Panel()->SubmitButton()->Interactable());
  app.TakeErrors();
}

TEST_F(NamingPanelTest, ARequestTheConnectionRefusesUnlocksTheFieldsAtOnce) {
  Fill("Aya", "Vale", "Keeper");
  // This test adds no TcpComponent, so the request cannot go out. The confirmation is tracked all
  // the same, and the unlocking needs no further frame.
  Panel()->HandleSubmit();
  EXPECT_TRUE(Unlocked());
  EXPECT_THAT(Tracked(), ElementsAre("input_name", "confirm_name"));
}

TEST_F(NamingPanelTest, ARequestTheScriptsFailToBuildUnlocksTheFields) {
  // With the component in place the submit gets as far as the script that builds the request,
  // which fails. InitBuiltinComponents runs again so that GameMain picks up the new component.
  Add<GamePlay::TcpComponent>();
  GamePlay::GameMain::InitBuiltinComponents();
  Fill("Aya", "Vale", "Keeper");
  EXPECT_THAT([] { Panel()->HandleSubmit(); }, testing::ThrowsMessage<std::exception>(HasSubstr("the book is closed")));
  EXPECT_TRUE(Unlocked());
  EXPECT_TRUE(Panel()->SubmitButton()->Interactable());
  app.TakeErrors();
}

TEST_F(NamingPanelTest, AnAcceptedNameGoesToTheScriptsAndTheStoryGoesOnAndAFailureShowsTheTip) {
  Fill("Aya", "Vale", "Keeper");
  // A refused name shows the server's value as a tip and keeps the panel open for another try; the
  // names are not passed on to the scripts.
  Panel()->OnServerResponse(Value(std::string("taken")), false);
  EXPECT_EQ(Heard(), "tip(taken)");
  EXPECT_TRUE(Unlocked());

  // An accepted name is handed over in the order first, last, nick, and the story runs on past its
  // stop to the next line.
  Panel()->OnServerResponse({}, true);
  app.StepUntil([&] { return Printed() == "After."; });
  EXPECT_EQ(Heard(), "names(Aya Vale Keeper)");
  EXPECT_FALSE(Panel()->IsVisible());
  // A second reply while it closes changes nothing.
  Panel()->OnServerResponse({}, true);
  EXPECT_EQ(Heard(), "names(Aya Vale Keeper)");
}

TEST_F(NamingPanelTest, APanelShownAgainTakesInputAndARollbackRestoresWhatWasTyped) {
  Fill("Aya", "Vale", "Keeper");
  auto& state = Engine::GetServiceOrErr<Fablet::StateManager>();
  // The snapshot is peeked before the name is accepted, because the story moves on afterwards.
  const auto before = state.PeekRollback();
  Panel()->SetSummary({});
  Panel()->HandleSubmit();
  Panel()->OnServerResponse({}, true);
  app.StepUntil([&] { return Printed() == "After."; });
  // After an accepted name the fields stay locked, so showing the panel again has to unlock them.
  EXPECT_FALSE(Unlocked());

  // Back to the line before the panel; played on, it shows the panel again, editable and as it then was.
  const auto rolled = state.LoadSnapshotAsync(before);
  app.StepUntil([&] { return rolled.IsDone(); });
  rolled.Result();
  EXPECT_EQ(Printed(), "Before.");
  Tap();
  app.StepUntil([&] { return Panel()->IsVisible(); });
  EXPECT_TRUE(Unlocked());
  // The names were typed after the line the story went back to, so the panel returns empty and not
  // with Aya.
  EXPECT_EQ(Panel()->FirstName()->GetText(), "");

  Fablet::GameStateMap empty;
  // A state map with nothing in it must load without failing and leave the nickname empty.
  const auto restored = Panel()->LoadStateAsync(std::make_shared<Fablet::GameStateMap>());
  app.StepUntil([&] { return restored.IsDone(); });
  EXPECT_EQ(Panel()->NickName()->GetText(), "");
}

TEST_F(NamingPanelTest, ShowingItForAVariableIsNotSupported) {
  // The panel collects three names at once and rejects the call that would store one input in a
  // variable by throwing.
  EXPECT_ANY_THROW(Panel()->Show("name", 0, {}, "", true));
}

}  // namespace
}  // namespace Testing
