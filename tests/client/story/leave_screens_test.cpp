/*
 * Checks two story screens inside a running session: the title screen, which plays a script before
 * it shows and may play a way out before it leaves, and the flashback screen, which picks a
 * picture by number. The fixture starts the engine and a story first, so that the exit button has
 * a session to leave. The scripts leave their traces in story variables, which the tests read to
 * tell which part has run, and short waits in them give the tests time to look at the screen in
 * between.
 */
#include "client/story/screens/leave_screens.h"

#include "client/story/screens/effect_screens.h"
#include "framework/fablet/script_player.h"
#include "framework/fablet/state.h"
#include "framework/fablet/variables.h"
#include "runtime/os/files.h"
#include "runtime/scene/game_object.h"
#include "runtime/scene/transform.h"
#include "runtime/toolkit/controls/button.h"
#include "tests/client/story/story_session_fixture.h"

namespace Testing {
namespace {

using namespace Runtime;
using Fablet::Engine;
using GamePlay::RecallUI;
using GamePlay::ZuviCustomQuitUI;

// A story with a title screen, whose script plays before it shows and has a way out, and the flashback screen.
class LeaveScreensTest : public StorySessionTest {
 protected:
  // The Title script stops before its OnExit label, so that part runs only when the exit asks for
  // it. Plain has no such label. The settings list Title and Recall among the UI templates, and
  // the tests fetch both screens with GetUI without creating them.
  LeaveScreensTest()
      : StorySessionTest({{"Start", "Once.\nTwice.\n"},
                          {"Title",
                           "> set title value=shown\n> wait 0.5\n> stop\n== OnExit ==\n> set g_farewell value=said\n"
                           "> wait 0.3\n"},
                          {"Plain", "> set title value=plain\n> stop\n> wait 0\n"}},
                         {{"Assets/Main/Fablet/UI/Title.prefab", R"({ "name": "Title", "rect": {},
                "components": [{ "type": "ZuviCustomQuitUI" }],
                "children": [{ "name": "Exit", "rect": {},
                  "components": [{ "type": "Image" }, { "type": "Button" }, { "type": "TitleZuviExitButton" }] }] })"},
                          {"Assets/Main/Fablet/UI/Recall.prefab", R"({ "name": "Recall", "rect": {},
                "components": [{ "type": "RecallUI", "m_BlackScreen": { "ref": "Tint" }, "m_Image": { "ref": "Tint/Sea" },
                  "m_ImageNew": { "ref": "Tint/Room" }, "m_ImageNewChara": { "ref": "Tint/Mira" } }],
                "children": [{ "name": "Tint", "rect": {}, "components": [{ "type": "Image" }], "children": [
                  { "name": "Sea", "rect": {}, "components": [{ "type": "Image" }] },
                  { "name": "Room", "rect": {}, "components": [{ "type": "Image" }] },
                  { "name": "Mira", "rect": {}, "components": [{ "type": "Image" }] }] }] })"},
                          {"Assets/Main/Fablet/Settings.json", R"({ "printers": { "revealDelay": 0.01 },
                "scripts": { "title": "Title" },
                "ui": { "templates": ["Dialogue", "Backlog", "ControlPanel", "Title", "Recall"] },
                "providers": ["GamePlay.ZuviResourceProvider"] })"}}) {
    Initialize();
    fablet->PlayScripts(0, "Start", callback);
    StepUntilPlaying();
  }

  static Handle<ZuviCustomQuitUI> Title() {
    return Engine::GetServiceOrErr<Fablet::UIManager>().GetUI<ZuviCustomQuitUI>();
  }
  // A variable that was never set reads as empty text, which the tests use as proof that a script
  // did not run.
  static std::string Variable(std::string_view name) {
    const auto value = Engine::GetServiceOrErr<Fablet::CustomVariableManager>().GetVariableValue(name);
    return value ? value->ToText() : "";
  }
  void ClickExit() {
    Title()->GetGameObject()->GetTransform()->Find("Exit")->GetGameObject()->GetComponent<Button>()->OnClick.Raise();
  }
};

TEST_F(LeaveScreensTest, TheTitleScreenPlaysItsScriptWithInputHeldAndThenFadesIn) {
  const Task<> shown = Title()->ChangeVisibility(true, 0.2f);
  // The variable is set just before the script's wait of 0.5 s, so from here the script is known
  // to be in the middle.
  app.StepUntil([] { return Variable("title") == "shown"; });
  EXPECT_TRUE(Fablet::InteractionBlocker::IsBlocking());
  EXPECT_FALSE(Title()->IsVisible());
  // 0.3 s is less than the wait, so the show task must still be pending; a screen that ignored the
  // script would be done with its 0.2 s fade.
  app.StepSeconds(0.3);
  EXPECT_FALSE(shown.IsDone());
  app.StepUntil([&] { return shown.IsDone(); });
  shown.Result();
  EXPECT_TRUE(Title()->IsVisible());
  EXPECT_FALSE(Fablet::InteractionBlocker::IsBlocking());
}

TEST_F(LeaveScreensTest, WithoutATitleScriptTheTitleScreenOnlyFadesIn) {
  Engine::Config().titleScript.clear();
  // A second title screen is made after the script name was cleared, and it is this one that the
  // test shows.
  const auto made = Engine::GetServiceOrErr<Fablet::UIManager>().InstantiateUIAsync("Title");
  app.StepUntil([&] { return made.IsDone(); });
  const auto title = made.Result().As<ZuviCustomQuitUI>();
  const Task<> shown = title->ChangeVisibility(true, 0.2f);
  // With no script to wait for, the screen counts as visible as soon as the fade begins, and input
  // is not held.
  EXPECT_TRUE(title->IsVisible());
  EXPECT_FALSE(Fablet::InteractionBlocker::IsBlocking());
  app.StepUntil([&] { return shown.IsDone(); });
  EXPECT_EQ(Variable("title"), "");
}

TEST_F(LeaveScreensTest, TheExitButtonPlaysTheTitlesWayOutSavesAndLeaves) {
  Title()->ChangeVisibility(true, 0).KeepQuiet();
  app.StepUntil([&] { return Title()->IsVisible(); });
  ClickExit();
  // One frame after the click the way out is still in its 0.3 s wait: input is held and the story
  // has not yet called back.
  app.Step();
  EXPECT_TRUE(Fablet::InteractionBlocker::IsBlocking());
  EXPECT_EQ(callbacks, 0);
  app.StepUntil([&] { return callbacks == 1 && Left() == 1; });
  EXPECT_FALSE(Title()->IsVisible());
  EXPECT_FALSE(Fablet::InteractionBlocker::IsBlocking());
  // The save is written after the way out has played, because it already contains the variable set
  // there.
  EXPECT_THAT(ReadFile(Fablet::StateManager::GlobalSavePath()), testing::HasSubstr(R"("g_farewell": "said")"));
}

TEST_F(LeaveScreensTest, ATitleScriptWithoutAWayOutSavesAndLeavesAtOnce) {
  // Plain lacks the OnExit label, so the exit has nothing to play. The farewell stays unset, but
  // the global save must be written all the same.
  Engine::Config().titleScript = "Plain";
  Title()->ChangeVisibility(true, 0).KeepQuiet();
  app.StepUntil([&] { return Title()->IsVisible(); });
  ClickExit();
  app.StepUntil([&] { return callbacks == 1 && Left() == 1; });
  EXPECT_EQ(Variable("g_farewell"), "");
  EXPECT_TRUE(std::filesystem::exists(Fablet::StateManager::GlobalSavePath()));
}

TEST_F(LeaveScreensTest, TheFlashbackShowsThePictureItsParameterNames) {
  const auto recall = Engine::GetServiceOrErr<Fablet::UIManager>().GetUI<RecallUI>();
  const auto shows = [&](const char* picture) {
    // Reads the picture's own flag, so the result does not depend on whether the screen around it
    // is shown.
    return recall->GetGameObject()
        ->GetTransform()
        ->Find(fmt::format("Tint/{}", picture))
        ->GetGameObject()
        ->IsActiveSelf();
  };
  // Zero and below show Sea, 1 shows Room and 2 shows Mira. Other values show none of them, and
  // 1.5 is not rounded to a neighbour.
  const std::tuple<float, bool, bool, bool> cases[] = {{-3, true, false, false}, {0, true, false, false},
                                                       {1, false, true, false},  {2, false, false, true},
                                                       {5, false, false, false}, {1.5f, false, false, false}};
  for (const auto& [param, sea, room, mira] : cases) {
    recall->SetParam(param);
    EXPECT_EQ(shows("Sea"), sea) << param;
    EXPECT_EQ(shows("Room"), room) << param;
    EXPECT_EQ(shows("Mira"), mira) << param;
  }
}

}  // namespace
}  // namespace Testing
