/*
 * Checks how Loc loads language tables and turns keys into text, from C++ and from Lua. The
 * fixture supplies small language files, and Load asks for a table and records the answer in
 * outcomes. Loading finishes over later frames, so the tests step the app until it is idle before
 * they look at texts or answers.
 */
#include "client/services/localisation/localizer.h"
#include "client/shell/game_main.h"
#include "runtime/os/preferences.h"
#include "tests/framework/framework_test.h"

namespace Engine {
namespace {

using namespace Runtime;
using Framework::Language;
using testing::ElementsAre;

class LocalisationTest : public Testing::FrameworkTest {
 protected:
  LocalisationTest()
      : FrameworkTest({.files = {{"Assets/Main/Lang/ja.json", R"({"gift": "{0}に{1}", "only": "日本"})"},
                                 {"Assets/Main/Lang/en.json", R"({"gift": "{1} for {0}"})"},
                                 {"Assets/Main/Lang/hk.json", R"({"gift": "cut)"},
                                 {"Assets/Main/Lang/zh.json", R"(<?xml version="1.0"?><Dictionaries>
                                    <Dictionary Language="English"><String Key="gift" Value="no"/></Dictionary>
                                    <Dictionary Language="Japanese"><String Key="gift" Value="xml"/></Dictionary></Dictionaries>)"}},
                       .settings = {{"mode", "editor"}}}) {
    app.Spawn(R"({"components": [{"type": "ResourceComponent"},
                                 {"type": "LocalizationComponent", "m_LocalizationHelperTypeName": "Engine.LocalizationHelper"}]})");
    GamePlay::GameMain::InitBuiltinComponents();
    loc.SetLocalizer(std::make_shared<Localizer>());
  }

  void Load() {
    loc.Load([this](bool loaded) { outcomes.push_back(loaded); });
  }

  // Members are initialised before the constructor body, so Loc::Instance() is called before the
  // components are spawned, and the body can already use loc.
  Loc& loc = *Loc::Instance();
  std::vector<bool> outcomes;
};

TEST_F(LocalisationTest, ScriptsLookTextsUpAndFillTheirPlaceholders) {
  Load();
  app.StepUntilIdle();
  // Arguments are filled in one after another, and inserted text is searched again: {0}に{1} with
  // "{1}" and "b" becomes {1}に{1}, then bにb. A nil argument leaves its placeholder standing. An
  // unknown key serves as the text itself, while GetStringByArray gives back its whole input,
  // comma included.
  EXPECT_THAT(app.Lua().DoString(R"(local Loc = Host.Engine.Loc
      return Loc.GetString("gift", 3, nil), Loc.GetString("gift", {"{1}", "b"}), Loc.GetString("no {0}", "key"),
             Loc.GetStringByArray("gift,,b"), Loc.GetStringByArray("other,a"), Loc.GetLanguageName(36))"),
              ElementsAre("3に{1}", "bにb", "no key", "にb", "other,a", "Unspecified"));
  EXPECT_THROW(Loc::GetStringByArray(""), Error);
}

TEST_F(LocalisationTest, TheLatestLoadFillsTheTableAndAnswersEveryCallback) {
  app.Lua().DoString("changes = 0 Host.Engine.Loc.OnLanguageChanged:Add(function() changes = changes + 1 end)");
  Load();
  // SetLanguage starts a load of its own, so three requests overlap before the first step.
  // English, the last, fills the table, and the change event fires once.
  loc.SetLanguage(Language::ChineseSimplified);
  loc.SetLanguage(Language::English);
  app.StepUntilIdle();
  EXPECT_THAT(outcomes, ElementsAre(true));
  EXPECT_EQ(loc.GetValue("gift") + loc.GetValue("only"), "{1} for {0}only");
  EXPECT_EQ(app.Lua().Globals().Get<int>("changes"), 1);

  loc.SetLanguage(Language::ChineseTraditional);
  Load();
  app.StepUntilIdle();
  EXPECT_THAT(outcomes, ElementsAre(true, false));
  EXPECT_EQ(Preferences().Find(Loc::kLanguage), "14");

  // The file for this language holds XML under a .json name. The expected text comes from its
  // second dictionary, the one marked Japanese.
  loc.SetLanguage(Language::ChineseSimplified);
  app.StepUntilIdle();
  EXPECT_EQ(loc.GetValue("gift"), "xml");
}

}  // namespace
}  // namespace Engine
