#include "client/scripting/lua_component.h"
#include "client/shell/game_events.h"
#include "client/shell/game_main.h"
#include "client/story/screens/scrollable_printer.h"
#include "client/story/screens/zuvi_naming_panel.h"
#include "framework/events/event_component.h"
#include "framework/fablet/actors.h"
#include "framework/fablet/printers.h"
#include "framework/fablet/script_player.h"
#include "framework/fablet/state.h"
#include "framework/fablet/variables.h"
#include "runtime/lua/environment.h"
#include "runtime/scene/game_object.h"
#include "runtime/toolkit/canvas/canvas_group.h"
#include "runtime/toolkit/events/event_system.h"
#include "runtime/toolkit/text/input_field.h"
#include "runtime/toolkit/text/text_mesh.h"
#include "tests/client/shell/sample_game_fixture.h"
#include "tests/support/gestures.h"
#include "tests/support/java_host.h"

namespace Testing {
namespace {

using namespace Runtime;
using Fablet::Engine;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

constexpr char kPanel[] = "NamingPanel/Sheet";

// The sample story as a player reads it: from the main screen's button, by taps on the story, its buttons and
// fields, against the local back-end.
class SampleStoryTest : public SampleGameTest {
 protected:
  // In English, as the main screen's button switches to it.
  void ToTheStory() {
    ToMainScreen();
    TapWhenShown("m_btnEn");
    app->StepUntil([&] { return TextOf("m_btnEcho") == "Talk to the server"; });
    m_OnLeft = [this](const Value&, const std::shared_ptr<Framework::EventArgs>&) { ++left; };
    GamePlay::GameMain::Event->Subscribe(static_cast<int>(GamePlay::EventId::FabletLeave), m_OnLeft);
    TapWhenShown("m_btnStory");
    app->StepUntil([] { return Engine::Initialized() && Player() && Player()->IsPlaying(); });
  }

  static std::shared_ptr<Fablet::ScriptPlayer> Player() { return Engine::GetService<Fablet::ScriptPlayer>(); }
  static Handle<Fablet::TextPrinterPanel> Printer() {
    return Engine::GetServiceOrErr<Fablet::TextPrinterManager>().ActivePrinter();
  }
  static std::string Printed() {
    const auto printer = Printer();
    return printer && printer->RevealableText() ? printer->RevealableText()->GetText() : "";
  }
  static bool FullyShown() {
    const auto printer = Printer();
    return printer && printer->RevealedCount() == printer->CharacterCount() && Player()->WaitingForInput();
  }
  // Says what did not come, and where the story stood.
  void Until(std::string_view what, const std::function<bool()>& done) {
    try {
      app->StepUntil(done);
    } catch (const std::exception&) {
      ADD_FAILURE() << "waited for " << what << "; the story printed: " << Printed();
      throw;
    }
  }
  // Until the last line printed holds that text and the whole of it shows.
  void StepUntilShown(std::string_view line) {
    Until(line, [&] { return Printed().find(line) != std::string::npos && FullyShown(); });
  }
  static std::string MeshText(std::string_view path) {
    return GameObject::Find(path)->GetComponent<TextMesh>()->GetText();
  }
  static std::string Appearance(const Fablet::ActorManager& actors, std::string_view id) {
    const auto* state = actors.StateOf(id);
    return state ? state->appearance : "";
  }
  static std::string Variable(std::string_view name) {
    const auto value = Engine::GetServiceOrErr<Fablet::CustomVariableManager>().GetVariableValue(name);
    return value ? value->ToText() : "";
  }
  static int BacklogCount() {
    const auto backlog = Engine::GetServiceOrErr<Fablet::UIManager>().GetUI<Fablet::BacklogUI>();
    return backlog ? backlog->MessageCount() : -1;
  }
  static Handle<GamePlay::ZuviNamingPanel> Panel() {
    return Engine::GetServiceOrErr<Fablet::UIManager>().GetUI<GamePlay::ZuviNamingPanel>();
  }
  static std::string Field(std::string_view name) {
    return GameObject::Find(fmt::format("{}/{}", kPanel, name))->GetComponent<InputField>()->GetText();
  }
  static bool Editable() {
    for (const char* name : {"First", "Last", "Nick"}) {
      if (!GameObject::Find(fmt::format("{}/{}", kPanel, name))->GetComponent<InputField>()->IsInteractable()) {
        return false;
      }
    }
    return true;
  }

  // A tap on the story where nothing of its screens takes it: the reader goes on.
  void TapTheStory() {
    app->StepDrawn();
    Testing::Tap(*app, StoryPoint());
  }
  static Vector2 StoryPoint() {
    const auto input = GameObject::Find("Fablet Root/Canvas/Input");
    const Rect area = input->GetComponent<Graphic>()->ScreenRect();
    // The scrolling printer's log and its buttons lie over most of it; the reader taps the margin between them.
    for (const float y : {0.5f, 0.2f, 0.15f, 0.25f, 0.85f}) {
      for (const float x : {0.5f, 0.05f, 0.95f}) {
        const Vector2 point{area.x + area.width * x, area.y + area.height * y};
        const auto top = EventSystem::Current()->TopmostHit(point).object;
        if (top && top->GetTransform()->IsChildOf(*input->GetTransform())) return point;
      }
    }
    ADD_FAILURE() << "nowhere to tap the story";
    return area.Center();
  }
  // Selects the field's text by a tap and the keys, and types over it.
  void TypeInto(std::string_view field, std::string text) {
    const std::string path = fmt::format("{}/{}", kPanel, field);
    TapWhenShown(path);
    TypeKey(*app, Key::A, {.control = true});
    TypeText(*app, std::move(text));
  }
  std::string LuaNames() {
    return GamePlay::GameMain::Lua->GetLuaEnv()
        ->DoString(
            "local n = LuaManager.names return n.nickName and "
            "(n.firstName .. ' ' .. n.lastName .. ' ' .. n.nickName) or ''")[0]
        .ToString();
  }

  // From the main screen to the keeper's book, tapping through the first lines.
  void ToTheKeepersBook() {
    ToTheStory();
    for (const char* line : {"Good morning", "The lighthouse has waited", "sign the keeper's book"}) {
      StepUntilShown(line);
      TapTheStory();
    }
    Until("the keeper's book", [] { return Panel()->IsVisible() && Editable(); });
  }
  void Sign(std::string first, std::string last, std::string nick) {
    TypeInto("First", std::move(first));
    TypeInto("Last", std::move(last));
    TypeInto("Nick", std::move(nick));
    TapWhenShown(fmt::format("{}/Sign", kPanel));
  }
  void ChooseTheLampRoom() {
    StepUntilShown("Where would you like to begin?");
    TapTheStory();
    Until("the choices", [] { return OnTop("Choices/List/Choice0"); });
    TapWhenShown("Choices/List/Choice0");
  }
  // To the last line that waited for the reader before the one shown, as the engine lets a reader go back.
  void RollBack() {
    const auto back = Engine::GetServiceOrErr<Fablet::StateManager>().RollbackPlayerAsync();
    Until("the rollback", [&] { return back.IsDone(); });
    ASSERT_TRUE(back.Result());
    app->Step(2);
  }

  int left = 0;

 private:
  Framework::EventHandler m_OnLeft;
};

TEST_F(SampleStoryTest, TheStoryPlaysFromTheMainScreenToItsEndAndTheMainScreenComesBack) {
  ToTheStory();
  EXPECT_FALSE(Shows(kMainPage));
  const auto& backgrounds = Engine::GetServiceOrErr<Fablet::BackgroundManager>();
  const auto& characters = Engine::GetServiceOrErr<Fablet::CharacterManager>();

  // The chapter's subheading stands over the stage before the first line.
  Until("step 1", [] { return Shows("Subheading"); });
  EXPECT_EQ(MeshText("Subheading/Title"), "Prologue");
  EXPECT_EQ(MeshText("Subheading/Content"), "The Harbour at Dawn");
  StepUntilShown("Good morning, Player!");
  EXPECT_FALSE(Shows("Subheading"));
  EXPECT_EQ(Appearance(backgrounds, "Main"), "Harbour");
  EXPECT_EQ(Appearance(characters, "Mira"), "Default");
  // Both stand on the stage that the story camera draws, behind the printer.
  EXPECT_TRUE(Shows("Fablet Root/Canvas/Background/Main"));
  EXPECT_TRUE(Shows("Fablet Root/Canvas/Character/Mira"));
  EXPECT_THAT(Printed(), HasSubstr("Mira"));
  // The script has the printer's jump label: the reader may skip to its end.
  EXPECT_TRUE(Shows("Scroll/Skip"));

  TapTheStory();
  StepUntilShown("The lighthouse has waited");
  EXPECT_EQ(Appearance(characters, "Mira"), "Happy");
  TapTheStory();
  StepUntilShown("sign the keeper's book");
  EXPECT_EQ(Appearance(characters, "Mira"), "Default");

  // The keeper's book: random names, a name that is taken, then one that is not.
  TapTheStory();
  Until("step 2", [] { return Panel()->IsVisible() && Editable(); });
  EXPECT_EQ(Field("First"), "");
  TapWhenShown(fmt::format("{}/RandomFirst", kPanel));
  TapWhenShown(fmt::format("{}/RandomLast", kPanel));
  const std::string first = Field("First");
  const std::string last = Field("Last");
  EXPECT_FALSE(first.empty());
  EXPECT_FALSE(last.empty());
  TypeInto("Nick", "Admin");
  TapWhenShown(fmt::format("{}/Sign", kPanel));
  Until("step 3", [] { return Shows("ui_tips(Clone)"); });
  EXPECT_EQ(TextOf("ui_tips(Clone)"), "That name is already in the book.");
  Until("step 4", [] { return Editable(); });
  EXPECT_TRUE(Panel()->IsVisible());
  EXPECT_EQ(LuaNames(), "");

  TypeInto("Nick", "Wren");
  TapWhenShown(fmt::format("{}/Sign", kPanel));
  StepUntilShown("Welcome aboard.");
  EXPECT_EQ(LuaNames(), fmt::format("{} {} Wren", first, last));
  EXPECT_FALSE(Panel()->IsVisible());

  // The branches of the choice only set where the keeper begins, and join again.
  TapTheStory();
  StepUntilShown("Where would you like to begin?");
  TapTheStory();
  Until("step 5", [] { return OnTop("Choices/List/Choice0"); });
  EXPECT_EQ(MeshText("Choices/List/Choice1/Label"), "The harbour");
  TapWhenShown("Choices/List/Choice0");
  StepUntilShown("The lamp it is, then.");
  EXPECT_EQ(Appearance(backgrounds, "Main"), "Study");
  EXPECT_FALSE(Shows("BlackWhite"));

  // The last line ends the script's text: the clear band fades in, then the close button leads out of the story.
  TapTheStory();
  StepUntilShown("the lamp turns.");
  Until("step 6", [] { return Shows("Scroll/Close"); });
  EXPECT_FALSE(Shows("Scroll/Skip"));
  EXPECT_FLOAT_EQ(GameObject::Find("Scroll/Clear")->GetComponent<CanvasGroup>()->Alpha(), 1);
  EXPECT_EQ(CountLogged("The story has ended."), 0);
  TapWhenShown("Scroll/Close");
  Until("step 7", [] { return Shows(kDialog); });
  EXPECT_EQ(DialogTexts()[1], "Leave the story?");
  TapWhenShown(fmt::format("{}/Panel/m_btnRight", kDialog));
  Until("step 8", [] { return Shows(kMainPage); });
  app->Step(5);
  EXPECT_EQ(CountLogged("The story has ended."), 1);
  EXPECT_FALSE(Shows("Fablet Root"));
  // Nothing was left: the end was the script's own.
  EXPECT_EQ(left, 0);
  // The only error is the server's refusal of the taken name.
  EXPECT_THAT(app->TakeErrors(), testing::ElementsAre(HasSubstr("The name is taken.")));
}

TEST_F(SampleStoryTest, ARollbackRestoresTheChoicesVariableAndWhatWasPrintedAndTheBookToBeSignedAgain) {
  ToTheKeepersBook();
  Sign("Aoi", "Minase", "Wren");
  StepUntilShown("Welcome aboard.");
  TapTheStory();
  ChooseTheLampRoom();
  StepUntilShown("The lamp it is, then.");
  const int printed = BacklogCount();
  EXPECT_EQ(Variable("place"), "lamp");

  // To the question, before the choice.
  RollBack();
  EXPECT_EQ(Variable("place"), "");
  EXPECT_THAT(Printed(), HasSubstr("Where would you like to begin?"));
  EXPECT_THAT(Printed(), Not(HasSubstr("The lamp it is")));
  EXPECT_EQ(BacklogCount(), printed - 1);
  EXPECT_FALSE(Shows("Choices/List/Choice0"));

  // And past the keeper's book, which shows again when the story plays on, to be signed as it then stood.
  RollBack();
  RollBack();
  EXPECT_THAT(Printed(), Not(HasSubstr("Welcome aboard.")));
  EXPECT_EQ(BacklogCount(), printed - 3);
  EXPECT_FALSE(Panel()->IsVisible());
  TapTheStory();
  Until("the book again", [] { return Panel()->IsVisible() && Editable(); });
  EXPECT_EQ(Field("First"), "");
  EXPECT_EQ(Field("Nick"), "");
  Sign("Aoi", "Minase", "Kai");
  StepUntilShown("Welcome aboard.");
  EXPECT_EQ(LuaNames(), "Aoi Minase Kai");
  EXPECT_THAT(app->TakeErrors(), IsEmpty());
}

TEST_F(SampleStoryTest, LeavingThroughTheChapterOverviewCallsBackOnceAndSaysTheStoryWasLeft) {
  ToTheStory();
  StepUntilShown("Good morning, Player!");
  TapWhenShown("ControlPanel/Menu");
  TapWhenShown("ControlPanel/MenuItems/Chapter");
  Until("the overview", [] { return OnTop("ChapterOverview/Panel/Confirm"); });
  EXPECT_EQ(MeshText("ChapterOverview/Panel/Title"), "Prologue");
  EXPECT_TRUE(Player()->WaitingForInput());
  TapWhenShown("ChapterOverview/Panel/Confirm");
  Until("the main screen", [] { return Shows(kMainPage); });
  app->Step(5);
  EXPECT_EQ(CountLogged("The story has ended."), 1);
  EXPECT_EQ(left, 1);
  EXPECT_FALSE(Shows("Fablet Root"));
  EXPECT_THAT(app->TakeErrors(), IsEmpty());
}

// On a phone, where the host layer hears the analytics.
class SampleStoryOnAPhoneTest : public SampleStoryTest {
 protected:
  // Of the story and its book, each as "key record".
  std::vector<std::string> TakeTracked() const {
    std::vector<std::string> tracked = host.TakeTracked();
    std::erase_if(tracked, [](const std::string& event) {
      const std::string_view key = std::string_view(event).substr(0, event.find(' '));
      return !key.starts_with("story_") && !key.ends_with("_name");
    });
    return tracked;
  }

  JavaHost host;
};

TEST_F(SampleStoryOnAPhoneTest, TheHostLayerHearsTheStorysStartTheBooksClicksAndTheFinish) {
  ToTheKeepersBook();
  EXPECT_THAT(TakeTracked(), ElementsAre(R"(story_start {"story_id":1,"step":0,"is_first":1})", "show_name "));
  TapWhenShown(fmt::format("{}/RandomFirst", kPanel));
  Sign(Field("First"), "Minase", "Wren");
  StepUntilShown("Welcome aboard.");
  // Filling the first name is the first edit.
  EXPECT_THAT(TakeTracked(), ElementsAre("input_name ", "random_name ", "confirm_name "));
  TapTheStory();
  ChooseTheLampRoom();
  for (const char* line : {"The lamp it is", "the lamp turns."}) {
    StepUntilShown(line);
    TapTheStory();
  }
  Until("the main screen", [] { return Shows(kMainPage); });
  EXPECT_THAT(TakeTracked(), ElementsAre(R"(story_finish {"story_id":1,"step":7,"is_first":1})"));
  EXPECT_EQ(CountLogged("The story has ended."), 1);
}

}  // namespace
}  // namespace Testing
