/*
 * Plays the sample story once for each language and saves three screenshots on the way: the first
 * printed line, the naming panel and the chapter overview. A run switches the language through Lua
 * on the main screen, opens the story, taps past three lines and then reaches each screen in turn.
 * Frames advance through app, and each screenshot waits until its screen has settled. The
 * assertions are light, checking that something is drawn and that the texts exist or match,
 * because the pictures themselves are judged by eye.
 */
#include "client/scripting/lua_component.h"
#include "client/shell/game_main.h"
#include "client/story/screens/zuvi_naming_panel.h"
#include "framework/fablet/printers.h"
#include "framework/fablet/script_player.h"
#include "runtime/lua/environment.h"
#include "runtime/scene/game_object.h"
#include "runtime/toolkit/events/event_system.h"
#include "runtime/toolkit/graphics/graphic.h"
#include "runtime/toolkit/text/text_mesh.h"
#include "tests/client/shell/sample_game_fixture.h"
#include "tests/support/gestures.h"
#include "tests/support/pixels.h"

namespace Testing {
namespace {

using namespace Runtime;
using Fablet::Engine;

struct Language {
  const char* name;  // as the scripts know it
  // Ends both the screenshot names and the test's name, so it must be unique and hold just
  // letters, digits or underscores, as googletest demands of parameter names.
  const char* tag;
  // Looked up as a substring of what is printed, so the printer may show more around it.
  const char* firstLine;
  const char* signLabel;
};

// The story's screens in each language that has its own texts, drawn for a person to look at.
class SampleStoryPicturesTest : public SampleGameTest, public testing::WithParamInterface<Language> {
 protected:
  static std::string Printed() {
    const auto printer = Engine::GetServiceOrErr<Fablet::TextPrinterManager>().ActivePrinter();
    return printer ? printer->RevealableText()->GetText() : "";
  }
  // True once the whole line shows and the player waits for input. It asks for the player with
  // GetService and tests it for null, so it can be polled.
  static bool Revealed() {
    const auto printer = Engine::GetServiceOrErr<Fablet::TextPrinterManager>().ActivePrinter();
    const auto player = Engine::GetService<Fablet::ScriptPlayer>();
    return printer && player && player->WaitingForInput() && printer->RevealedCount() == printer->CharacterCount();
  }
  static std::string MeshText(std::string_view path) {
    return GameObject::Find(path)->GetComponent<TextMesh>()->GetText();
  }
  // Pixels that are neither of the story's background nor black: what the screen draws over it.
  static int DrawnPixels(const Bitmap& picture, const Rect& area) {
    // Steps of 2 both ways sample one pixel in four, so a count of 200 stands for roughly 800
    // bright pixels.
    int drawn = 0;
    for (int y = static_cast<int>(area.y); y < static_cast<int>(area.y + area.height); y += 2) {
      for (int x = static_cast<int>(area.x); x < static_cast<int>(area.x + area.width); x += 2) {
        const Color32 pixel = picture.Pixel(x, y);
        drawn += pixel.r > 200 && pixel.g > 200 && pixel.b > 200;
      }
    }
    return drawn;
  }
  // Where nothing of the story's screens lies over the story itself.
  void TapTheStory() {
    app->StepDrawn();
    const auto input = GameObject::Find("Fablet Root/Canvas/Input");
    const Rect area = input->GetComponent<Graphic>()->ScreenRect();
    // Fractions of the input area's height, tried in order. With the area at y 0 and 1000 high,
    // the points lie at 100, 120, 140 and 500.
    for (const float y : {0.1f, 0.12f, 0.14f, 0.5f}) {
      const Vector2 point{area.x + area.width / 2, area.y + area.height * y};
      const auto top = EventSystem::Current()->TopmostHit(point).object;
      // A point counts only if the topmost hit belongs to the input object; otherwise a button or
      // panel above it would take the tap.
      if (top && top->GetTransform()->IsChildOf(*input->GetTransform())) return Testing::Tap(*app, point);
    }
    // FAIL leaves only this function, so the calling test runs on with the failure recorded.
    FAIL() << "nowhere to tap the story";
  }
};

TEST_P(SampleStoryPicturesTest, ThePrinterTheKeepersBookAndTheChapterOverview) {
  const Language& language = GetParam();
  ToMainScreen();
  GamePlay::GameMain::Lua->GetLuaEnv()->DoString(
      fmt::format("require('Core.Loc').switch(Host.Framework.Language.{})", language.name));
  app->StepSeconds(0.5);
  TapWhenShown("m_btnStory");
  // The text alone is not enough: it can be set while characters are still being revealed, and the
  // picture would show half a line.
  app->StepUntil([&] { return Printed().find(language.firstLine) != std::string::npos && Revealed(); });
  app->StepSeconds(0.5);
  const Bitmap printer = SaveScreenshot(fmt::format("story_printer_{}", language.tag));
  EXPECT_GT(DrawnPixels(printer, GameObject::Find("Scroll/Log")->GetComponent<Graphic>()->ScreenRect()), 200);

  for (int line = 0; line < 3; ++line) {
    app->StepUntil(Revealed);
    TapTheStory();
  }
  app->StepUntil([] {
    const auto panel = Engine::GetServiceOrErr<Fablet::UIManager>().GetUI<GamePlay::ZuviNamingPanel>();
    return panel && panel->IsVisible() && OnTop("NamingPanel/Sheet/Sign");
  });
  app->StepSeconds(1);
  SaveScreenshot(fmt::format("story_naming_{}", language.tag));
  EXPECT_EQ(TextOf("NamingPanel/Sheet/Sign"), language.signLabel);

  // The book is left unsigned; the overview of the chapter opens over it.
  Engine::GetServiceOrErr<Fablet::UIManager>().GetUI<GamePlay::ZuviNamingPanel>()->Hide();
  TapWhenShown("ControlPanel/Menu");
  TapWhenShown("ControlPanel/MenuItems/Chapter");
  app->StepUntil([] { return OnTop("ChapterOverview/Panel/Confirm"); });
  app->StepSeconds(0.5);
  SaveScreenshot(fmt::format("story_overview_{}", language.tag));
  EXPECT_FALSE(MeshText("ChapterOverview/Panel/Content").empty());
}

// The tags become the test suffixes, so the Japanese run ends in "/ja".
INSTANTIATE_TEST_SUITE_P(Languages, SampleStoryPicturesTest,
                         testing::Values(Language{"English", "en", "Good morning, Player!", "Sign"},
                                         Language{"Japanese", "ja", "おはようございます、Playerさん", "署名する"},
                                         Language{"ChineseTraditional", "hk", "早安，Player！", "簽名"}),
                         [](const testing::TestParamInfo<Language>& info) { return std::string(info.param.tag); });

}  // namespace
}  // namespace Testing
