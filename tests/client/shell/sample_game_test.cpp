/*
 * Plays the sample game against the local back-end: replies and pushes, the popup and languages, a
 * battle and back, lost connections, an unattended run and real mouse clicks. Most tests go to the
 * main screen, tap, wait for a visible result and finish by checking that no errors were logged.
 * Two bring up the client themselves: one starts the built program as a separate process and reads
 * its log, the other opens a real window on a virtual display.
 */
#include "client/ui/framework/forms/ui_form_base.h"
#include "client/ui/media/spine_entity.h"
#include "client/ui/media/ui_spine.h"
#include "runtime/os/screen.h"
#include "tests/client/shell/sample_game_fixture.h"
#include "tests/support/gestures.h"
#include "tests/support/pixels.h"
#include "tests/support/virtual_display.h"
#include "tests/support/wait_limit.h"

namespace Testing {
namespace {

using namespace Runtime;
using testing::ElementsAre;
using testing::IsEmpty;

TEST_F(SampleGameTest, TheMainScreenShowsTheServersReplyAndItsPush) {
  ToMainScreen();
  EXPECT_FALSE(Shows("main_login(Clone)"));
  EXPECT_EQ(Procedure(), "Main");
  // The placeholder is the baseline for the waits below. It must not be empty, because TextOf also
  // gives "" for a widget that it cannot find.
  const std::string nothing = TextOf("m_txtReply");
  EXPECT_FALSE(nothing.empty());

  TapWhenShown("m_btnEcho");
  app->StepUntil([&] { return TextOf("m_txtReply") != nothing; });
  EXPECT_EQ(TextOf("m_txtReply"), "灯りはついていますか？");
  TapWhenShown("m_btnPush");
  // Compares with the placeholder of the reply, so both texts must start out the same; otherwise
  // this wait would end before the push arrives.
  app->StepUntil([&] { return TextOf("m_txtPush") != nothing; });
  EXPECT_EQ(TextOf("m_txtPush"), "船が見えました！");
  EXPECT_THAT(app->TakeErrors(), IsEmpty());
}

TEST_F(SampleGameTest, ThePopupBlursTheMainScreenAndTheLanguageFollowsItsButtons) {
  ToMainScreen();
  TapWhenShown("m_btnPopup");
  app->StepUntil([&] { return Shows("main_popup(Clone)"); });
  // The flag is static, so the popup's closing has to clear it again.
  EXPECT_TRUE(Engine::UIFormBase::HasBlurPopup());
  TapWhenShown("main_popup(Clone)/Panel/m_btnClose");
  app->StepUntil([&] { return !Shows("main_popup(Clone)"); });
  EXPECT_FALSE(Engine::UIFormBase::HasBlurPopup());

  EXPECT_EQ(TextOf("m_btnEcho"), "サーバーに話しかける");
  TapWhenShown("m_btnEn");
  app->StepUntil([&] { return TextOf("m_btnEcho") == "Talk to the server"; });
  TapWhenShown("m_btnZh");
  // Waits for any change away from English, so that a wrong translation is reported by the
  // comparison below with the text that was found.
  app->StepUntil([&] { return TextOf("m_btnEcho") != "Talk to the server"; });
  EXPECT_EQ(TextOf("m_btnEcho"), "和服务器对话");
  EXPECT_THAT(app->TakeErrors(), IsEmpty());
}

TEST_F(SampleGameTest, ABattleGoesToItsSceneAndBackToTheMainScreen) {
  ToMainScreen();
  TapWhenShown("m_btnBattle");
  app->StepUntil([&] { return Procedure() == "Battle" && Shows("ui_battle(Clone)"); });
  EXPECT_TRUE(Shows("Battlefield"));
  EXPECT_FALSE(Shows(kMainPage));

  TapWhenShown("ui_battle(Clone)/m_btnBack");
  app->StepUntil([&] { return Procedure() == "Main" && Shows(kMainPage); });
  EXPECT_FALSE(Shows("ui_battle(Clone)"));
  EXPECT_FALSE(Shows("Battlefield"));
  // Nothing lies over it: the main screen hears its buttons again.
  TapWhenShown("m_btnEcho");
  app->StepUntil([&] { return TextOf("m_txtReply") == "灯りはついていますか？"; });
  EXPECT_THAT(app->TakeErrors(), IsEmpty());
}

// The host reconnects by itself; when the gateway stays away it asks, and the player may try again.
TEST_F(SampleGameTest, ALostGatewayIsReconnectedAndWhenItStaysAwayThePlayerIsAsked) {
  ToMainScreen();
  auto& gateway = server.GetGateway();
  gateway.Drop();
  StepUntilLogged("Network: Connection lost - ");
  app->StepUntil([&] { return gateway.ConnectionCount() == 1 && Logged("Network:Channel connected."); });
  EXPECT_TRUE(Shows(kMainPage));

  // The refusal comes before the drop, so that the first attempt to reconnect already meets it. In
  // the other order the client could slip back in and no dialog would open.
  server.Refuse("/ws", 503, Backend::HttpServer::kAlways);
  gateway.Drop();
  app->StepUntil([&] { return !DialogTexts().empty(); });
  // Buttons are read in the order middle, left, right, so the last label belongs to m_btnRight,
  // the one tapped below.
  EXPECT_THAT(DialogTexts(),
              ElementsAre("サーバーに接続できません", "サーバーとの接続が切れました。", "再起動", "再接続"));

  // The gateway must accept again before the tap, or the new attempt would be refused like the
  // others.
  server.ClearFaults();
  TapWhenShown(fmt::format("{}/Panel/m_btnRight", kDialog));
  app->StepUntil([&] { return DialogTexts().empty() && gateway.ConnectionCount() == 1; });
  TapWhenShown("m_btnEcho");
  app->StepUntil([&] { return TextOf("m_txtReply") == "灯りはついていますか？"; });
  EXPECT_THAT(app->TakeErrors(), IsEmpty());
}

TEST_F(SampleGameTest, SignedInElsewhereTheGameSaysSoAndStartsAgainAtTheLoginPrompt) {
  ToMainScreen();
  // Unlike a drop, a close with this code leads to no reconnecting: the dialog offers a restart as
  // its one button.
  server.GetGateway().Close(1011);
  app->StepUntil([&] { return !DialogTexts().empty(); });
  EXPECT_THAT(DialogTexts(),
              ElementsAre("サーバーに接続できません", "このアカウントは別の端末でログインされました。", "再起動"));

  TapWhenShown(fmt::format("{}/Panel/m_btnMiddle", kDialog));
  StepUntilLogged("Shutting the framework down (Restart)...");
  TapWhenShown(kLoginButton);
  app->StepUntil([&] { return Shows(kMainPage); });
  EXPECT_THAT(app->TakeErrors(), IsEmpty());
}

// The player of unattended runs, in the client itself as `.ci/run` starts it: each tap is heard the first time, and a
// first install logs no error on its way.
TEST_F(SampleGameTest, TheUnattendedPlayerTapsItsWayToTheMainScreenOnceEach) {
  // Publishing is enough here, as the client runs in its own process. The fixture's settings are
  // handed on as --set flags.
  Publish();
  std::string command =
      fmt::format("'{}/zuvi' --app '{}' --data '{}' --headless --set autoplay=true --set autoplay.timeout=180",
                  ZUVI_BINARY_DIR, (folder / "app.zip").string(), (folder / "data").string());
  for (const auto& [key, value] : settings) command += fmt::format(" --set '{}={}'", key, value);
  const Path log = folder / "run.log";
  // Standard error follows standard output into the log, which is printed if the client exits with
  // anything but 0.
  ASSERT_EQ(std::system(fmt::format("{} >'{}' 2>&1", command, log.string()).c_str()), 0) << ReadFile(log);

  std::vector<std::string> taps;
  for (const std::string& line : Split(ReadFile(log), '\n')) {
    EXPECT_FALSE(line.starts_with("error: ") || line.starts_with("exception: ")) << line;
    // The prefix is 18 characters long, so "Autoplay: tapping m_goLoginButton." leaves
    // "m_goLoginButton.". A second tap on the same button would add an entry and fail the exact
    // list below.
    if (line.starts_with("Autoplay: tapping ") && line.find(" until ") == line.npos) taps.push_back(line.substr(18));
  }
  EXPECT_THAT(taps, ElementsAre("ui_dialog(Clone)/Panel/Buttons/Right.", "m_goLoginButton."));
}

// Real clicks of a mouse on a real window, from the download's confirmation through the login prompt.
TEST_F(SampleGameTest, InAWindowRealClicksTakeTheSameRoad) {
  // The display has to exist before the window opens on it.
  const VirtualDisplay display;
  Publish();
  settings["mode"] = "updatable";
  app.emplace(
      TestApp::Setup{.app = folder / "app.zip", .settings = settings, .data = folder / "data", .headless = false});
  // One limit covers the whole wait. The condition is asked once more at the end, so running out
  // of time returns false.
  const auto runUntil = [&](const std::function<bool()>& done) {
    for (const WaitLimit limit; !done() && !limit.Passed();) app->StepDrawn();
    return done();
  };
  int step = 0;
  // A failed ASSERT_TRUE returns from this lambda and not from the test.
  const auto click = [&](std::string_view path) {
    ASSERT_TRUE(runUntil([&] { return OnTop(path); })) << path;
    app->StepDrawn();
    SaveScreenshot(fmt::format("sample_window_{}", ++step));
    const Vector2 point = MiddleOf(path);
    // The UI measures y from the bottom and the mouse from the top of the window: in a window 720
    // high, a point at y 100 is clicked at 620.
    display.Do(fmt::format("search --name Zuvi windowfocus --sync mousemove --window %1 {} {} click 1",
                           ToInteger(point.x), ToInteger(Screen::Size().y - point.y)));
  };

  click("ui_dialog(Clone)/Panel/Buttons/Right");
  click(kLoginButton);
  EXPECT_TRUE(runUntil([] { return Shows(kMainPage); }));
  app->StepDrawn();
  SaveScreenshot("sample_window_3");
  // The window, in the middle of the display, shows the main screen's golden button.
  const Vector2 battle = MiddleOf("m_btnBattle");
  // The window is centred, so half of the spare width lies to its left: a display 1280 wide and a
  // window 800 wide would give 240.
  const int left = (VirtualDisplay::kWidth - ToInteger(Screen::Size().x)) / 2;
  const int top = (VirtualDisplay::kHeight - ToInteger(Screen::Size().y)) / 2;
  const auto pixel = [&] {
    // The display is read as a whole, so the margins are added, and y is flipped as for the
    // clicks.
    return display.Pixel(left + ToInteger(battle.x), top + ToInteger(Screen::Size().y - battle.y));
  };
  // The colour is polled, since a drawn frame need not have reached the display yet.
  // testing::Value turns the matcher into the bool that the wait needs.
  EXPECT_TRUE(runUntil([&] { return testing::Value(pixel(), IsColor({0xF2, 0xC1, 0x4E}, 4)); }))
      << testing::PrintToString(pixel());
}

}  // namespace
}  // namespace Testing

namespace Testing {
namespace {

// The heroine of the main screen idles, and after four quiet seconds waves once.
TEST_F(SampleGameTest, TheMainScreensHeroineIdlesAndNowAndThenWaves) {
  ToMainScreen();
  const auto hero = Runtime::GameObject::Find("m_spnHero")->GetComponent<Engine::UISpine>();
  // The skeleton is absent at first, and the lines below dereference it.
  app->StepUntil([&] { return bool(hero->Spine()); });
  EXPECT_EQ(hero->Spine()->GetCurrentAnimation(), "idle_usual");
  app->StepSeconds(0.5);
  const Runtime::Bitmap before = SaveScreenshot("main_screen_heroine");
  // With the half second before, 4.5 seconds have passed, so the wave has begun and is still
  // playing. Two seconds later it is over.
  app->StepSeconds(4);
  EXPECT_EQ(hero->Spine()->GetCurrentAnimation(), "idle_special");
  const Runtime::Bitmap waving = SaveScreenshot("main_screen_heroine_waving");
  int changed = 0;  // nothing else on the screen moves
  for (int y = 0; y < before.Height(); ++y) {
    for (int x = 0; x < before.Width(); ++x) changed += before.Pixel(x, y) != waving.Pixel(x, y);
  }
  // The animation's name alone would not show that the picture follows it, so the changed pixels
  // are counted too.
  EXPECT_GT(changed, 500);
  app->StepSeconds(2);
  EXPECT_EQ(hero->Spine()->GetCurrentAnimation(), "idle_usual");
  EXPECT_THAT(app->TakeErrors(), IsEmpty());
}

}  // namespace
}  // namespace Testing
