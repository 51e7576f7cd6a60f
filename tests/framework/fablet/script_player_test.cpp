/*
 * Plays short stories through the StoryTest fixture and checks what the printer, choices, backlog
 * and variables hold at each point. Play() starts a script, Tap() acts as the reader, and the app
 * is stepped by hand, so reveals and waits run on controlled time. Variables are read when a
 * command plays, not when its script is loaded.
 */
#include "framework/fablet/script_player.h"

#include "framework/fablet/choices.h"
#include "framework/fablet/printers.h"
#include "framework/fablet/script.h"
#include "framework/fablet/state.h"
#include "framework/fablet/variables.h"
#include "runtime/toolkit/text/text_mesh.h"
#include "tests/framework/fablet/story_fixture.h"

namespace Testing {
namespace {

using namespace Fablet;
using testing::ElementsAre;
using testing::IsEmpty;

CustomVariableManager& Variables() { return Engine::GetServiceOrErr<CustomVariableManager>(); }

TEST_F(StoryTest, LinesRevealOneByOneAndWaitForTheReader) {
  Variables().SetVariableValue("userName", "Aya");
  Play("Walk", "Good morning, {userName}.\nMira: Shall we go?\n");
  // Printed() gives the whole line even while only part of it is revealed, so the progress is
  // checked by the counts.
  EXPECT_EQ(Printed(), "Good morning, Aya.");
  EXPECT_GT(printer->RevealableText()->RevealedCharacters(), 0);
  EXPECT_LT(printer->RevealedCount(), printer->CharacterCount());
  app.StepSeconds(1);
  EXPECT_EQ(printer->RevealedCount(), printer->CharacterCount());
  EXPECT_TRUE(Player().WaitingForInput());
  app.Step(5);
  EXPECT_EQ(Printed(), "Good morning, Aya.");

  Tap();
  EXPECT_EQ(Printed(), "Shall we go?");
  EXPECT_EQ(printer->RevealableText()->RevealedCharacters(), 1);
  // The first tap shows the line whole, the second goes on: here, to the end.
  Tap();
  EXPECT_EQ(printer->RevealedCount(), printer->CharacterCount());
  std::vector<int> stops;
  // When OnStop fires, PlayedIndex() still points at the last command played: 1 for the second of
  // two lines.
  Player().OnStop.Add([&](const ScriptPlayer::ScriptPtr&) { stops.push_back(Player().PlayedIndex()); });
  Tap();
  EXPECT_THAT(stops, ElementsAre(1));
  EXPECT_FALSE(Player().IsPlaying());
  EXPECT_EQ(backlog->MessageCount(), 2);
  EXPECT_EQ(backlog->Messages()[1].author, "Mira");
}

TEST_F(StoryTest, ChoicesSetVariablesOnTheirBranchesAndJoin) {
  // The Left branch needs its goto: a label does not stop play, so it would otherwise run on into
  // Right and set way again. Right simply runs on into Join.
  Play("Path", R"(Which way?
> choice "Left, to the {place}" goto=Left
> choice "Right" goto=Right
== Left ==
> set way value=left
> goto Join
== Right ==
> set way value=right
== Join ==
You went {way}.
)");
  // Setting this after the script has started is early enough, as the first line is still waiting
  // and the choice has not played.
  Variables().SetVariableValue("place", "sea");
  Tap();
  Tap();
  EXPECT_EQ(choices->Choices().size(), 2u);
  EXPECT_EQ(choices->Choices()[0].text, "Left, to the sea");
  EXPECT_TRUE(choices->IsVisible());
  choices->Pick(1);
  app.Step(2);
  EXPECT_EQ(Printed(), "You went right.");
  EXPECT_THAT(choices->Choices(), IsEmpty());
}

TEST_F(StoryTest, AnExpressionReadsItsVariableWhenItsLinePlays) {
  Play("Late", "> set delay value=0.5\n> wait {delay}\nDone.\n");
  EXPECT_EQ(Printed(), "");
  app.StepSeconds(0.4);
  EXPECT_EQ(Printed(), "");
  app.StepSeconds(0.2);
  EXPECT_EQ(Printed(), "Done.");

  // An unset variable does not halt the story: the error is logged and play goes on to the next
  // line. The parameter name in the message is empty because the value is nameless.
  Play("Unset", "> wait {never}\nAfter.\n");
  app.Step();
  EXPECT_EQ(Printed(), "After.");
  EXPECT_THAT(app.TakeErrors(),
              ElementsAre(testing::HasSubstr("The story variable 'never' of parameter '' is not set.")));
}

TEST_F(StoryTest, AJumpIntoAnotherScriptStopsTheFirstInTheMiddleOfItsPlaylist) {
  provider->texts["Scripts/Second"] = "== Door ==\nThe second one.\n";
  std::vector<std::pair<std::string, int>> stops;
  Player().OnStop.Add(
      [&](const ScriptPlayer::ScriptPtr& script) { stops.emplace_back(script->Name(), Player().PlayedIndex()); });
  // The goto is command 0, so First stops at index 0 and its second line is never reached.
  Play("First", "> goto Second.Door\nNever shown.\n");
  app.Step(2);
  EXPECT_THAT(stops, ElementsAre(std::pair<std::string, int>("First", 0)));
  EXPECT_EQ(Player().PlayedScript()->Name(), "Second");
  EXPECT_EQ(Printed(), "The second one.");
}

TEST_F(StoryTest, ARollbackRestoresTheVariablesThePrintedTextAndTheBacklog) {
  Play("Back", "> set mood value=calm\nFirst.\n> set mood value=brave\nSecond.\nThird.\n");
  // The three taps finish the first line, go on to the second and finish that, so mood has already
  // been set to brave.
  Tap();
  Tap();
  Tap();
  EXPECT_EQ(Printed(), "Second.");
  EXPECT_EQ(Variables().GetVariableValue("mood")->String(), "brave");
  EXPECT_EQ(backlog->MessageCount(), 2);

  auto& state = Engine::GetServiceOrErr<StateManager>();
  ASSERT_TRUE(state.CanRollbackPlayer());
  const auto rolled = state.RollbackPlayerAsync();
  app.StepUntil([&] { return rolled.IsDone(); });
  EXPECT_TRUE(rolled.Result());
  EXPECT_EQ(Printed(), "First.");
  EXPECT_EQ(Variables().GetVariableValue("mood")->String(), "calm");
  EXPECT_EQ(backlog->MessageCount(), 1);
  EXPECT_TRUE(Player().WaitingForInput());
  EXPECT_FALSE(state.CanRollbackPlayer());

  Tap();
  Tap();
  EXPECT_EQ(Printed(), "Second.");
  // Playing forward again gives 2 messages and not 3, since the rollback took the old entry out.
  EXPECT_EQ(backlog->MessageCount(), 2);
}

TEST_F(StoryTest, AutoPlayGoesOnByItselfAndSkipShowsLinesAtOnce) {
  Play("Auto", "One.\nTwo.\nThree.\nFour.\n");
  Player().SetAutoPlayEnabled(true);
  app.StepSeconds(2);
  EXPECT_EQ(Printed(), "Two.");
  Player().SetAutoPlayEnabled(false);
  Player().SetSkipEnabled(true);
  // Three steps are enough to get from the second line past the fourth, whose text stays on the
  // printer after the story has stopped.
  app.Step(3);
  EXPECT_FALSE(Player().IsPlaying());
  EXPECT_EQ(Printed(), "Four.");
}

}  // namespace
}  // namespace Testing
