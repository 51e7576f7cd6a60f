#include "client/story/screens/scrollable_printer.h"
#include "client/story/screens/zuvi_naming_panel.h"
#include "framework/fablet/engine.h"
#include "framework/fablet/script_player.h"
#include "framework/fablet/state.h"
#include "framework/fablet/variables.h"
#include "runtime/scene/game_object.h"
#include "runtime/toolkit/canvas/canvas_group.h"
#include "runtime/toolkit/text/input_field.h"
#include "runtime/toolkit/text/text_mesh.h"
#include "tests/client/shell/sample_game_fixture.h"
#include "tests/support/gestures.h"
#include "tests/support/java_host.h"

namespace Testing {
namespace {

using namespace Runtime;
using Fablet::Engine;
using testing::Contains;
using testing::HasSubstr;
using testing::IsEmpty;

constexpr char kScroll[] = "Scroll";
constexpr char kPanel[] = "NamingPanel";

class SampleStoryTest : public SampleGameTest {
 protected:
  static Fablet::ScriptPlayer& Player() { return Engine::GetServiceOrErr<Fablet::ScriptPlayer>(); }
  static std::string Log() {
    return GameObject::Find(kScroll)->GetComponent<GamePlay::ScrollablePrinter>()->RevealableText()->GetText();
  }
  // Where the reader taps to go on: the story itself, under the printer's header.
  void TapStory() {
    app->StepDrawn();
    Testing::Tap(*app, MiddleOf("Scroll/Header"));
  }
  // Taps until the log ends with the text.
  void ReadUntil(std::string_view text, int most = 40) {
    for (int tap = 0; tap < most && !Log().ends_with(text); ++tap) {
      TapStory();
      app->Step(2);
    }
    ASSERT_THAT(Log(), testing::EndsWith(std::string(text)));
  }
  void Type(std::string_view field, std::string_view text) {
    GameObject::Find(fmt::format("{}/Sheet/{}", kPanel, field))->GetComponent<InputField>()->SetText(text);
  }
  std::vector<std::string> Tracked() {
    std::vector<std::string> keys;
    for (const std::string& call : host.TakeCalls()) {
      if (call.starts_with("onTrackEvent[MC, ")) keys.push_back(call.substr(17, call.size() - 18));
    }
    return keys;
  }

  JavaHost host;
};

TEST_F(SampleStoryTest, TheStoryButtonPlaysThePrologueToItsEndAndTheMainScreenReturns) {
  ToMainScreen();
  host.TakeCalls();
  TapWhenShown("m_btnStory");
  app->StepUntil([&] { return Shows(kScroll) && Log().find("new keeper") != std::string::npos; }, 1.0 / 30);
  EXPECT_FALSE(Shows(kMainPage));
  EXPECT_THAT(Log(), HasSubstr("<b>Mira</b>  Good morning, "));
  EXPECT_TRUE(Shows("Fablet/Canvas/Background/Main"));
  EXPECT_TRUE(Shows("Fablet/Canvas/Character/Mira"));

  ReadUntil("sign the keeper's book.");
  TapStory();
  app->StepUntil([&] { return Shows(kPanel); });
  // A name that the server knows already: the tip shows, and the fields take input again.
  TapWhenShown("NamingPanel/Sheet/RandomFirst");
  EXPECT_FALSE(GameObject::Find("NamingPanel/Sheet/First")->GetComponent<InputField>()->GetText().empty());
  Type("Last", "Vale");
  Type("Nick", "Admin");
  TapWhenShown("NamingPanel/Sheet/Sign");
  app->StepUntil([&] { return Shows("ui_tips(Clone)"); });
  const auto first = GameObject::Find("NamingPanel/Sheet/First")->GetComponent<InputField>();
  app->StepUntil([&] { return first->IsInteractable(); });
  Type("Nick", "Keeper");
  TapWhenShown("NamingPanel/Sheet/Sign");
  app->StepUntil([&] { return !Shows(kPanel); });
  app->StepUntil([&] { return Log().ends_with("The book knows you now."); });

  ReadUntil("Where would you like to begin?");
  TapStory();
  app->StepUntil([&] { return Shows("Choices/List/Choice 1"); });
  TapWhenShown("Choices/List/Choice 1");
  app->StepUntil([&] { return Log().ends_with("First thing tomorrow."); }, 1.0 / 30);
  EXPECT_EQ(Engine::GetServiceOrErr<Fablet::CustomVariableManager>().GetVariableValue("place")->String(), "harbour");
  EXPECT_TRUE(Shows("Fablet/Canvas/Background/Main"));

  ReadUntil("and the lamp turns.");
  // Every line was shown: the story-clear overlay comes, then the close button.
  app->StepSeconds(2.5);
  EXPECT_EQ(GameObject::Find("Scroll/Clear")->GetComponent<CanvasGroup>()->Alpha(), 1);
  EXPECT_TRUE(Shows("Scroll/Close"));
  TapStory();
  app->StepUntil([&] { return Shows(kMainPage); });
  EXPECT_FALSE(Shows(kScroll));
  const auto tracked = Tracked();
  EXPECT_THAT(tracked, Contains(R"(story_start, {"story_id":1,"step":0,"is_first":1})"));
  EXPECT_THAT(tracked, Contains(HasSubstr("story_finish")));
  EXPECT_THAT(tracked, Contains("confirm_name, "));
  EXPECT_THAT(app->TakeErrors(), IsEmpty());
}

}  // namespace
}  // namespace Testing
