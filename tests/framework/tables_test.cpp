/*
 * Feeds small texts to the components that look values up by name: configuration, the scripts'
 * defaults, settings, data nodes and dictionaries. Both configuration tables read the same
 * config.txt but follow different rules for blanks, wrong types and missing names, so the tests
 * pin each one down separately. Several checks also guard the log: a bad row may be named by its
 * number, but its content must not appear.
 */
#include "framework/config/config_component.h"
#include "framework/config/default_config_component.h"
#include "framework/config/default_config_manager.h"
#include "framework/data/data_node_component.h"
#include "framework/localization/localization_component.h"
#include "framework/resources/resource_component.h"
#include "framework/settings/setting_component.h"
#include "runtime/assets/asset_kind.h"
#include "tests/framework/framework_test.h"

namespace Testing {
namespace {

using namespace Framework;
using namespace Runtime;
using testing::ElementsAre;
using testing::HasSubstr;

// The rows of config.txt end in "\n", "\r" and "\r\n", with a blank line and a note before them,
// so each test that spawns a table from it also covers the splitting. A name stands in the second
// column and its value in the fourth.
struct TablesTest : FrameworkTest {
  TablesTest()
      : FrameworkTest(
            {.files = {{"app.json", "{}"},
                       {"Assets/Main/config.txt", "\n# note\r1\tWait\t\t5\r\n2\tHalf\t\t2.5\n3\tOn\t\ttrue \n"},
                       {"Assets/Main/good.txt", "{0} of {1}"},
                       {"Assets/Main/bad.txt", "!"}},
             .settings = {{"mode", "editor"}}}) {}

  void SpawnWithText(std::string_view type, std::string_view field) {
    app.Spawn(fmt::format(R"({{"name": "Table", "components": [{{"type": "{}", "{}": {{"asset": "{}"}}}}]}})", type,
                          field, "Assets/Main/config.txt"));
  }
};

TEST_F(TablesTest, ConfigurationHasEachValueInFourForms) {
  SpawnWithText("ConfigComponent", "m_DefaultConfig");
  app.Lua().Globals().Set("Config", Entry::Require<ConfigComponent>());
  // A default serves only a missing name: "Half" is there but 2.5 is no whole number, so GetInt
  // gives 0 and not 9. The blank after "true" is kept in the string, yet the value still reads as
  // true.
  app.Lua().DoString(R"(Config:Init()
    assert(Config:GetFloat("Wait", 3) == 5 and Config:GetInt("Wait") == 5 and Config:GetInt("None", 3) == 3)
    assert(Config:GetFloat("Half") == 2.5 and Config:GetInt("Half", 9) == 0 and not Config:GetBool("Half"))
    assert(Config:GetBool("On") and Config:GetString("On") == "true " and not Config:GetBool("None", false)))");
  EXPECT_THAT(app.LuaError("Config:GetString('None')"), HasSubstr("Config name 'None' is not exist."));
  EXPECT_THAT(app.LuaError("Config:GetBool('None')"), HasSubstr("is not exist."));
}

TEST_F(TablesTest, ABadRowEndsTheParseAndIsNotQuoted) {
  const auto config = Add<ConfigComponent>();
  // The second row has three columns and ends the parse, so "Pwd" stays and "Late" is never
  // reached. The message says 3, not the row's own 2, because it counts lines and the blank one is
  // among them.
  EXPECT_FALSE(config->ParseConfig("1\tPwd\t\tsecret\r\n\r\n2\tShort\tsecret\n3\tLate\t\t1"));
  EXPECT_TRUE(app.Logged("Can not parse config '3'."));
  // A name that is already there fails the parse too. The first value stays, and "Late" is again
  // not reached.
  EXPECT_FALSE(config->ParseConfig("1\tPwd\t\tother\n3\tLate\t\t1"));
  EXPECT_EQ(config->GetString("Pwd"), "secret");
  EXPECT_EQ(config->Count(), 1);
  EXPECT_FALSE(app.Logged("secret"));
}

TEST_F(TablesTest, TheScriptsTableTrimsAndParsesStrictly) {
  SpawnWithText("DefaultConfigComponent", "m_ConfigAsset");
  const auto table = Entry::Require<DefaultConfigComponent>();
  EXPECT_EQ(table->GetString("On"), "true");
  EXPECT_EQ(table->GetLong("Wait"), 5);
  // Strict where the other table is lenient: 2.5 read as a whole number is an error here, not 0.
  EXPECT_THROW(table->GetInt("Half"), Error);
  EXPECT_EQ(table->GetString("None"), "");
  EXPECT_THAT(app.TakeErrors(), ElementsAre(HasSubstr("config key invalid: None")));

  const auto manager = Entry::GetModule<IDefaultConfigManager>();
  EXPECT_FALSE(manager->LoadData("1\tWait\t\t6"));
  EXPECT_FALSE(manager->LoadData("1\tEarly\t\t1\n2\tPwd\tsecret"));
  // "Wait" keeps its 5 despite the repeated row, and "Early" was stored as 1 before the bad row
  // ended the parse, hence 6.
  EXPECT_EQ(table->GetInt("Wait") + table->GetInt("Early"), 6);
  EXPECT_TRUE(app.Logged("Can not parse config line string '2' which column count is invalid."));
  EXPECT_FALSE(app.Logged("secret"));
}

TEST_F(TablesTest, SettingsOutliveARestartAndADamagedFileGivesDefaults) {
  const Path file = Application::PersistentPath() / "settings.json";
  ReplaceFile(file, "{ damaged");
  Add<SettingComponent>("Setting");
  app.Lua().DoString(R"(assert(Setting:GetInt("Rate", 60) == 60)
    Setting:SetInt("Rate", 30); Setting:SetFloat("Volume", 0.25); Setting:SetBool("Agreed", false))");
  // The damaged file is gone and the new values are not written yet, so what is read back after
  // the restart was saved later than this.
  EXPECT_FALSE(std::filesystem::exists(file));

  Entry::Shutdown(ShutdownType::Restart);
  app.Step();
  const auto settings = Add<SettingComponent>();
  // The defaults passed here differ from the stored values, so a lost setting would show.
  EXPECT_EQ(settings->GetInt("Rate", 60), 30);
  EXPECT_EQ(settings->GetFloat("Volume"), 0.25f);
  EXPECT_FALSE(settings->GetBool("Agreed", true));
}

TEST_F(TablesTest, RemovingADataNodeTakesOnlyWhatIsBelowIt) {
  Add<DataNodeComponent>("Nodes");
  // "baggage" begins with the letters of "bag" but is not below it, so removal must go by whole
  // names between dots.
  app.Lua().DoString(R"(local t = {}
    Nodes:SetData("bag.gold", 3); Nodes:SetData("baggage", t); Nodes:RemoveNode("bag")
    assert(Nodes:GetData("bag.gold") == nil and Nodes:GetData("baggage") == t))");
}

// The whole text is the entry "count".
struct OneEntryReader final : ILocalizationHelper {
  Language SystemLanguage() const override { return Language::Japanese; }
  bool ReadAsset(LocalizationComponent& table, const std::string&, const Value& asset) override {
    return ParseData(table, asset.AsObject<TextAsset>()->Text());
  }
  bool ReadBytes(LocalizationComponent& table, const std::string&, const Bytes& bytes) override {
    return ParseData(table, bytes);
  }
  bool ParseData(LocalizationComponent& table, std::string_view text) override {
    // Stands for a helper that throws. The table turns this into a failure event or a false result
    // instead of passing it on.
    if (text == "!") throw Error("bad syntax");
    return table.AddRawString("count", std::string(text));
  }
};

TEST_F(TablesTest, EachDictionaryReadEndsInOneEvent) {
  Add<ResourceComponent>();
  const auto table = Add<LocalizationComponent>("Strings");
  table->SetHelper(std::make_shared<OneEntryReader>());
  const auto successes = Record<LoadDictionarySuccessEventArgs>();
  const auto failures = Record<LoadDictionaryFailureEventArgs>();
  // One success and three failures: the second "good" adds "count" again, "bad" throws, and
  // "missing" has no file.
  for (const std::string name : {"good", "good", "bad", "missing"}) table->ReadData("Assets/Main/" + name + ".txt");
  app.StepUntil([&] { return successes->size() + failures->size() == 4; });

  EXPECT_EQ(successes->size(), 1u);
  app.Lua().DoString(R"(assert(Strings:GetString("count", 3, "four") == "3 of four")
    assert(Strings:GetString("unknown") == "unknown"))");
  EXPECT_THROW(table->HasRawString(""), Error);
  EXPECT_FALSE(table->ParseData("!"));
}

}  // namespace
}  // namespace Testing
