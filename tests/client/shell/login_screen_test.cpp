/*
 * Opens the sample's login screen and takes it through download, loading, prompt, agreement and
 * login, with taps at screen positions and with calls from scripts. The start scene's procedures
 * are cut out, so the tests drive the shared LoadingManager themselves, and the screen shows the
 * sub-form that suits the current stage. A screen is opened before its stages start, and
 * StartScripts must have run before a tap can log in or open a sheet. The later fixtures change
 * the content, the mode or the gateway and reuse the same steps.
 */
#include "client/foundation/constants.h"
#include "client/foundation/utils/paths.h"
#include "client/net/gateway/message_process_component.h"
#include "client/platform/platform_component.h"
#include "client/scripting/lua_component.h"
#include "client/services/localisation/loc.h"
#include "client/services/localisation/localizer.h"
#include "client/services/sound/sound.h"
#include "client/shell/builtin/ui_dialog.h"
#include "client/shell/builtin_data_component.h"
#include "client/shell/custom_data_table_component.h"
#include "client/shell/event_ext.h"
#include "client/shell/game_main.h"
#include "client/shell/global_data_component.h"
#include "client/shell/loading/loading_manager.h"
#include "client/shell/login/ui_login.h"
#include "client/shell/login/ui_login_loading_group.h"
#include "client/shell/login/ui_login_login_group.h"
#include "client/shell/login/ui_login_update_group.h"
#include "client/ui/framework/forms/ui_manager.h"
#include "client/ui/framework/forms/zuvi_ui_manager.h"
#include "client/ui/framework/widgets/ui_input.h"
#include "client/ui/framework/widgets/ui_text.h"
#include "framework/events/event_component.h"
#include "framework/resources/resource_component.h"
#include "framework/resources/resource_events.h"
#include "framework/settings/setting_component.h"
#include "runtime/core/text.h"
#include "runtime/os/app_settings.h"
#include "runtime/os/credentials.h"
#include "runtime/toolkit/canvas/canvas.h"
#include "runtime/toolkit/canvas/rect_utility.h"
#include "runtime/toolkit/graphics/image.h"
#include "tests/runtime/net/loopback.h"
#include "tests/support/gestures.h"
#include "tests/support/pixels.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_app.h"
#include "tools/pack/packer.h"

namespace GamePlay {
namespace {

using namespace Runtime;
using Type = LoadingType;
using namespace Testing;

// The sample, with a start scene whose procedures are left out, so that the test drives the stages itself; without
// some of its forms, and with other files.
Path Variant(std::initializer_list<const char*> removedForms = {},
             const std::map<std::string, std::string>& added = {}) {
  // Static, so that the copy outlives the call and can be run from. The copy below has no option
  // to overwrite and throws on a file that is already there, so this function can run once in a
  // process.
  static TempFolder s_Folder;
  const Path content = s_Folder / "content";
  std::filesystem::copy(Path(ZUVI_SOURCE_DIR) / "content", content, std::filesystem::copy_options::recursive);
  const Path scene = content / "Builtin/Scenes/Start.scene";
  std::string text = ReadFileIfPresent(scene).value();
  const size_t procedures = text.find(R"({ "type": "ProcedureComponent")");
  // The cut runs from the component's opening brace to the first closing brace after the first
  // "]". It relies on the list of procedures being the component's first array, with no nested
  // object between that array and the component's end.
  text.replace(procedures, text.find('}', text.find(']', procedures)) + 1 - procedures,
               R"({ "type": "ProcedureComponent" })");
  ReplaceFile(scene, text);
  // The forms are deleted from the copy, so the source tree keeps them.
  for (const char* form : removedForms) std::filesystem::remove(content / "Assets/Main/Prefab/UI/Main" / form);
  for (const auto& [name, file] : added) s_Folder.Write(Path("content/Assets/Main") / name, file);
  return content;
}

// The shipped start scene and sample game, in editor mode.
class LoginScreenTest : public testing::Test {
 protected:
  explicit LoginScreenTest(const Path& content = Variant(), std::string mode = "editor")
      : app({.app = content, .settings = {{"mode", mode}}}) {
    // The start scene brings the components, so it has to be loaded before InitBuiltinComponents
    // looks for them. English is set explicitly, as tests compare texts such as "Logging In...
    // (0/1)" whatever language the device reports.
    app.StepUntilIdle();
    GameMain::InitBuiltinComponents();
    Engine::Loc::Instance()->SetLocalizer(std::make_shared<Engine::Localizer>());
    Engine::Loc::Instance()->SetLanguage(Framework::Language::English);
    app.StepUntilIdle();
  }

  // The callback only counts, so that tests can tell whether and how often it ran. The handle
  // returned is empty if no screen has opened.
  Handle<UILogin> Open(bool needUpdateResources = false) {
    LoadingManager::ShowLoadingScene(needUpdateResources, [this] { ++opened; });
    app.StepUntilIdle();
    app.Step(2);
    return UILogin::FindInScene();
  }

  // False for a sub-form that does not exist as well as for a hidden one, so a negative check
  // alone does not prove that the form was ever opened.
  static bool Shown(const Handle<Engine::UIFormBase>& group) { return group && group->Visible(); }

  void StartScripts() {
    bool ready = false;
    // The callback writes to a local variable, which works because the function does not return
    // before the callback has run.
    GameMain::Lua->Init([&] { ready = true; });
    app.StepUntil([&] { return ready; });
  }

  // Opens the screen and runs the preload's stages through, to the login prompt.
  Handle<UILogin> Prompt() {
    const auto screen = Open();
    // A single stage is enough: removing the last one completes the loading, and that brings up
    // the login prompt.
    loading.Init({Type::Script});
    loading.StartLoading(Type::Script);
    loading.RemoveLoading(Type::Script);
    Settle();
    return screen;
  }

  void Settle() {
    app.StepUntilIdle();
    app.Step(2);
  }

  // On the words "tap to start", under their glow, where a player taps.
  void TapStart() { Tap(app, {375, 300}); }

  TestApp app;
  // Members are initialised in the order of their declaration, so the application exists by the
  // time the instance is asked for.
  LoadingManager& loading = *LoadingManager::Instance();
  int opened = 0;
};

TEST_F(LoginScreenTest, TheScreenFollowsTheStagesFromTheDownloadToTheLoginPrompt) {
  const auto screen = Open(true);
  ASSERT_TRUE(screen);
  EXPECT_EQ(opened, 1);
  loading.Init({Type::Script, Type::Audio, Type::Update});
  loading.AddLoading(Type::Update, 4);
  loading.StartLoading(Type::Update);
  app.StepUntilIdle();
  app.Step(2);
  EXPECT_TRUE(Shown(screen->UpdateGroup()));
  SaveScreenshot("login_update");

  // The stage started last is the current one, so Script takes the screen over from Update, which
  // has not finished.
  loading.StartLoading(Type::Script);
  app.StepUntilIdle();
  app.Step(2);
  EXPECT_FALSE(Shown(screen->UpdateGroup()));
  EXPECT_TRUE(Shown(screen->LoadingGroup()));
  SaveScreenshot("login_loading");

  // Removing Script makes Update current again for a moment. No frame passes before the rest are
  // removed, and the screen ends at the prompt.
  for (const Type type : {Type::Script, Type::Audio, Type::Update}) loading.RemoveLoading(type);
  app.StepUntilIdle();
  app.Step(2);
  EXPECT_FALSE(Shown(screen->LoadingGroup()));
  EXPECT_TRUE(Shown(screen->LoginGroup()));
  SaveScreenshot("login_prompt");
}

TEST_F(LoginScreenTest, ATapLogsInThroughTheScriptsWhoseTimeLimitBringsThePromptBack) {
  StartScripts();
  const auto screen = Prompt();
  ASSERT_TRUE(Shown(screen->LoginGroup()));
  const auto prompt = screen->LoginGroup().As<UILogin_LoginGroup>();

  TapStart();
  Settle();
  EXPECT_TRUE(prompt->IsWaitingResponse());
  EXPECT_FALSE(Shown(screen->LoginGroup()));
  EXPECT_TRUE(Shown(screen->LoadingGroup()));
  // The attempt is a loading stage of its own with one task, which is why the loading sub-form
  // shows while the answer is awaited.
  EXPECT_EQ(loading.GetCurrentDescription(), "Logging In... (0/1)");
  // A second tap on the same spot while the prompt is hidden. The last check of this test, that no
  // "Waiting for server response" was logged, covers it.
  TapStart();

  // The shipped gateway is nowhere, and a first connection that fails says nothing.
  app.StepSeconds(16);
  Settle();
  EXPECT_TRUE(app.Logged("[Login] Login failed: no answer in 15 seconds"));
  EXPECT_FALSE(prompt->IsWaitingResponse());
  EXPECT_TRUE(Shown(screen->LoginGroup()));
  EXPECT_FALSE(Shown(screen->LoadingGroup()));

  // After the time limit the prompt must take a new attempt, not just be visible again.
  TapStart();
  Settle();
  EXPECT_TRUE(prompt->IsWaitingResponse());
  EXPECT_FALSE(app.Logged("Waiting for server response"));
}

TEST_F(LoginScreenTest, ATapThatCannotReachTheScriptsLeavesThePromptForTheNext) {
  const auto screen = Prompt();
  const auto prompt = screen->LoginGroup().As<UILogin_LoginGroup>();
  TapStart();
  EXPECT_FALSE(prompt->IsWaitingResponse());
  // The failed attempt must neither hide the prompt nor leave it waiting, since a waiting prompt
  // would have no answer to end it.
  EXPECT_TRUE(Shown(prompt));
  // The red dots, too, find no scripts yet.
  EXPECT_THAT(app.TakeErrors(), testing::Contains(testing::HasSubstr("the scripts cannot be asked to log in")));

  StartScripts();
  // The script function is replaced by one that throws, so this tap reaches the scripts and fails
  // there, where the one before failed on the way to them.
  GameMain::Lua->GetLuaEnv()->DoString("function LuaManager:StartLogin() error('no login today') end");
  TapStart();
  EXPECT_FALSE(prompt->IsWaitingResponse());
  EXPECT_TRUE(Shown(prompt));
  EXPECT_THAT(app.TakeErrors(), testing::Contains(testing::HasSubstr("no login today")));
}

TEST_F(LoginScreenTest, TapsOnTheTopButtonsAndAnUntickedAgreementSendNoLogin) {
  StartScripts();
  const auto prompt = Prompt()->LoginGroup().As<UILogin_LoginGroup>();
  const auto ui = GameMain::UI.Get();
  // Each sheet is closed again, so that the next tap reaches the screen.
  const auto opens = [&](const char* form) {
    Settle();
    const auto sheet = ui->GetUIForm(Engine::Utils::GetUIAsset(form));
    if (sheet) ui->CloseUIForm(sheet);
    Settle();
    return bool(sheet);
  };
  // Heights count from the bottom of the screen: the top buttons lie at 1404, the start words at
  // 300 and the agreement line at 150.
  Tap(app, {92, 1404});
  EXPECT_TRUE(opens("Main/ui_announcement"));
  Tap(app, {658, 1404});
  EXPECT_TRUE(opens("Common/ui_PopMenu"));
  EXPECT_FALSE(prompt->IsWaitingResponse());

  // The box of the agreement, then the start.
  Tap(app, {72, 150});
  Settle();
  EXPECT_FALSE(prompt->GetAgreementAccepted());
  SaveScreenshot("login_unticked");
  TapStart();
  // With the box unticked, the start opens the agreement instead of logging in.
  EXPECT_TRUE(opens("setting/ui_UserAgreement"));
  EXPECT_FALSE(prompt->IsWaitingResponse());
}

TEST_F(LoginScreenTest, TheAgreementTextOpensTheSectionOfALinkAndElsewhereTicksTheBox) {
  StartScripts();
  const auto prompt = Prompt()->LoginGroup().As<UILogin_LoginGroup>();
  const std::string sheet = Engine::Utils::GetUIAsset("setting/ui_UserAgreement");
  // The section that the sheet was opened with, if it is open.
  const auto section = [&]() -> std::optional<std::string> {
    Settle();
    // The sheet is looked up in the stacks of the three procedure types, because the data it was
    // opened with is kept in the stack's record.
    for (const auto type : {ProcedureType::Launch, ProcedureType::Login, ProcedureType::System}) {
      const auto [found, stack] = GameMain::UI->TryGetProcedureStack(type);
      for (const ZuviUIData& record : stack) {
        if (record.Assest != sheet) continue;
        // Closed by its serial number, and the function returns straight after, so the loop does
        // not go on over a stack that closing may have changed.
        GameMain::UI->CloseUIForm(record.SerialId);
        Settle();
        return record.UserData.IsNothing() ? "" : record.UserData.AsTable().Get<std::string>("section");
      }
    }
    return std::nullopt;
  };
  struct Word {
    float x;
    std::optional<std::string> section;
    bool accepted;
  };
  // The order matters, as the box keeps its state from one tap to the next. The two links leave it
  // ticked, the tap at 170 unticks it, and the one at 400 ticks it again.
  for (const Word& word : {Word{297, "terms", true}, Word{512, "privacy", true}, Word{170, std::nullopt, false},
                           Word{400, std::nullopt, true}}) {
    Tap(app, {word.x, 150});
    EXPECT_EQ(section(), word.section) << word.x;
    EXPECT_EQ(prompt->GetAgreementAccepted(), word.accepted) << word.x;
  }
  EXPECT_FALSE(prompt->IsWaitingResponse());
}

TEST_F(LoginScreenTest, AScreenOpenedAgainOpensItsSubFormsAgain) {
  StartScripts();
  Prompt();
  LoadingManager::CloseLoadingScene();
  Settle();
  // Either outcome will do: the screen is gone, or it is still in the scene but hidden.
  EXPECT_FALSE(UILogin::FindInScene() && UILogin::FindInScene()->Visible());

  const auto screen = Prompt();
  ASSERT_TRUE(screen);
  EXPECT_TRUE(Shown(screen->LoginGroup()));
  TapStart();
  Settle();
  // A waiting prompt shows that the sub-form of the second opening answers taps, not just that it
  // is drawn.
  EXPECT_TRUE(screen->LoginGroup().As<UILogin_LoginGroup>()->IsWaitingResponse());
}

TEST_F(LoginScreenTest, TheCardsTurnByThemselvesAndFollowASwipe) {
  const auto screen = Open(true);
  loading.Init({Type::Update});
  loading.AddLoading(Type::Update, 2);
  loading.StartLoading(Type::Update);
  Settle();
  const auto cards = screen->UpdateGroup().As<UILogin_UpdateGroup>();
  ASSERT_TRUE(cards);
  const auto find = [&](std::string_view path) { return cards->GetTransform()->Find(path)->GetGameObject(); };
  EXPECT_EQ(find("Card/RoleName")->GetComponent<Engine::UIText>()->GetText(), "Aoi");

  // The first card is still there after 2.5 seconds and has turned by 3.7, so the pause between
  // turns lies between the two.
  app.StepSeconds(2.5);
  EXPECT_EQ(cards->CardIndex(), 0);
  app.StepSeconds(1.2);
  EXPECT_EQ(cards->CardIndex(), 1);
  EXPECT_EQ(find("Card/RoleName")->GetComponent<Engine::UIText>()->GetText(), "Ren");

  struct Swipe {
    float from, to;
    int card;
  };
  // Short of a fifth of the width the card slides back; further, right is the card before and left the one after.
  for (const Swipe swipe :
       {Swipe{300, 400, 1}, Swipe{150, 600, 0}, Swipe{600, 150, 1}, Swipe{100, 700, 0}, Swipe{100, 700, 2}}) {
    Drag(app, {swipe.from, 700}, {swipe.to, 700});
    // Long enough for the slide to end, yet short of the next turn that the carousel makes by
    // itself.
    app.StepSeconds(0.8);
    EXPECT_EQ(cards->CardIndex(), swipe.card) << swipe.from << " to " << swipe.to;
    EXPECT_FALSE(cards->IsAnimating());
  }
  EXPECT_NEAR(find("Card")->GetRectTransform()->AnchoredPosition().x, 0, 1e-3);

  // Hidden halfway through a slide, the carousel comes back ready to turn.
  cards->DoFadeAnim(false);
  app.Step(3);
  cards->SetVisible(false);
  app.Step();
  cards->SetVisible(true);
  EXPECT_FALSE(cards->IsAnimating());
  const int shown = cards->CardIndex();
  // Time for one turn and no more. The remainder covers the step from the last card to the first:
  // from 2, (2 + 1) % 3 is 0.
  app.StepSeconds(3.8);
  EXPECT_EQ(cards->CardIndex(), (shown + 1) % 3);

  const auto complete = find("Complete");
  EXPECT_FALSE(complete->IsActiveSelf());
  loading.UpdateProgress(Type::Update, 2);
  app.Step();
  EXPECT_TRUE(complete->IsActiveSelf());
  EXPECT_EQ(find("Percent")->GetComponent<Engine::UIText>()->GetText(), "100.0%");
}

TEST_F(LoginScreenTest, TheCurrentFileBarFollowsTheDownload) {
  const auto screen = Open(true);
  loading.Init({Type::Update});
  loading.AddLoading(Type::Update, 3);
  loading.StartLoading(Type::Update);
  // 3 << 19 is 1572864 bytes, or one and a half mebibytes, which the label below shows as "1.5Mb".
  loading.SetUpdateTotalCompressedLength(3 << 19);
  Settle();
  const auto cards = screen->UpdateGroup();
  const auto bar = cards->GetTransform()->Find("File/Fill")->GetGameObject()->GetComponent<Image>();
  const auto percent = cards->GetTransform()->Find("FilePercent")->GetGameObject()->GetComponent<Engine::UIText>();
  const auto count = cards->GetTransform()->Find("Count")->GetGameObject()->GetComponent<Engine::UIText>();
  const auto report = [&](int current, int compressed) {
    auto event = std::make_shared<Framework::ResourceUpdateChangedEventArgs>();
    event->currentLength = current;
    event->compressedLength = compressed;
    // FireNow runs the handlers before it returns, so the labels can be read without stepping a
    // frame.
    GameMain::Event->FireNow({}, event);
  };
  // 50 of 200 is a quarter. The reports after it leave the range on both sides: 500 of 200 is held
  // at 100% and -5 at 0%.
  report(50, 200);
  EXPECT_FLOAT_EQ(bar->FillAmount(), 0.25f);
  EXPECT_EQ(percent->GetText(), "25.0%");
  EXPECT_EQ(count->GetText(), "0/3  [1.5Mb]");
  report(500, 200);
  EXPECT_EQ(percent->GetText(), "100.0%");
  report(-5, 200);
  EXPECT_EQ(percent->GetText(), "0.0%");
  // A length of zero cannot be divided by: the bar is filled, while the label keeps the 0.0% of
  // the report before.
  report(7, 0);
  EXPECT_FLOAT_EQ(bar->FillAmount(), 1);
  EXPECT_EQ(percent->GetText(), "0.0%") << "a file without a length leaves the labels";
}

TEST_F(LoginScreenTest, APasswordThatEarlierClientsKeptInTheSettingsLeavesThem) {
  // Both settings are written before the screen opens. The check afterwards is that the password
  // is removed from the settings, while the account name still fills its field.
  GameMain::Setting->SetString("UILastLoginPassword", "hunter2");
  GameMain::Setting->SetString("UILastLoginID", "aoi");
  const auto prompt = Prompt()->LoginGroup();
  EXPECT_FALSE(GameMain::Setting->HasSetting("UILastLoginPassword"));
  const auto field = [&](std::string_view path) {
    return prompt->GetTransform()->Find(path)->GetGameObject()->GetComponent<Engine::UIInput>()->GetText();
  };
  EXPECT_EQ(field("Account/UserName"), "aoi");
  // Without a secret service here, it is not remembered at all.
  EXPECT_EQ(field("Account/Password"), "");
  EXPECT_FALSE(Credentials::Find("last-login-password"));
}

TEST_F(LoginScreenTest, ScriptsSwitchTheSubFormsAndTheAgreement) {
  const auto screen = Prompt();
  // Hands the C++ handle to the scripts as a global, so that the chunk below works on this very
  // screen.
  app.Lua().Globals().Set("screen", screen);
  app.Lua().DoString(R"(
    local Group = Host.GamePlay.UILogin.GroupType
    screen:HideGroup(Group.Login)
    screen:ShowGroup(Group.Loading)
    screen:SetAgreementAccepted(false, true))");
  Settle();
  EXPECT_FALSE(Shown(screen->LoginGroup()));
  EXPECT_TRUE(Shown(screen->LoadingGroup()));
  // The script's call also changes the stored setting. The other way round, a change of the
  // setting reaches the screen a frame later.
  EXPECT_FALSE(Constants::LoginUserAgreementSetting::GetAccepted());
  EXPECT_EQ(app.Lua().DoString("return screen:IsAgreementAccepted()")[0], Value(false));
  Constants::LoginUserAgreementSetting::SetAccepted(true, false);
  app.Step();
  EXPECT_TRUE(screen->IsAgreementAccepted()) << "the setting reaches the screen on the next frame";
}

TEST_F(LoginScreenTest, ASubFormStillOpeningIsNeitherShownNorHidden) {
  const auto screen = Open();
  loading.Init({Type::Script});
  loading.StartLoading(Type::Script);
  // Started and removed with no frame in between, so the loading sub-form is still opening when
  // the time comes to hide it. It is passed over, and both sub-forms end up shown.
  loading.RemoveLoading(Type::Script);
  Settle();
  EXPECT_TRUE(Shown(screen->LoadingGroup()));
  EXPECT_TRUE(Shown(screen->LoginGroup()));
}

TEST_F(LoginScreenTest, AScreenOpenedAgainWhileItsMusicPlaysKeepsItsVersionLabel) {
  const auto version = [&] {
    return UILogin::FindInScene()->GetTransform()->Find("Version")->GetGameObject()->GetComponent<Engine::UIText>();
  };
  Open();
  EXPECT_EQ(version()->GetText(), GameMain::AppFullVersion() + ", res 0");
  // The music is the condition for the case under test: without it the second opening would not be
  // the one that the test is about.
  ASSERT_TRUE(Engine::Sound::IsAssetPlaying(UILogin::LOGIN_BGM_FILE));
  LoadingManager::CloseLoadingScene();
  Settle();
  // A number other than the 0 on the label, so that a label written anew from it would be noticed.
  GameMain::GlobalData->ServerVersionInfo->VersionCode = 7;
  Open();
  EXPECT_EQ(version()->GetText(), GameMain::AppFullVersion() + ", res 0");
}

TEST_F(LoginScreenTest, ASecondRequestForTheScreenKeepsTheFirstCallback) {
  int second = 0;
  Open();
  LoadingManager::ShowLoadingScene(true, [&] { ++second; });
  Settle();
  // The second callback is dropped, not queued, and the second request opens no further copy of
  // the form.
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(GameMain::UI->GetUIForms("Assets/Main/Prefab/UI/Main/main_login.prefab").size(), 1);
}

TEST_F(LoginScreenTest, TheSampleDialogAnswersWithThePressedButtonAndClosesItself) {
  StartScripts();
  const auto ui = GameMain::UI.Get();
  const std::string asset = Engine::Utils::GetUIAsset(UIDialog::DialogForm);
  struct Press {
    bool twoButtons;
    const char* button;
    int heard;  // 0 for nothing
  };
  // The cross of a dialog that may be dismissed closes it without an answer.
  for (const Press press : {Press{true, "m_btnLeft", 2}, Press{true, "m_btnRight", 3}, Press{false, "m_btnMiddle", 1},
                            Press{false, "m_btnClose", 0}}) {
    int heard = 0;
    const auto action = [&](int button) { heard = button; };
    // The form with one button takes no title, which is why an empty one is expected for it below.
    press.twoButtons ? UIDialog::Show("Title", "Content", "Left", "Right", action, true)
                     : UIDialog::Show("Content", "OK", action, true);
    Settle();
    const auto dialog = ui->GetUIForm(asset);
    ASSERT_TRUE(dialog);
    const auto panel = dialog->GetTransform()->Find("Panel");
    const auto shown = [&](const char* widget) { return panel->Find(widget)->GetGameObject()->IsActiveSelf(); };
    EXPECT_EQ(shown("m_btnMiddle"), !press.twoButtons);
    EXPECT_EQ(shown("m_btnLeft") && shown("m_btnRight"), press.twoButtons);
    EXPECT_EQ(panel->Find("Title")->GetGameObject()->GetComponent<Engine::UIText>()->GetText(),
              press.twoButtons ? "Title" : "");
    // The frame is drawn before the corners are read, so that the layout they come from is up to
    // date.
    app.StepDrawn();
    // Corners 0 and 2 lie opposite each other, so half their sum is the middle of the button,
    // which the canvas's camera then turns into a point to tap.
    const auto corners = panel->Find(press.button).As<RectTransform>()->WorldCorners();
    const auto camera = dialog->GetGameObject()->GetComponentInParent<Canvas>()->WorldCamera();
    Tap(app, RectUtility::WorldToScreenPoint(camera, (corners[0] + corners[2]) / 2));
    Settle();
    EXPECT_EQ(heard, press.heard) << press.button;
    EXPECT_FALSE(ui->GetUIForm(asset)) << press.button;
  }
}

// Once the scripts' dictionary has replaced the built-in one, the built-in screens and the host's own dialogs take
// their texts from it.
TEST_F(LoginScreenTest, EveryLanguageOfTheSampleHoldsTheHostsTexts) {
  using Engine::Loc;
  using Framework::Language;
  StartScripts();
  for (const auto& [language, name] :
       {std::pair(Language::English, "en"), std::pair(Language::Japanese, "ja"),
        std::pair(Language::ChineseSimplified, "zh"), std::pair(Language::ChineseTraditional, "hk")}) {
    Loc::Instance()->SetLanguage(language);
    // Empty until the callback comes, so that a load that failed can be told from one that has not
    // ended.
    std::optional<bool> loaded;
    Loc::Instance()->Load([&](bool succeeded) { loaded = succeeded; });
    app.StepUntil([&] { return loaded.has_value(); });
    EXPECT_TRUE(*loaded) << name;
    for (const char* key :
         {"itemtips9", "connectionerror1", "connectionerror2", "connectionerror3", "connectionerror4",
          "tip_id_other_place", "tip_force_update", "tip_download", "tip_download_interrupted", "tip_download_failed",
          "button_2", "button_5", "button_9", "button_retry_update", "button_retry"}) {
      EXPECT_TRUE(Loc::Instance()->HasValue(key)) << name << ": " << key;
    }

    // The placeholder of the text is filled with a sample size, so the screenshot shows the
    // sentence as a player would read it.
    GameMain::Builtin->ShowDialogUI(Loc::GetString("itemtips9"), Loc::GetString("tip_download", {Value("12.5Mb")}),
                                    Loc::GetString("button_2"), Loc::GetString("button_9"), nullptr);
    Settle();
    SaveScreenshot(fmt::format("builtin_dialog_{}", name));
    GameMain::Builtin->CloseDialogUI();
    UIDialog::Show(Loc::GetString("connectionerror4"), Loc::GetString("connectionerror1"),
                   Loc::GetString("connectionerror2"), Loc::GetString("connectionerror3"), nullptr, false, "Error");
    Settle();
    SaveScreenshot(fmt::format("dialog_message_{}", name));
    // Closed by hand, as nobody presses a button here, and the next language must open a dialog
    // with its own texts.
    GameMain::UI->CloseUIForm(GameMain::UI->GetUIForm(Engine::Utils::GetUIAsset(UIDialog::DialogForm)));
    Settle();
  }
  GameMain::Builtin->ShowNetworkError(Loc::GetString("connectionerror4"), nullptr);
  Settle();
  SaveScreenshot("network_error");
}

// The blob in the bundles, and the text tables in editor mode, give the same rows.
class GameSpecificationTest : public LoginScreenTest, public testing::WithParamInterface<std::string> {
 protected:
  // GetParam is static in GoogleTest, so it can be called here, before the base that declares it
  // has been built.
  GameSpecificationTest() : LoginScreenTest(Shipped(GetParam()), GetParam()) {}

  static Path Shipped(const std::string& mode) {
    if (mode == "editor") return Variant();
    // Static, so that the package is still there while the application runs from it.
    static TempFolder s_Folder;
    Pack::PackContent({.content = Variant(), .package = s_Folder / "zuvi.zip"});
    return s_Folder / "zuvi.zip";
  }
};

INSTANTIATE_TEST_SUITE_P(Modes, GameSpecificationTest, testing::Values("editor", "package"),
                         [](const auto& mode) { return mode.param; });

TEST_P(GameSpecificationTest, TheShippedScriptsReadEveryTable) {
  // From a package the list of resources has to be read before anything can be loaded; in editor
  // mode this step is left out.
  if (GetParam() == "package") {
    bool listed = false;
    GameMain::Resource->InitResources([&] { listed = true; });
    app.StepUntil([&] { return listed; });
  }
  StartScripts();
  bool loaded = false;
  GameMain::DataTable->Initialize([&] { loaded = true; });
  app.StepUntilIdle();
  EXPECT_TRUE(loaded);
  // One row from each of two tables, read through the scripts. Both modes must give the same text,
  // which ties the packed form of the tables to their source.
  EXPECT_EQ(
      GameMain::Lua->GetLuaEnv()
          ->DoString("local hero, stage = SpecManager:getDataRow('heroes', 2), SpecManager:getDataRow('stages', 102) "
                     "return hero.name_key .. ' ' .. hero.rarity .. ' ' .. stage.battle_id")[0]
          .ToString(),
      "hero_ren 4 2");
  EXPECT_THAT(app.TakeErrors(), testing::IsEmpty());
}

class BuiltinLoginTest : public LoginScreenTest {
 protected:
  // Only the screen and its download sub-form are missing. The login sub-form still comes from the
  // content, so the test below sees built-in and shipped forms together.
  BuiltinLoginTest() : LoginScreenTest(Variant({"main_login.prefab", "main_login_updategroup.prefab"})) {}
};

TEST_F(BuiltinLoginTest, TheBuiltInScreenAndDownloadStandInForFormsThatCannotOpen) {
  const auto screen = Open(true);
  EXPECT_EQ(opened, 1);
  ASSERT_TRUE(screen);
  EXPECT_TRUE(screen->UseBuiltin());
  const auto root = GameMain::Builtin->BuiltInRoot();
  EXPECT_EQ(screen->GetTransform()->Parent(), root);

  loading.Init({Type::Script, Type::Update});
  loading.AddLoading(Type::Update, 2);
  loading.StartLoading(Type::Update);
  Settle();
  ASSERT_TRUE(Shown(screen->UpdateGroup()));
  EXPECT_EQ(screen->UpdateGroup()->GetTransform()->Parent(), root);
  // One of two tasks, so that the screenshot shows a download half done.
  loading.CompleteTask(Type::Update);
  Settle();
  SaveScreenshot("login_builtin_update");

  loading.StartLoading(Type::Script);
  loading.RemoveLoading(Type::Script);
  loading.RemoveLoading(Type::Update);
  Settle();
  EXPECT_FALSE(Shown(screen->UpdateGroup()));
  ASSERT_TRUE(Shown(screen->LoginGroup()));
  EXPECT_EQ(screen->LoginGroup()->GetTransform()->Parent(), root) << "the bundle's sub-forms follow the screen";

  LoadingManager::CloseLoadingScene();
  Settle();
  // Closing the screen switches off the whole built-in root, not just the forms on it.
  EXPECT_FALSE(root->GetGameObject()->IsActiveSelf());
}

// A missing screen is still reported as preloaded. Whoever waits for the preload would otherwise
// wait for ever.
TEST_F(BuiltinLoginTest, APreloadOfTheMissingScreenStillEnds) {
  LoadingManager::PreloadLoginAsset();
  Settle();
  EXPECT_TRUE(LoadingManager::IsLoginAssetPreloaded());
  EXPECT_TRUE(app.Logged("Login asset not exist, skip preload: Assets/Main/Prefab/UI/Main/main_login.prefab"));
}

class LoadingOverlayTest : public LoginScreenTest {
 protected:
  // Adds a form that counts as a popup, made of a small script class and a prefab that names it.
  // The scripts are started at once, because a form of this kind needs them to open.
  LoadingOverlayTest()
      : LoginScreenTest(Variant({}, {{"Lua/UI/TestPopup.lua.txt", "TestPopup = require('UI.Form').class()"},
                                     {"Prefab/UI/Test/popup.prefab", R"({"rect": {}, "components": [
                                       {"type": "LuaUIForm", "m_TextAsset": {"asset": "Assets/Main/Lua/UI/TestPopup.lua.txt"},
                                        "m_SoundEffectOpen": "", "m_ShowUIBlur": true}, {"type": "UIWidgetBinder"}]})"}})) {
    StartScripts();
  }

  Handle<Framework::UIForm> Overlay() const {
    return GameMain::UI->GetUIForm("Assets/Main/Prefab/UI/Common/ui_loading.prefab");
  }
};

TEST_F(LoadingOverlayTest, TheLastWordBeforeTheOverlayArrivesWinsAndItStaysOpenWhenHidden) {
  LoadingManager::ShowLoading();
  // Sent before the overlay has loaded, so there is nothing to hide yet. The wish has to be kept
  // and applied on arrival.
  LoadingManager::HideLoading();
  // Not even in the frame that it arrives in, before the framework has told of it.
  app.StepUntil([&] { return bool(Overlay()); });
  EXPECT_FALSE(Overlay()->GetGameObject()->IsActiveSelf());
  Settle();
  EXPECT_FALSE(Overlay()->GetGameObject()->IsActiveSelf());
  const int serialId = Overlay()->SerialId();

  LoadingManager::ShowLoading();
  Settle();
  EXPECT_TRUE(Overlay()->GetGameObject()->IsActiveSelf());
  LoadingManager::HideLoading();
  EXPECT_FALSE(Overlay()->GetGameObject()->IsActiveSelf());
  // The same serial number means that the overlay was hidden and shown again, not closed and
  // opened anew.
  EXPECT_EQ(Overlay()->SerialId(), serialId);
  LoadingManager::OnRestart();
  EXPECT_FALSE(Overlay()->GetGameObject()->IsActiveSelf());
}

TEST_F(LoadingOverlayTest, AboveAPopupTheOverlayStandsOnThePopupRoot) {
  const auto popupRoot = GameObject::MakeRect("Popups", GameMain::UI->Root());
  Engine::UIManager::Instance()->SetPopupRoot(popupRoot->GetTransform());
  LoadingManager::ShowLoading();
  Settle();
  // The overlay's usual parent, remembered for the check that it returns there once the popup has
  // closed.
  const auto group = Overlay()->GetTransform()->Parent();
  const int popup = GameMain::UI->OpenUIForm("Assets/Main/Prefab/UI/Test/popup.prefab", "Normal");
  Settle();
  ASSERT_TRUE(Engine::UIFormBase::HasPopUp());

  LoadingManager::ShowLoading();
  EXPECT_EQ(Overlay()->GetTransform()->Parent(), popupRoot->GetTransform());
  // The last child is drawn on top, so the overlay covers the popups that share its parent.
  EXPECT_EQ(Overlay()->GetTransform()->SiblingIndex(), popupRoot->GetTransform()->ChildCount() - 1);
  GameMain::UI->CloseUIForm(popup);
  Settle();
  // The parent is chosen when the overlay is asked for, so the test calls ShowLoading again after
  // the popup has closed.
  LoadingManager::ShowLoading();
  EXPECT_EQ(Overlay()->GetTransform()->Parent(), group);
  SaveScreenshot("loading_overlay");
}

// The sample's gateway is the local back-end.
class LoginRoadTest : public LoginScreenTest {
 protected:
  LoginRoadTest() {
    // Both overrides precede any login, so that the first connection already goes to the local
    // back-end. The setting wants the host and port alone, hence the scheme and the path are cut
    // from the address.
    AppSettings::Override("trustedCertificate", backend.Certificate());
    AppSettings::Override("hosts.gateway", ReplaceAll(ReplaceAll(backend.SecureGatewayUrl(), "wss://", ""), "/ws", ""));
    StartScripts();
    // As the preload does.
    GameMain::MsgProcessor->Init();
  }

  // The game's clock stands still meanwhile, so that no time limit runs out.
  void Await(const std::function<bool()>& done) {
    // The comma expression steps one frame of no duration and yields false, so the pump goes on
    // until done() holds. The network moves in real time while the login's 15 seconds stand still.
    LoopbackTest::PumpUntil([&] { return done() || (app.Step(1, 0), false); });
  }

  Backend::Server backend;
};

TEST_F(LoginRoadTest, ALoginThatTheGatewayAnswersSucceedsOnce) {
  const auto screen = Prompt();
  const auto prompt = screen->LoginGroup().As<UILogin_LoginGroup>();
  int succeeded = 0;
  // Subscribed before the tap, so that the event cannot be missed. The two frames stepped after
  // the answer give a second one the chance to show up.
  EventExt::Subscribe("LoginSucceed", [&](const Value&, const std::shared_ptr<Framework::EventArgs>&) { ++succeeded; });
  TapStart();
  Await([&] { return !prompt->IsWaitingResponse(); });
  app.Step(2, 0);
  EXPECT_EQ(succeeded, 1);
  EXPECT_TRUE(app.Logged("[Login] Logged in."));
  EXPECT_EQ(loading.GetTotalStagesCount(), 0);
  EXPECT_FALSE(Shown(screen->LoginGroup())) << "the stages that end once more do not bring the prompt back";

  const auto requests = backend.GetGateway().Requests();
  ASSERT_FALSE(requests.empty());
  EXPECT_EQ(requests.back().action, "/user/login");
  // The device's number has travelled from the platform component into the scripts' player data.
  EXPECT_EQ(GameMain::Lua->GetLuaEnv()->DoString("return require('Login.Login').player.device_id")[0].ToString(),
            GameMain::Platform->GetDeviceUuid());
  // The time limit of the attempt is over with it.
  app.StepSeconds(20);
  EXPECT_EQ(succeeded, 1);
  EXPECT_FALSE(app.Logged("Login failed"));
}

}  // namespace
}  // namespace GamePlay
