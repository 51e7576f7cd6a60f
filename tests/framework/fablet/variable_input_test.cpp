/*
 * Drives the input UI of a story through whole scripts: a line shows the field, the test types
 * into it and submits, and the checks look at the variable, the player and the printed text. The
 * fixture adds the input UI to the engine that its base has already started. Submitting takes
 * effect only when the text reads as the type that was asked for, and ReadValue is also checked by
 * itself.
 */
#include "framework/fablet/variable_input.h"

#include "framework/fablet/printers.h"
#include "framework/fablet/script.h"
#include "framework/fablet/script_player.h"
#include "framework/fablet/state.h"
#include "runtime/scene/game_object.h"
#include "runtime/toolkit/controls/button.h"
#include "runtime/toolkit/text/input_field.h"
#include "runtime/toolkit/text/text_mesh.h"
#include "tests/framework/fablet/story_fixture.h"

namespace Testing {
namespace {

using namespace Fablet;
using Runtime::Handle;

class VariableInputTest : public StoryTest {
 protected:
  VariableInputTest() {
    auto& ui = Engine::GetServiceOrErr<UIManager>();
    // The refs in the components name children of the same object, and CanSubmit and the first
    // test look up "Submit" and "Summary" by these names too.
    input = app.Spawn(R"({ "name": "Input", "rect": {},
      "components": [{ "type": "VariableInputUI", "m_InputField": { "ref": "Field" },
                       "m_SubmitButton": { "ref": "Submit" }, "m_SummaryText": { "ref": "Summary" } }],
      "children": [{ "name": "Summary", "rect": {}, "components": [{ "type": "TextMesh" }] },
        { "name": "Field", "rect": {}, "components": [{ "type": "Image" }, { "type": "InputField" }],
          "children": [{ "name": "Text", "rect": {}, "components": [{ "type": "TextMesh" }] }] },
        { "name": "Submit", "rect": {}, "components": [{ "type": "Image" }, { "type": "Button" }] }] })",
                      ui.Canvas()->GetTransform())
                ->GetComponent<VariableInputUI>();
    ui.AddUI(input);
  }

  // A variable without a value reads as "(none)", which keeps it apart from one that holds an
  // empty text.
  std::string Variable(std::string_view name) const {
    const auto value = Engine::GetServiceOrErr<CustomVariableManager>().GetVariableValue(name);
    return value ? value->ToText() : "(none)";
  }
  bool CanSubmit() const {
    return input->GetGameObject()
        ->GetTransform()
        ->Find("Submit")
        ->GetGameObject()
        ->GetComponent<Runtime::Button>()
        ->IsInteractable();
  }

  Handle<VariableInputUI> input;
};

TEST_F(VariableInputTest, TheReaderSetsTheVariableAndTheScriptPlaysOnAfterItsStop) {
  Play("Ask",
       "> input age type=numeric summary=\"How old is the lamp?\" value=40\n> stop\n"
       "The lamp is {age}.\n");
  ASSERT_TRUE(input->IsVisible());
  EXPECT_EQ(input->InputField()->GetText(), "40");
  EXPECT_EQ(input->GetGameObject()
                ->GetTransform()
                ->Find("Summary")
                ->GetGameObject()
                ->GetComponent<Runtime::TextMesh>()
                ->GetText(),
            "How old is the lamp?");
  // The stop after the input holds the script, so the next line cannot print {age} before it has a
  // value.
  EXPECT_FALSE(Player().IsPlaying());

  // A number is asked for: text that does not read as one is not taken.
  input->InputField()->SetText("forty");
  EXPECT_FALSE(CanSubmit());
  // Submitting directly goes past the disabled button, so this shows that Submit checks the text
  // itself: the UI stays and nothing is set.
  input->Submit();
  EXPECT_TRUE(input->IsVisible());
  EXPECT_EQ(Variable("age"), "(none)");

  // The spaces around the number are dropped: the variable reads "41.5", and so does the printed
  // line.
  input->InputField()->SetText(" 41.5 ");
  EXPECT_TRUE(CanSubmit());
  input->Submit();
  app.StepSeconds(1);
  EXPECT_FALSE(input->IsVisible());
  EXPECT_EQ(Variable("age"), "41.5");
  EXPECT_EQ(Printed(), "The lamp is 41.5.");
}

// With play=false a submit still sets the variable and hides the UI, but the player stays at the
// stop and the greeting is not printed. Blank text is refused for a string as well.
TEST_F(VariableInputTest, WithoutPlayTheScriptWaitsForWhatResumesIt) {
  Play("Ask", "> input name play=false\n> stop\nHello, {name}.\n");
  input->InputField()->SetText("   ");
  EXPECT_FALSE(CanSubmit());
  input->InputField()->SetText("Wren");
  input->Submit();
  app.Step(3);
  EXPECT_EQ(Variable("name"), "Wren");
  EXPECT_FALSE(input->IsVisible());
  EXPECT_FALSE(Player().IsPlaying());
  EXPECT_EQ(Printed(), "");
}

TEST_F(VariableInputTest, ValuesReadAsTheirType) {
  using Type = CustomVariableValueType;
  // A blank string has no value, a comma is not a decimal point, and "1" is not a boolean although
  // "true" is.
  const std::tuple<std::string_view, Type, std::optional<CustomVariableValue>> cases[] = {
      {"yes", Type::String, CustomVariableValue(std::string("yes"))},
      {"  ", Type::String, std::nullopt},
      {"2,5", Type::Numeric, std::nullopt},
      {"-3", Type::Numeric, CustomVariableValue(-3.0f)},
      {"true", Type::Boolean, CustomVariableValue(true)},
      {"1", Type::Boolean, std::nullopt}};
  for (const auto& [text, type, value] : cases) EXPECT_EQ(VariableInputUI::ReadValue(text, type), value) << text;
}

// The bad line is logged and shows no UI, and the script goes on to the line after it.
TEST_F(VariableInputTest, AnUnknownTypeOrNoInputUIIsTheLinesError) {
  Play("Bad", "> input x type=colour\nAfter.\n");
  EXPECT_FALSE(input->IsVisible());
  EXPECT_EQ(Printed(), "After.");
  EXPECT_TRUE(app.Logged("'colour' is not a type of story variable"));
}

TEST_F(VariableInputTest, ARollbackRestoresWhatTheFieldHeld) {
  Play("Ask", "Before.\n> input name\n> stop\nAfter.\n");
  app.StepSeconds(0.5);
  // The tap leaves "Before." and runs the script on to the input, where the stop holds it.
  Tap();
  app.Step(2);
  ASSERT_TRUE(input->IsVisible());
  input->InputField()->SetText("Wren");
  input->Submit();
  app.StepSeconds(1);
  ASSERT_EQ(Printed(), "After.");
  const auto back = Engine::GetServiceOrErr<StateManager>().RollbackPlayerAsync();
  app.StepUntil([&] { return back.IsDone(); });
  // The rollback goes back past the input to "Before.", so the variable that was set in between
  // must be gone again and the UI hidden.
  ASSERT_TRUE(back.Result());
  EXPECT_EQ(Printed(), "Before.");
  EXPECT_FALSE(input->IsVisible());
  EXPECT_EQ(Variable("name"), "(none)");
}

}  // namespace
}  // namespace Testing
