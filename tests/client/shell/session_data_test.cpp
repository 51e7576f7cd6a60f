/*
 * Tests the components that hold a session's data: server addresses, saved ids, login state, the
 * version reply and the agreement flag, with a separate test for a pooled callback. The fixture
 * builds the components over a small set of files and registers them with GameMain. Many checks go
 * through Lua as well as C++, so they cover the script bindings and show that both sides see the
 * same state. What should outlast a component is looked up in the settings file or read back by a
 * new component.
 */
#include "client/foundation/constants.h"
#include "client/foundation/var_action.h"
#include "client/platform/platform_component.h"
#include "client/shell/builtin_data_component.h"
#include "client/shell/game_main.h"
#include "client/shell/global_data_component.h"
#include "client/shell/login_events.h"
#include "framework/localization/localization_component.h"
#include "framework/settings/setting_component.h"
#include "runtime/os/files.h"
#include "tests/framework/framework_test.h"

namespace GamePlay {
namespace {

using namespace Runtime;
using testing::ElementsAre;
using testing::HasSubstr;

class SessionDataTest : public Testing::FrameworkTest {
 protected:
  // The member initialisers below run before this body, so Data and Builtin already exist when the
  // setting and platform components are added. InitBuiltinComponents comes last, once all four are
  // there.
  SessionDataTest()
      : FrameworkTest({.files = {{"app.json", R"({"hosts": {"staging": "stg.test", "production": "web.test",
                                                            "gateway": "gate.test", "development": "dev.test"}})"},
                                 {"Builtin/words.txt", "words"}}}) {
    Add<Framework::SettingComponent>();
    Add<Engine::PlatformComponent>();
    GameMain::InitBuiltinComponents();
  }

  // Reads settings.json itself instead of asking the setting component, so it tells a saved value
  // from one merely held in memory. A key that was not saved gives nullopt.
  static std::optional<std::string> Stored(std::string_view key) {
    return KeyValueFile(Application::PersistentPath() / "settings.json").Find(key);
  }

  Handle<GlobalDataComponent> data = Add<GlobalDataComponent>("Data");
  Handle<BuiltinDataComponent> builtin = Add<BuiltinDataComponent>("Builtin");
};

TEST_F(SessionDataTest, EachServerHasItsAddresses) {
  EXPECT_TRUE(app.Logged("Switched to server: Production"));
  using enum ServerType;
  const std::pair<ServerType, const char*> cases[] = {
      {Production, "Production web.test/api web.test/api wss://gate.test/ws 1.0.0.2453.prd"},
      {Staging, "Staging stg.test stg.test wss://stg.test/ws 1.0.0.2453.stg"},
      {Test, "Testing test.invalid test.invalid wss://test.invalid/ws 1.0.0.2453.prd"},
      {Localhost, "Localhost localhost:8080 localhost:8080 ws://localhost:8080/ws 1.0.0.2453.prd"},
      {LocalhostNetty, "LocalhostNetty localhost:8080 localhost:9080 ws://localhost:9080/ws 1.0.0.2453.prd"},
      {ServerType(9), "9   wss:///ws 1.0.0.2453.prd"},
  };
  for (const auto& [type, expected] : cases) {
    builtin->SwitchTo(type);
    const Values shown = app.Lua().DoString(R"(
      return table.concat({ Builtin:GetCurrentServerDisplayName(), Builtin:GetWebDomain(), Builtin:GetTcpDomain(),
                            Builtin:GetTcpAddress(), Host.GamePlay.GameMain.AppFullVersion }, " "))");
    EXPECT_EQ(shown[0].ToString(), expected);
  }
}

TEST_F(SessionDataTest, StartUpHidesTheDebugPanelAndReadsTheDictionary) {
  // The fixture's Builtin was added without a dictionary asset, hence the message.
  builtin->InitDefaultDictionary();
  EXPECT_TRUE(app.Logged("Default dictionary can not be found or empty."));

  struct Refusing : Framework::ILocalizationHelper {
    using Table = Framework::LocalizationComponent;
    Framework::Language SystemLanguage() const override { return {}; }
    bool ReadAsset(Table&, const std::string&, const Value&) override { return false; }
    bool ReadBytes(Table&, const std::string&, const Bytes&) override { return false; }
    bool ParseData(Table& table, std::string_view text) override {
      // Stores the text and then reports the opposite of the result, so a successful add counts as
      // a parse failure. The test can thus see both the text that arrived and the failure message.
      return !table.AddRawString("read", std::string(text));
    }
  };
  Add<Framework::LocalizationComponent>()->SetHelper(std::make_shared<Refusing>());
  // Removed first, so that the spawned component is the only one of its type when the built-in
  // components are looked up again.
  DestroyImmediate(builtin);
  app.Spawn(R"({"name": "Builtin", "children": [{"name": "Debug", "components": [{"type": "UIDebug"}]}],
      "components": [{"type": "BuiltinDataComponent", "m_DebugUI": {"ref": "Debug"}, "m_DefaultDictionaryTextAsset": {"asset": "Builtin/words.txt"}}]})");
  // Checked before any further call, so the panel must be hidden by the spawn itself.
  EXPECT_FALSE(GameObject::Find("Builtin/Debug"));
  // Repeated because the localization component and the new Builtin came after the fixture's own
  // call.
  GameMain::InitBuiltinComponents();
  GameMain::Builtin->InitDefaultDictionary();
  EXPECT_EQ(GameMain::Localization->GetRawString("read"), "words");
  EXPECT_TRUE(app.Logged("Parse default dictionary failure."));
}

TEST_F(SessionDataTest, AFailedLoginIsQueued) {
  const auto failures = Record<LoginFailEvent>();
  app.Lua().DoString("Builtin:SendLoginFailed()");
  // Still 0 right after the script's call: the event is delivered by the next step, not from
  // within the call.
  EXPECT_EQ(failures->size(), 0);
  app.Step();
  EXPECT_EQ(failures->size(), 1);
}

TEST_F(SessionDataTest, TheIdsAreSavedWhenTheyChange) {
  // Assigning the values already held must not write anything, so the setting count stays 0.
  app.Lua().DoString("assert(Data.ServerId == 1 and Data.AccountId == 0) Data.ServerId, Data.AccountId = 1, 0");
  EXPECT_EQ(GameMain::Setting->Count(), 0);

  app.Lua().DoString("Data.ServerId = 7");
  EXPECT_EQ(Stored("1.sid"), "7");
  // This is -(2^53 + 1), which a double cannot hold and would round to -9007199254740992. It
  // survives only if the id stays an integer through Lua, the file and the reading back.
  app.Lua().DoString("Data.AccountId = -9007199254740993");
  EXPECT_EQ(Stored("1aid"), "-9007199254740993");

  DestroyImmediate(data);
  data = Add<GlobalDataComponent>();
  EXPECT_EQ(data->ServerId(), 7);
  EXPECT_EQ(data->AccountId(), -9007199254740993);
}

TEST_F(SessionDataTest, ScriptsShareTheLoginState) {
  // Compared as one string, so the order of keys matters, as do the quoted "False" and "false"
  // with their different capitals. Fields not yet set are written as null.
  EXPECT_EQ(data->GetUserInfo(), R"({"userId":null,"imToken":null,"sessionId":null,"avatar":null,"nick":null,)"
                                 R"("isRegister":"False","debugBuild":"false"})");
  // Set from C++ and then reset by the script: Reset(false) clears MissCount but leaves
  // ElapseSeconds at 5.
  data->GetHeartBeatState()->MissCount = 2;
  data->GetHeartBeatState()->ElapseSeconds = 5;
  app.Lua().DoString(R"(
    assert(Data.Token == nil and Data.ServerGateUrl == "wss://dev.test/ws")
    Data.UserId, Data.NickName, Data.IsRegistering, Data.Uid = "u", '"n"', true, 42
    Data.HeartBeatState:Reset(false)
    assert(Data.HeartBeatState.MissCount == 0 and Data.HeartBeatState.ElapseSeconds == 5))");
  // The quotes within the nickname must come out escaped, or the result would not be valid JSON.
  EXPECT_EQ(data->GetUserInfo(), R"({"userId":"u","imToken":null,"sessionId":null,"avatar":null,"nick":"\"n\"",)"
                                 R"("isRegister":"True","debugBuild":"false"})");
  // The key takes its prefix from the Uid that the script has just set to 42.
  EXPECT_EQ(Constants::SettingKeys::BattleAuto(), "42.BattleAuto");
}

TEST_F(SessionDataTest, TheVersionReplyFillsTheRecordThatOthersHold) {
  // Taken before the reply and used for the checks after it, so the reply has to fill this same
  // record; putting a new one in its place would leave this holder with old values.
  const auto info = data->ServerVersionInfo;
  // The code arrives as the string "3" and is read as the number 3; a negative hash code and a
  // null store address are accepted too.
  EXPECT_TRUE(data->OnGotVersionInfo(R"({"data": {"cdnUrl": "https://cdn.test", "versionInfo":
      {"versionListHashCode": -5, "versionCode": "3", "forceUpdate": true, "iosStoreUrl": null, "androidStoreUrl": "a"}}})"));
  EXPECT_EQ(data->CdnUrl, "https://cdn.test");
  EXPECT_EQ(std::tie(info->VersionListHashCode, info->VersionCode, info->ForceUpdate, info->AndroidStoreUrl),
            std::tuple(-5, 3, true, "a"));

  EXPECT_FALSE(data->OnGotVersionInfo("{}"));
  // A reply without data also clears the address that the earlier reply had set.
  EXPECT_EQ(data->CdnUrl, std::nullopt);
  EXPECT_TRUE(app.Logged("versionInfo data not found in response"));
  // In turn: no JSON at all, an array as the root, an object where a number belongs, a fraction,
  // and 2^32, which is too large for 32 bits. Each must return false and log exactly one error.
  for (const char* reply : {"<html>", "[]", R"({"data": {"versionInfo": {"versionCode": {}}}})",
                            R"({"data": {"versionInfo": {"versionCode": "3.5"}}})",
                            R"({"data": {"versionInfo": {"versionListLength": "4294967296"}}})"}) {
    EXPECT_FALSE(data->OnGotVersionInfo(reply));
    EXPECT_THAT(app.TakeErrors(), ElementsAre(HasSubstr("Failed to parse version info - ")));
  }
  // What was read before the fault keeps its new value.
  EXPECT_FALSE(data->OnGotVersionInfo(R"({"data": {"versionInfo": {"versionListLength": 7, "versionCode": []}}})"));
  EXPECT_EQ(info->VersionListLength, 7);
  app.TakeErrors();
}

TEST_F(SessionDataTest, TheAgreementIsAcceptedUntilItIsRefused) {
  namespace Agreement = Constants::LoginUserAgreementSetting;
  EXPECT_TRUE(Agreement::GetAccepted());
  // With false as the second argument the value changes in memory but is not saved; without that
  // argument, "0" reaches the file.
  Agreement::SetAccepted(false, false);
  EXPECT_FALSE(Agreement::GetAccepted());
  EXPECT_EQ(Stored("UILoginUserAgreementAccepted"), std::nullopt);
  Agreement::SetAccepted(false);
  EXPECT_EQ(Stored("UILoginUserAgreementAccepted"), "0");
}

TEST(VarActionTest, ItLetsGoOfItsCallbackInThePool) {
  const auto calls = std::make_shared<int>();
  const auto variable = VarAction::Create([calls] { ++*calls; });
  variable->value();
  Framework::ReferencePool::Release(variable);
  EXPECT_EQ(*calls, 1);
  // The lambda holds a second reference to the counter, so the count would be 2 if the released
  // object still kept its callback.
  EXPECT_EQ(calls.use_count(), 1);
}

}  // namespace
}  // namespace GamePlay
