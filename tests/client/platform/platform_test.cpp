/*
 * Checks the platform component on the desktop, as iOS and with a Java host, through C++ calls and
 * through the Lua global Platform. Tests set up the fake machine or host, create the component and
 * compare its answers with the calls and errors recorded. The opposite direction is covered too:
 * JSON messages enter the native component, are routed by a dotted name to a handler's action, and
 * may end in the scripts.
 */
#include "client/platform/native/native_component.h"
#include "client/platform/native/native_handler.h"
#include "client/platform/platform_android.h"
#include "client/platform/platform_component.h"
#include "client/shell/global_data_component.h"
#include "framework/config/config_component.h"
#include "runtime/os/app_settings.h"
#include "runtime/os/device.h"
#include "runtime/os/preferences.h"
#include "runtime/os/screen.h"
#include "runtime/reflect/reflect.h"
#include "runtime/render/camera.h"
#include "runtime/render/shader.h"
#include "runtime/toolkit/canvas/canvas_scaler.h"
#include "tests/client/platform/platform_fixture.h"
#include "tests/support/java_host.h"

namespace Engine {
namespace {

using namespace Runtime;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

class PlatformTest : public Testing::PlatformFixture {
 protected:
  // As a restart would.
  Handle<PlatformComponent> NewPlatform() {
    // The old component goes at once, so two never exist side by side. On the first call the
    // handle is still empty.
    DestroyImmediate(m_Platform);
    return m_Platform = Add<PlatformComponent>("Platform");
  }
  // Evaluates a comma-separated list and joins the results with spaces, booleans reading "True" or
  // "False". Lua keeps all results of a call only in last place, so a method returning several
  // values has to come at the end.
  std::string Evaluate(std::string_view expressions) {
    std::vector<std::string> texts;
    for (const Value& value : app.Lua().DoString(fmt::format("return {}", expressions)))
      texts.push_back(value.ToString());
    return Join(texts, " ");
  }

 private:
  Handle<PlatformComponent> m_Platform;
};

TEST_F(PlatformTest, TheDesktopNeedsNoJava) {
  const auto platform = NewPlatform();
  platform->Init();
  platform->Copy("物語");
  EXPECT_EQ(Evaluate("Platform:GetName(), Platform:GetPlatformSystem(), Platform:GetScreen(), Platform:Paste()"),
            "Android ios 750_1496 物語");
  EXPECT_EQ(Evaluate("Platform:GetPlatformChannelInfo().device_id == '', Platform:GetPlatformUserInfo() == nil"),
            "True True");
  EXPECT_FALSE(Java::IsRunning());
  EXPECT_THAT(app.TakeErrors(), IsEmpty());

  // An unknown platform name is reported when the component is created.
  AppSettings::Override("platform", "toaster");
  NewPlatform();
  EXPECT_THAT(app.TakeErrors(), ElementsAre(HasSubstr("'toaster'")));
}

TEST_F(PlatformTest, TheDeviceIdFallsBackAndIsThenKept) {
  const auto config = Add<Framework::ConfigComponent>();
  // Starts from empty preferences, as otherwise the id kept by an earlier case would be returned
  // again. The order of preference is the configured id, the machine's, then a generated one;
  // "UNKNOWN" and "n/a" count as having none.
  const auto firstRunId = [&](const char* configured, const char* ofMachine) {
    Preferences().Clear();
    config->RemoveAllConfigs();
    config->AddConfig("Debug.DeviceId", configured);
    Device::Machine().uniqueId = ofMachine;
    return NewPlatform()->GetDeviceUuid();
  };
  EXPECT_EQ(firstRunId("chosen", "machine"), "chosen");
  EXPECT_EQ(firstRunId("UNKNOWN", "machine"), "machine");
  EXPECT_FALSE(app.Logged("Generated new device UUID"));
  const std::string generated = firstRunId("UNKNOWN", "n/a");
  EXPECT_THAT(generated, testing::MatchesRegex("[0-9a-f]{32}"));
  EXPECT_TRUE(app.Logged("Generated new device UUID"));

  // The machine now has a usable id, but the kept one still wins because the preferences were not
  // cleared this time.
  Device::Machine().uniqueId = "other";
  EXPECT_EQ(NewPlatform()->GetDeviceUuid(), generated);
}

TEST_F(PlatformTest, IosAnswersFromTheDisplay) {
  AppSettings::Override("platform", "ios");
  Screen::SetDisplaySize(1000, 2000);
  Screen::SetInsets({.bottom = 69});
  // The display is twice as large as the resolution, so the keyboard height is doubled. It is cut
  // to a whole number first: 100.9 becomes 100 and then 200, where doubling first would give 201.
  Screen::SetResolution(500, 1000);
  Device::Machine().keyboardHeight = 100.9f;
  // The model is recognised inside a longer text.
  Device::Machine().model = "an iPhone16,2 of sorts";
  EXPECT_TRUE(NewPlatform()->IsDynamicIslandDevice());
  EXPECT_EQ(
      Evaluate("Platform:GetName(), Platform:GetScreen(), Platform:GetKeyboardHeight(), Platform:GetTopAndBottomPx()"),
      "IOS 1000_2000 200 34 40");
}

TEST_F(PlatformTest, TheViewportShrinksAndTheUiLayerToggles) {
  const auto camera = GameObject::Make("Camera")->AddComponent<Camera>();
  const int mask = camera->CullingMask();
  const auto platform = NewPlatform();
  // Both values are shares of the screen height. The notch takes 0.125 at the top and the bottom
  // 0.25, which leaves a height of 1 - 0.125 - 0.25 = 0.625 starting at 0.25.
  platform->SetCamViewPortNotch(0.125f);
  platform->SetCamViewPortBottom(0.25f);
  platform->ResetMainCamViewPort(camera);
  EXPECT_EQ(camera->Viewport(), (Rect{0, 0.25f, 1, 0.625f}));
  EXPECT_EQ(Shader::Globals().GetVector("_camViewPort"), (Vector4{0, 0.25f, 1, 0.625f}));
  EXPECT_EQ(camera->CullingMask(), mask ^ 32);

  // Every reset flips the layer bit 32 in the culling mask, so a second call restores the mask.
  platform->ResetMainCamViewPort(camera);
  platform->SetShaderCamViewPort(false);
  EXPECT_EQ(camera->CullingMask(), mask);
  EXPECT_EQ(Shader::Globals().GetVector("_camViewPort"), (Vector4{0, 0, 1, 1}));
}

// The Java host is all that these tests add to the base fixture; none of them overrides the
// platform setting.
class AndroidTest : public PlatformTest {
 protected:
  Testing::JavaHost host;
};

TEST_F(AndroidTest, CallsReachTheHost) {
  host.Answer("getDeviceUuid", "of-host");
  host.Answer("getNotchHeight", "96");
  host.Answer("getBottomHeight", "48");
  NewPlatform();
  // An event given without a channel is tracked under "MC". The emoji lies outside the 16-bit
  // range and takes two units in a Java string, so it shows that such text crosses intact.
  app.Lua().DoString(R"(
    Platform:Init()
    Platform:RequestPushAuthorization()
    Platform:ChangeLanguage("ja")
    Platform:Copy("😀")
    Platform:TrackEvent("story_start", "{}")
    Platform:TrackEvent("AD", "seen", ""))");
  PlatformAndroid().NotificationMessage("Come back", 60, true);
  PlatformAndroid().LocalizeString("key", "value");
  EXPECT_THAT(host.TakeCalls(),
              ElementsAre("getDeviceUuid[]", R"(initSdk[{"debugBuild":"false"}])", "requestPushAuthorization[{}]",
                          "onLanguageChanged[ja]", "copyToClipboard[😀]", "onTrackEvent[MC, story_start, {}]",
                          "onTrackEvent[AD, seen, ]",
                          "NotificationMessage[0, Come back, 60, 0, com.corvanmills.zuvihaven, false]",
                          "localize[key, value]"));

  // The id fetched during Init was kept, so a new component returns it without asking the host.
  EXPECT_EQ(NewPlatform()->GetDeviceUuid(), "of-host");
  EXPECT_THAT(host.TakeCalls(), IsEmpty());
  // Without a canvas the heights come back unscaled, exactly as the host gave them.
  EXPECT_EQ(Evaluate("Platform:Paste() == nil, Platform:GetKeyboardHeight(), Platform:GetTopAndBottom()"),
            "True 0 96 48");
  EXPECT_THAT(app.LuaError("Platform:GetPlatformChannelInfo()"), HasSubstr("not supported"));
  EXPECT_THAT(app.TakeErrors(), IsEmpty());
}

TEST_F(AndroidTest, SizesAreScaledToTheCanvas) {
  Screen::SetDisplaySize(1000, 2400);
  const auto platform = NewPlatform();
  // The canvas is made after the platform, so the scale has to be worked out when a size is asked
  // for.
  const auto ui = app.Spawn(R"({"components": [{"type": "UIComponent"}],
      "children": [{"name": "Root", "rect": {}, "components": [{"type": "CanvasScaler"}]}]})");
  ui->GetComponentInChildren<CanvasScaler>()->SetReferenceResolution({500, 1920});
  host.Answer("getNotchHeight", "96");
  host.Answer("getBottomHeight", "48");
  // Heights at the edges scale by the vertical ratio 1920 / 2400 = 0.8, so 96 becomes 76.8 and 48
  // becomes 38.4.
  EXPECT_THAT(platform->GetTopAndBottom(), testing::FieldsAre(testing::FloatEq(76.8f), testing::FloatEq(38.4f)));
  // The keyboard scales by the horizontal ratio 500 / 1000 = 0.5, and halves round to the even
  // number: 21 gives 10.5 and then 10, while 23 gives 11.5 and then 12.
  host.Answer("getKeyboardHeight", "21");
  EXPECT_EQ(platform->GetKeyboardHeight(), 10);
  host.Answer("getKeyboardHeight", "23");
  EXPECT_EQ(platform->GetKeyboardHeight(), 12);
}

TEST_F(AndroidTest, LoginAndLogoutFollowTheHostsState) {
  const auto platform = NewPlatform();
  StartScripts();
  // Nobody is logged in, as the host has no answer set, so Logout stops after asking and the
  // scripts hear nothing, while Login goes through.
  platform->Logout("a");
  platform->Login("b", false);
  EXPECT_THAT(host.TakeCalls(), ElementsAre("isLoggedIn[]", "isLoggedIn[]", "login[b]"));
  EXPECT_EQ(TakeHeard(), "");

  host.Answer("isLoggedIn", "true");
  // Now the host reports a login. An unforced Login only asks, a forced one skips the question,
  // and Logout reaches both the host and the scripts.
  platform->Login("c", false);
  platform->Login("d", true);
  platform->Logout("e");
  EXPECT_THAT(host.TakeCalls(), ElementsAre("isLoggedIn[]", "login[d]", "isLoggedIn[]", "logout[e]"));
  EXPECT_EQ(TakeHeard(), "logout()");
}

TEST_F(AndroidTest, SystemFactsAreAskedForUntilThereAreSome) {
  const auto platform = NewPlatform();
  EXPECT_EQ(platform->GetPlatformLocal(), "");
  // An entry needs exactly one equals sign, so "stray" and "os_version=1=2" are dropped. For a
  // repeated key the last value wins. Percent escapes are decoded but a plus sign stays, so
  // "c+d%2B" gives "c+d+".
  host.Answer("getSystemInfo", "lang=en&stray&os_version=1=2&lang=ja&MANUFACTURER=A%20B&BRAND=c+d%2B");
  EXPECT_EQ(platform->GetPlatformLocal(), "ja");
  EXPECT_EQ(platform->GetPlatformOSVersion(), "");
  EXPECT_EQ(platform->GetPlatformManufacturer(), "A B");
  EXPECT_EQ(platform->GetPlatformPhoneBrand(), "c+d+");
  host.Answer("getSdkVersion", "3");
  EXPECT_EQ(platform->GetSdkVersion() + platform->GetSdkVersion(), "33");
  // The empty first answer was not kept, hence the second query. After that one filled answer
  // serves all four getters, and the SDK version is also fetched once for two reads.
  EXPECT_THAT(host.TakeCalls(), ElementsAre("getSystemInfo[]", "getSystemInfo[]", "getSdkVersion[]"));
}

TEST_F(AndroidTest, AFailingOrAbsentHostGivesDefaults) {
  host.Fail("getNotchHeight");
  EXPECT_EQ(NewPlatform()->GetNotchHeight(), 0);
  EXPECT_THAT(app.TakeErrors(), ElementsAre("PlatformAndroid Call getNotchHeight Fail for out of order"));
  // Discards the failed call, so that the later check for no calls covers only the host without an
  // instance.
  host.TakeCalls();
  host.Answer("getInstance", "null");
  NewPlatform();
  EXPECT_EQ(Evaluate("Platform:GetNotchHeight(), Platform:GetKeyboardHeight(), Platform:Paste() == nil"), "0 0 True");
  EXPECT_THAT(host.TakeCalls(), IsEmpty());
  EXPECT_THAT(app.TakeErrors(), IsEmpty());
}

TEST_F(AndroidTest, PushMessagesTravelFromAJavaThreadToTheScripts) {
  GameObject::Make("Native")->AddComponent<NativeComponent>();
  // The message is delivered to the named object during the next step, so each send takes one.
  const auto send = [&](const std::string& message, const std::string& object = "Native") {
    host.Send(object, "OnCallKiln", message);
    app.Step();
  };
  // A token that comes before the scripts and global data exist is only logged, with an empty
  // login state. The scripts do not get it later.
  send(R"({"FunctionName": "kiln.pushRegisterToken", "Params": "early"})");
  EXPECT_THAT(app.Messages().back(), testing::EndsWith("pushRegisterToken len=5 loggedIn="));

  Add<GamePlay::GlobalDataComponent>();
  StartScripts();
  send(R"({"FunctionName": "kiln.pushRegisterToken", "Params": "secret"})");
  send(R"({"FunctionName": "kiln.pushNotification"})");
  send(R"({"FunctionName": "kiln.pushAuthChanged", "Params": "{}"})");
  // No object has this name, so the message is lost and no second "push()" is heard.
  send(R"({"FunctionName": "kiln.pushNotification"})", "SomeoneElse");
  EXPECT_EQ(TakeHeard(), "token(secret)push()auth({})");
  EXPECT_TRUE(app.Logged("pushRegisterToken len=6 loggedIn=False"));
  // Only the token's length may appear in the log.
  EXPECT_FALSE(app.Logged("secret"));
}

TEST_F(PlatformTest, BadNativeMessagesAreLoggedAndDropped) {
  const auto native = Add<NativeComponent>();
  EXPECT_EQ(native->HandleNative("kiln.doTest", ""), 0);
  // A name must be a handler and an action with a single dot between them. An unknown handler
  // gives the same error as a malformed name, while an empty or unknown action is turned down by
  // the handler itself.
  const std::pair<const char*, const char*> names[] = {
      {"kiln", "Invalid function name:kiln"},
      {"kiln.doTest.", "Invalid function name:kiln.doTest."},
      {"oven.doTest", "Invalid function name:oven.doTest"},
      {"kiln.", "[Native Handler]Invalid action name:"},
      {"kiln.bake", "[Native Handler]Invalid action name:bake"},
  };
  for (const auto& [name, error] : names) {
    EXPECT_EQ(native->HandleNative(name, "secret"), -1);
    EXPECT_THAT(app.TakeErrors(), ElementsAre(error));
    // Each failed call must return its parameter object to the pool. Since the next call takes it
    // out again, the count stays at 1.
    EXPECT_EQ(Framework::ReferencePool::SpareCount(), 1);
  }
  // These are empty text, an array, an object without a function name, JSON that is cut short, and
  // parameters that are not text. The errors must not quote the message.
  for (const char* message :
       {"", "[]", "{}", R"({"Params": "secret)", R"({"FunctionName": "kiln.doTest", "Params": 1})"}) {
    native->OnCallKiln(message);
    EXPECT_THAT(app.TakeErrors(), ElementsAre(HasSubstr("Invalid native message")));
  }
  EXPECT_FALSE(app.Logged("secret"));
}

// Declares the same action twice on purpose. The first entry is the one kept, so a call returns
// the parsed type, 4, and not 0.
class EchoHandler final : public NativeHandler {
  std::vector<NativeActionAttribute> Actions() override {
    return {{"type", [](const NativeCallParam& param) { return param.GetParams<PlatformUserInfo>().type; }},
            {"type", [](const NativeCallParam&) { return 0; }}};
  }
};

TEST_F(PlatformTest, AHandlerIsAddedByDeclaringItOnce) {
  NativeHandler::Declare<EchoHandler>("echo");
  const auto native = Add<NativeComponent>();
  EXPECT_EQ(native->HandleNative("echo.type", R"({"type": 4})"), 4);
  EXPECT_THAT(app.TakeErrors(), ElementsAre(testing::MatchesRegex("duplicated native action type in .*EchoHandler")));

  // Handler names must be unique as well, and "kiln" is already taken. A new component is needed
  // for the second declaration to be noticed.
  DestroyImmediate(native);
  NativeHandler::Declare<EchoHandler>("kiln");
  Add<NativeComponent>();
  EXPECT_THAT(app.TakeErrors(), ElementsAre(HasSubstr("duplicated native handler for name:kiln")));
}

}  // namespace
}  // namespace Engine
