/*
 * Drives the built-in screens (dialog, network error, login and update group forms, debug panel)
 * through the component that clones them from templates under one root. The tests call that
 * component, find the clones by name below the root, and press their buttons with real taps at the
 * widgets' positions. A form that counts its own callbacks shows when it is initialized, opened
 * and closed. Destruction takes effect with a later step, so the tests step the app before they
 * expect a handle to turn false.
 */
#include <gmock/gmock.h>

#include "client/shell/builtin/ui_debug.h"
#include "client/shell/builtin/ui_network_error.h"
#include "client/shell/builtin_data_component.h"
#include "client/shell/game_main.h"
#include "client/ui/framework/forms/ui_form_base.h"
#include "client/ui/framework/widgets/ui_dropdown.h"
#include "framework/base/base_component.h"
#include "framework/base/entry.h"
#include "framework/events/event_component.h"
#include "runtime/reflect/reflect.h"
#include "runtime/scene/rect_transform.h"
#include "runtime/toolkit/text/label.h"
#include "tests/support/gestures.h"
#include "tests/support/pixels.h"
#include "tests/support/test_app.h"

namespace GamePlay {

using namespace Runtime;

// Counts what a host does to it.
class CountingForm final : public Engine::UIFormBase {
 public:
  void OnInit(const Value& userData) override {
    UIFormBase::OnInit(userData);
    ++inits;
    initData = userData.ToString();
  }
  void OnOpen(const Value& userData) override {
    UIFormBase::OnOpen(userData);
    ++opens;
  }
  void OnClose(bool isShutdown, const Value& userData) override {
    UIFormBase::OnClose(isShutdown, userData);
    // True tells that the form is going away rather than being closed for reuse.
    closedForGood = isShutdown;
    // Looked up during the close itself, so a test can tell afterwards whether the form was closed
    // before the framework was taken down.
    frameworkUpAtClose = bool(Framework::Entry::GetComponent<Framework::BaseComponent>());
  }
  void OnUpdate(float seconds, float realSeconds) override {
    UIFormBase::OnUpdate(seconds, realSeconds);
    ++updates;
  }

  int inits = 0;
  int opens = 0;
  int updates = 0;
  std::string initData;
  bool closedForGood = false;
  bool frameworkUpAtClose = false;
};

// Registers the type by name, which lets the scene description below create it with "type":
// "CountingForm".
REFLECT(CountingForm, type) {}

namespace {

using Testing::TestApp;

// The built-in data component with the start scene's own templates, on a screen with nothing else of the road.
class BuiltinScreensTest : public testing::Test {
 protected:
  // Gives null for a path that does not exist, while TextOf and Click use the result unchecked and
  // so need a valid path.
  Handle<GameObject> Widget(const Handle<Component>& form, std::string_view path) const {
    const auto found = form->GetTransform()->Find(path);
    return found ? found->GetGameObject() : nullptr;
  }
  std::string TextOf(const Handle<Component>& form, std::string_view path) const {
    return Widget(form, path)->GetComponent<Label>()->GetText();
  }
  // Draws a frame first so that the layout is current, then taps the middle between two opposite
  // corners.
  void Click(const Handle<GameObject>& widget) {
    app.StepDrawn();
    const auto corners = widget->GetTransform().As<RectTransform>()->WorldCorners();
    Testing::Tap(app, {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2});
  }
  // Null means that no dialog exists; a dialog under a hidden root is still found.
  Handle<Engine::UIFormBase> Dialog() const {
    const auto found = builtin->BuiltInRoot()->Find("ui_dialog(Clone)");
    return found ? found->GetGameObject()->GetComponent<Engine::UIFormBase>() : nullptr;
  }
  bool RootShown() const { return builtin->BuiltInRoot()->GetGameObject()->IsActiveSelf(); }

  // Must be declared before the component, whose initializer spawns into this app.
  TestApp app{{.app = Path(ZUVI_SOURCE_DIR) / "content", .settings = {{"mode", "editor"}}, .scene = "Toolkit"}};
  // The root starts inactive, so a test can see a screen switch it on. The templates sit under an
  // inactive parent, so they do not run themselves; only their clones do.
  Handle<BuiltinDataComponent> builtin = app.Spawn(R"({ "name": "Builtin", "layer": "UI",
        "components": [
          { "type": "BaseComponent" }, { "type": "EventComponent" },
          { "type": "Canvas", "m_OverrideSorting": true, "m_SortingOrder": 100 }, { "type": "GraphicRaycaster" },
          { "type": "BuiltinDataComponent", "m_BuiltInRoot": { "ref": "Root" },
            "m_UpdateResourceFormTemplate": { "ref": "Templates/Login" },
            "m_UpdateGroupFormTemplate": { "ref": "Templates/UpdateGroup" },
            "m_UIDialogTemplate": { "asset": "UI/ui_dialog.prefab" },
            "m_UINetworkErrorTemplate": { "asset": "UI/ui_network_error.prefab" },
            "m_DebugUI": { "ref": "Debug" } }],
        "children": [
          { "name": "Root", "active": false,
            "rect": { "m_AnchorMin": [0, 0], "m_AnchorMax": [1, 1], "m_SizeDelta": [0, 0] } },
          { "name": "Debug", "template": "UI/ui_debug.prefab" },
          { "name": "Templates", "active": false,
            "children": [
              { "name": "Login", "components": [{ "type": "CountingForm" }] },
              { "name": "UpdateGroup", "components": [{ "type": "CountingForm" }] }] }] })")
                                             ->GetComponent<BuiltinDataComponent>();
};

TEST_F(BuiltinScreensTest, TheDialogShowsItsTextsAndReportsToTheLatestAction) {
  std::vector<std::string> heard;
  // The empty left text hides that button.
  builtin->ShowDialogUI("Title", "Content", "", "Right",
                        [&](int button) { heard.push_back(fmt::format("a{}", button)); });
  const auto dialog = Dialog();
  ASSERT_TRUE(dialog);
  EXPECT_TRUE(RootShown());
  EXPECT_EQ(TextOf(dialog, "Panel/Title/Text"), "Title");
  EXPECT_FALSE(Widget(dialog, "Panel/Buttons/Left")->IsActiveSelf());
  EXPECT_TRUE(Widget(dialog, "Panel/Buttons/Right")->IsActiveSelf());

  // The open dialog is reused: texts and action are replaced, and the empty title hides the title
  // panel.
  builtin->ShowDialogUI("", "Again", "Left", "Right", [&](int button) { heard.push_back(fmt::format("b{}", button)); });
  EXPECT_EQ(Dialog(), dialog);
  EXPECT_EQ(TextOf(dialog, "Panel/Desc/Text"), "Again");
  EXPECT_FALSE(Widget(dialog, "Panel/Title")->IsActiveSelf());
  Click(Widget(dialog, "Panel/Buttons/Right"));
  Click(Widget(dialog, "Panel/Buttons/Left"));
  // The right button reports 3 and the left one 2, both to the second action. The first press does
  // not close the dialog, or the second could not arrive.
  EXPECT_THAT(heard, testing::ElementsAre("b3", "b2"));

  builtin->CloseDialogUI();
  app.Step();
  EXPECT_FALSE(Dialog());
  // Closing the dialog leaves the root on, unlike CloseUI.
  EXPECT_TRUE(RootShown());
}

TEST_F(BuiltinScreensTest, TheUpdateGroupIsMadeOnceAndClosingAFormHidesTheRoot) {
  const auto group = builtin->OpenUpdateGroupUI();
  // The second call returns the existing form without opening it again, so both counts stay at 1.
  EXPECT_EQ(builtin->OpenUpdateGroupUI(), group);
  const auto counting = group.As<CountingForm>();
  EXPECT_EQ(counting->inits, 1);
  EXPECT_EQ(counting->opens, 1);
  EXPECT_EQ(counting->initData, "True");
  app.Step(3);
  EXPECT_GE(counting->updates, 3);

  builtin->OpenUI(7);
  builtin->OpenUI(8);
  const auto login = builtin->BuiltInRoot()->Find("Login(Clone)")->GetGameObject()->GetComponent<CountingForm>();
  // The second OpenUI opens the same clone again but does not initialize it, so the data is still
  // that of the first call.
  EXPECT_EQ(login->initData, "7");
  // Packs two counts into one number: 1 init and 2 opens give 12.
  EXPECT_EQ(login->inits * 10 + login->opens, 12);
  builtin->ShowDialogUI("", "Still here", "", "OK", nullptr);
  builtin->CloseUI();
  // The root goes dark although the dialog still lives below it.
  EXPECT_FALSE(RootShown());
  EXPECT_TRUE(Dialog());

  builtin->CloseUpdateGroupUI();
  // The close callback runs at once; the object itself is gone only after the step.
  EXPECT_TRUE(counting->closedForGood);
  app.Step();
  EXPECT_FALSE(counting);
  EXPECT_FALSE(login);
}

TEST_F(BuiltinScreensTest, TheNetworkErrorPanelHidesBeforeItRetries) {
  int retries = 0;
  // Shows the panel again from inside its own callback. If the panel hid itself after calling
  // back, it would hide the new message too.
  const auto retry = [&] {
    ++retries;
    // Still failing: the panel comes back with the new message.
    if (retries < 2) builtin->ShowNetworkError("Failed again", [&] { ++retries; });
  };
  builtin->ShowNetworkError("No network", retry);
  const auto panel = builtin->BuiltInRoot()->Find("ui_network_error(Clone)");
  ASSERT_TRUE(panel);
  EXPECT_EQ(TextOf(panel, "Panel/Desc"), "No network");
  Click(Widget(panel, "Panel/Retry"));
  EXPECT_EQ(retries, 1);
  EXPECT_TRUE(panel->GetGameObject()->IsActiveSelf());
  EXPECT_EQ(TextOf(panel, "Panel/Desc"), "Failed again");

  builtin->ShowNetworkError("", [&] { retries += 10; });
  // An empty message keeps the previous text, but the action is replaced: the next press adds 10
  // to 1 and gives 11, where the old action would give 2.
  EXPECT_EQ(TextOf(panel, "Panel/Desc"), "Failed again");
  Click(Widget(panel, "Panel/Retry"));
  EXPECT_EQ(retries, 11);
  EXPECT_FALSE(panel->GetGameObject()->IsActiveSelf());
  // The same panel object served all three calls.
  EXPECT_EQ(builtin->BuiltInRoot()->ChildCount(), 1);
}

TEST_F(BuiltinScreensTest, TheLatestScreenLiesOnTopButNoFormCoversAWayOn) {
  // Lists the children of the root in sibling order, where a later one lies on top.
  const auto order = [&] {
    std::string names;
    for (int i = 0; i < builtin->BuiltInRoot()->ChildCount(); ++i)
      names += builtin->BuiltInRoot()->GetChild(i)->GetGameObject()->Name() + " ";
    return names;
  };
  builtin->ShowNetworkError("Lost", [] {});
  builtin->ShowDialogUI("", "Sure?", "No", "Yes", nullptr);
  EXPECT_EQ(order(), "ui_network_error(Clone) ui_dialog(Clone) ");
  builtin->OpenUI(1);
  builtin->OpenUpdateGroupUI();
  // The forms were opened last, yet they go below the error panel and the dialog, so both can
  // still be pressed.
  EXPECT_EQ(order(), "Login(Clone) UpdateGroup(Clone) ui_network_error(Clone) ui_dialog(Clone) ");
  builtin->ShowNetworkError("Lost again", [] {});
  // Showing the error panel again moves it above the dialog.
  EXPECT_EQ(order(), "Login(Clone) UpdateGroup(Clone) ui_dialog(Clone) ui_network_error(Clone) ");
}

TEST_F(BuiltinScreensTest, ScriptsReachTheScreens) {
  app.Lua().Globals().Set("builtin", builtin);
  // The string "no error" is what LuaError returns when the chunk ran through.
  EXPECT_EQ(app.LuaError(R"(
    builtin:ShowDialogUI("T", "C", "L", "R", function(button) pressed = button end)
    builtin:ShowNetworkError("Lost", function() end)
    builtin:CloseDialogUI())"),
            "no error");
  app.Step();
  EXPECT_FALSE(Dialog());
  EXPECT_TRUE(builtin->BuiltInRoot()->Find("ui_network_error(Clone)"));
}

TEST_F(BuiltinScreensTest, ARestartClosesTheUpdateGroupBeforeTheFrameworkGoes) {
  // Makes the spawned components known to GameMain, which the restart works through.
  GameMain::InitBuiltinComponents();
  const auto group = builtin->OpenUpdateGroupUI().As<CountingForm>();
  EXPECT_EQ(app.LuaError("Host.GamePlay.GameMain.Restart()"), "no error");
  // Read before any step, while the closed form can still be reached through its handle.
  EXPECT_TRUE(group->closedForGood && group->frameworkUpAtClose);
  EXPECT_FALSE(Framework::Entry::GetComponent<Framework::BaseComponent>());
  app.StepUntilIdle();
  EXPECT_FALSE(builtin);
  app.Quit();
  EXPECT_THAT(app.TakeErrors(), testing::IsEmpty());
}

TEST_F(BuiltinScreensTest, TheDebugPanelSwitchesOnlyToAnotherServer) {
  GameMain::InitBuiltinComponents();
  const auto debug = builtin->GetTransform()->Find("Debug")->GetGameObject()->GetComponent<UIDebug>();
  const auto shown = [&] { return debug->GetGameObject()->IsActiveSelf(); };
  const auto choice = Widget(debug, "Panel/Server")->GetComponent<Engine::UIDropdown>();
  EXPECT_FALSE(shown()) << "hidden from the start";
  // An index that is no known server is refused without a restart.
  EXPECT_FALSE(UIDebug::TrySwitchServerAndRestart(5));

  builtin->SwitchToStaging();
  debug->Open();
  EXPECT_TRUE(shown());
  // Opening preselects the current server, so pressing the switch button right away just hides the
  // panel.
  EXPECT_EQ(choice->GetSelection(), UIDebug::OptionStaging);
  EXPECT_EQ(TextOf(debug, "Panel/Server/Caption"), "Staging");
  // The screenshot needs a frame that was drawn with the panel open.
  app.StepDrawn();
  Testing::SaveScreenshot("debug_panel");
  Click(Widget(debug, "Panel/Switch"));
  EXPECT_FALSE(shown());
  EXPECT_FALSE(app.Logged("restarting"));

  builtin->SwitchToProduction();
  debug->Open();
  EXPECT_EQ(choice->GetSelection(), UIDebug::OptionProduction);
  // Now the choice differs from the current server, which is what triggers the restart.
  choice->SetSelection(UIDebug::OptionStaging);
  Click(Widget(debug, "Panel/Switch"));
  EXPECT_TRUE(app.Logged("Server switched to Staging, restarting..."));
  EXPECT_FALSE(builtin) << "the restart takes the panel away";
}

}  // namespace
}  // namespace GamePlay
