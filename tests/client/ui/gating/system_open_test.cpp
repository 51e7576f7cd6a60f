#include "client/shell/game_main.h"
#include "client/ui/framework/gating/ui_system_open.h"
#include "client/ui/framework/gating/ui_system_open_manager.h"
#include "client/ui/framework/widgets/ui_button.h"
#include "runtime/lua/environment.h"
#include "runtime/motion/clips/clip_player.h"
#include "runtime/os/screen.h"
#include "runtime/scene/game_object.h"
#include "runtime/toolkit/canvas/canvas.h"
#include "runtime/toolkit/controls/button.h"
#include "runtime/toolkit/events/event_system.h"
#include "runtime/toolkit/events/raycaster.h"
#include "tests/client/lua_host.h"
#include "tests/support/gestures.h"

namespace Engine {
namespace {

using namespace Runtime;

// Gated entries of 200 x 100 in the middle of the screen, each with a lock on its right half, under the scripts'
// UIHelper, whose open data the test sets in `data`. Taps on an entry and on its lock are counted.
class SystemOpenTest : public testing::Test {
 protected:
  // The event system and the raycaster are what turn the tests' taps into clicks. UIHelper has to
  // stand before an entry spawns, because the entry asks it for data. Its assert holds the caller
  // to passing UIHelper itself as `self`, as a colon call does.
  SystemOpenTest() {
    EXPECT_TRUE(host.Start());
    GameObject::Make("events")->AddComponent<EventSystem>();
    canvas = GameObject::MakeRect("canvas")->AddComponent<Canvas>();
    canvas->GetGameObject()->AddComponent<GraphicRaycaster>();
    Lua(R"(
      data, tips, taps, heard = {}, {}, 0, {}
      UIHelper = { getFunctionOpenData = function(self, key) assert(self == UIHelper) return data[key] end,
                   showTips = function(self, key) tips[#tips + 1] = key end }
      Manager = Host.Engine.UISystemOpenManager.Instance()
      Manager.OnSystemStateChanged:Add(function(key, state, isSet) heard[#heard + 1] = key .. tostring(isSet) end))");
  }

  // `state` goes into the template as CurrentState, which counts when the scripts have no data for
  // the key. The entry spans 100 to either side of the middle and the lock, 100 wide and moved by
  // 50, covers 0 to 100, so the left half stays free for taps on the entry itself.
  Handle<UISystemOpen> Entry(std::string_view key, std::string_view state = "Hidden") {
    const auto entry = host.app
                           .Spawn(fmt::format(R"({{"name": "gate", "rect": {{}},
        "components": [{{"type": "UISystemOpen", "m_OpenSys": {{"UiObject": {{"ref": "Entry"}}, "LockObject": {{"ref": "Entry/Lock"}},
                         "SystemKey": "{}", "UiAnimator": {{"ref": "Entry"}}, "CurrentState": "{}"}}}}],
        "children": [{{"name": "Entry", "rect": {{"m_SizeDelta": [200, 100]}},
          "components": [{{"type": "Image"}}, {{"type": "Button"}}, {{"type": "UIButton", "m_ClickSoundName": ""}},
                         {{"type": "ClipPlayer", "m_Clips": [{{"asset": "Assets/Main/Clips/Open.clip"}}]}},
                         {{"type": "UIAnimationPlayer"}}],
          "children": [{{"name": "Lock", "rect": {{"m_SizeDelta": [100, 100], "m_AnchoredPosition": [50, 0]}},
                         "components": [{{"type": "Image"}}, {{"type": "Button"}}]}}]}}]}})",
                                              key, state),
                                  canvas->GetTransform())
                           ->GetComponent<UISystemOpen>();
    // The global is set again for each entry, but the handler stays on the button it was given to.
    // All entries add to the one `taps` counter.
    host.lua->GetLuaEnv()->Globals().Set("button", Part(*entry, "Entry")->GetComponent<UIButton>());
    Lua("button.OnClicked = function() taps = taps + 1 end");
    return entry;
  }
  static Handle<GameObject> Part(const UISystemOpen& entry, std::string_view path) {
    return entry.GetTransform()->Find(path)->GetGameObject();
  }
  // Whether the entry shows, whether its lock shows, and whether a tap on its left half reaches the script.
  std::string Looks(const UISystemOpen& entry) {
    // The count is compared with its value before the tap, so clicks from earlier calls do not
    // matter. Note that the call is not a pure query: it steps the app and really taps, so check a
    // running clip before calling it.
    const int before = Lua("return taps")[0].AsInteger().value_or(0);
    host.app.Step();
    Testing::Tap(host.app, {Screen::Width() / 2.0f - 50, Screen::Height() / 2.0f});
    const bool tapped = Lua("return taps")[0].AsInteger().value_or(0) > before;
    const auto lock = Part(entry, "Entry/Lock");
    // A hidden entry is reported without its lock or the result of the tap.
    if (!Part(entry, "Entry")->IsActiveSelf()) return "hidden";
    return fmt::format("{}{}{}", Part(entry, "Entry")->IsActiveSelf() ? "shown" : "hidden",
                       lock->IsActiveSelf() ? " locked" : "", tapped ? " tappable" : "");
  }
  Values Lua(std::string_view chunk) { return host.lua->GetLuaEnv()->DoString(chunk); }
  bool Playing(const UISystemOpen& entry) { return Part(entry, "Entry")->GetComponent<ClipPlayer>()->IsPlayingAny(); }

  // Declared before the canvas handle, so it is built first and destroyed last. The clip lasts 0.5
  // seconds, which the waits in the tests have to exceed.
  Testing::LuaHost host{"editor", {{"Clips/Open.clip", R"({"length": 0.5})"}}};
  Handle<Canvas> canvas;
};

TEST_F(SystemOpenTest, ALockedEntryShowsItsLockWhoseTapTellsTheScripts) {
  // In these tests displayType 2 shows a closed entry with its lock and 1 hides it; openType 1
  // plays the clip before opening and 0 opens at once.
  Lua("data.mail = { displayType = 2, openType = 1 }");
  const auto entry = Entry("mail");
  EXPECT_EQ(Looks(*entry), "shown locked");
  // The middle of the lock. The tap that Looks made on the left half left no tip, so the list
  // holds the key once.
  Testing::Tap(host.app, {Screen::Width() / 2.0f + 50, Screen::Height() / 2.0f});
  EXPECT_EQ(Lua("return table.concat(tips, ',')")[0].ToString(), "mail");
}

TEST_F(SystemOpenTest, AnOpeningPlaysTheClipFirstWhenTheDataAsksForIt) {
  Lua("data.mail = { displayType = 2, openType = 1 } data.shop = { displayType = 1, openType = 0 }");
  // Two entries share a key, to show that one change of state reaches both.
  const auto mail = Entry("mail"), again = Entry("mail");
  const auto shop = Entry("shop");
  EXPECT_EQ(Looks(*shop), "hidden");

  Lua("Manager:SetUIState('mail') Manager:SetUIState('shop')");
  EXPECT_TRUE(Playing(*mail));
  EXPECT_TRUE(Playing(*again));
  // The lock stays up while the clip plays and goes when it ends.
  EXPECT_TRUE(Part(*mail, "Entry/Lock")->IsActiveSelf());
  EXPECT_EQ(Looks(*shop), "shown tappable");
  // Past the 0.5 seconds of the clip, so the delayed part of the opening has run.
  host.app.StepSeconds(0.6);
  for (const auto& entry : {mail, again}) {
    EXPECT_FALSE(Part(*entry, "Entry/Lock")->IsActiveSelf());
    EXPECT_TRUE(Part(*entry, "Entry")->GetComponent<Button>()->Interactable());
  }
  EXPECT_EQ(Looks(*mail), "shown tappable");
  // One call is one notice, even though two entries listen for "mail". The `true` marks a fresh
  // opening, in contrast to InitStates below.
  EXPECT_EQ(Lua("return table.concat(heard, ',')")[0].ToString(), "mailtrue,shoptrue");
}

TEST_F(SystemOpenTest, SystemsAlreadyOpenWakeOpenWithoutTheClip) {
  // A key listed twice is reported twice, and with `false`, as these systems were open already.
  Lua("data.mail = { displayType = 2, openType = 1 } Manager:InitStates({ 'mail', 'mail' })");
  EXPECT_EQ(Lua("return table.concat(heard, ',')")[0].ToString(), "mailfalse,mailfalse");
  EXPECT_EQ(Lua("return Manager:GetUIState('mail', Host.Engine.UIState.Hidden)")[0].AsInteger(), 3);
  const auto entry = Entry("mail");
  // The data asks for the clip with openType 1, but an entry that wakes into an open state skips
  // it.
  EXPECT_FALSE(Playing(*entry));
  EXPECT_EQ(Looks(*entry), "shown tappable");

  // Opened afresh while it shows, it plays.
  Lua("Manager:SetUIState('mail')");
  // The key was open before this call, so setting the same state again must not be dropped as no
  // change.
  EXPECT_TRUE(Playing(*entry));
}

TEST_F(SystemOpenTest, WithoutOpenDataTheTemplateDecidesAndAFreshOpeningOpensAtOnce) {
  // `data.news` is not set, so UIHelper returns nil and the template's "Disabled" gives the locked
  // look.
  const auto entry = Entry("news", "Disabled");
  EXPECT_EQ(Looks(*entry), "shown locked");
  Testing::Tap(host.app, {Screen::Width() / 2.0f + 50, Screen::Height() / 2.0f});
  // A value that is not a table counts as no data: the entry opens, and without a clip.
  Lua("data.news = 'not a table' Manager:SetUIState('news')");
  EXPECT_FALSE(Playing(*entry));
  EXPECT_EQ(Looks(*entry), "shown tappable");
  // The single tip is from the tap on the lock. The taps on the left half, before and after the
  // opening, add none.
  EXPECT_EQ(Lua("return #tips")[0].AsInteger(), 1);
}

// The template also leaves out LockObject and UiAnimator, so the entry has to manage without them.
TEST(SystemOpenWithoutLuaTest, AnEntryWithoutScriptsSaysSoAndShowsItsTemplateState) {
  Testing::TestApp app;
  GamePlay::GameMain::InitBuiltinComponents();
  const auto entry = app.Spawn(R"({"name": "gate", "components": [{"type": "UISystemOpen",
      "m_OpenSys": {"UiObject": {"ref": "Entry"}, "SystemKey": "bag", "CurrentState": "Hidden"}}],
      "children": [{"name": "Entry"}]})");
  EXPECT_TRUE(app.Logged("[UISystemOpen] Lua environment is not ready: bag"));
  EXPECT_FALSE(entry->GetTransform()->Find("Entry")->GetGameObject()->IsActiveSelf());
  // The manager works from C++ too: the entry opens by its key though no script can be asked.
  UISystemOpenManager::Instance()->SetUIState("bag");
  EXPECT_TRUE(entry->GetTransform()->Find("Entry")->GetGameObject()->IsActiveSelf());
}

}  // namespace
}  // namespace Engine
