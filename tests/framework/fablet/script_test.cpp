/*
 * Checks the script parser and the variable store without a player. ScriptSyntax splits single
 * lines into commands or spoken text, Script::FromText turns a whole text into a playlist with
 * labels, and CustomVariableManager fills values into text. Faults in a script surface as
 * exceptions.
 */
#include "framework/fablet/script.h"

#include <gmock/gmock.h>

#include "framework/fablet/variables.h"

namespace Fablet {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// Flattens a command into strings, the alias first and then name=value for each argument. A
// nameless value starts with "=", and quoted ones are marked, so that 0 and "0" can be told apart.
std::vector<std::string> Arguments(std::string_view line) {
  std::vector<std::string> parts;
  const auto command = ScriptSyntax::ParseCommand(line).value();
  parts.push_back(command.alias);
  for (const auto& argument : command.arguments) {
    parts.push_back(fmt::format("{}={}{}", argument.name, argument.value, argument.quoted ? " (quoted)" : ""));
  }
  return parts;
}

TEST(ScriptSyntaxTest, CommandsSplitIntoAliasAndNamedOrNamelessValues) {
  EXPECT_THAT(Arguments(R"(> choice "Go left, \"quietly\"" goto=Left)"),
              ElementsAre("choice", R"(=Go left, "quietly" (quoted))", "goto=Left"));
  EXPECT_THAT(Arguments(">char Mira.happy  pos=-0.2 fade=\"0\""),
              ElementsAre("char", "=Mira.happy", "pos=-0.2", "fade=0 (quoted)"));
  EXPECT_THAT(Arguments("> wait {delay}"), ElementsAre("wait", "={delay}"));
  // In turn: a quote left open, a value with an empty name, a doubled equals sign, no alias, and
  // text straight after a closing quote.
  for (const char* bad : {R"(> print "open)", "> set =1", "> set a==1", ">", R"(> print "a"b)"}) {
    EXPECT_ANY_THROW(ScriptSyntax::ParseCommand(bad)) << bad;
  }
}

TEST(ScriptSyntaxTest, TextLinesHaveAnAuthorOnlyBeforeAColonAndASpace) {
  const struct {
    const char* line;
    const char* author;
    const char* appearance;
    const char* text;
  } cases[] = {
      {"Mira: Good morning, {userName}.", "Mira", "", "Good morning, {userName}."},
      {"Mira [happy]: Oh!", "Mira", "happy", "Oh!"},
      {"The clock reads 7:30.", "", "", "The clock reads 7:30."},
      {"Note:no space", "", "", "Note:no space"},
      {"\\Mira: is a name.", "", "", "Mira: is a name."},
      {"风铃： 无作者", "", "", "风铃： 无作者"},
  };
  // "7:30" and "Note:no" have no space after the colon, a leading backslash turns the author off
  // and is itself dropped, and a full-width colon does not count even with a space after it.
  for (const auto& [line, author, appearance, text] : cases) {
    const auto parsed = ScriptSyntax::ParseText(line);
    EXPECT_EQ(parsed.author, author) << line;
    EXPECT_EQ(parsed.appearance, appearance) << line;
    EXPECT_EQ(parsed.text, text) << line;
  }
}

TEST(ScriptTest, LabelsLeadToTheCommandAfterThemAndLinesBecomeCommands) {
  // The text opens with a UTF-8 byte order mark and mixes both kinds of line ending. The mark, the
  // "--" line, the blank line and the labels add no commands, which leaves three.
  const auto script = Script::FromText("Walk",
                                       "\xEF\xBB\xBF-- a walk\r\n== Start ==\nMira: Hi.\n\n> wait 1\n"
                                       "== Left ==\n== Right ==\nBye.\n",
                                       "Scripts/Walk");
  EXPECT_EQ(script->CommandCount(), 3);
  EXPECT_EQ(script->IndexOfLabel("Start"), 0);
  EXPECT_EQ(script->IndexOfLabel("Left"), 2);
  EXPECT_EQ(script->IndexOfLabel("Right"), 2);
  EXPECT_FALSE(script->IndexOfLabel("Up"));
  EXPECT_EQ(script->LabelAt(1), "Start");
  EXPECT_EQ(script->Playlist()[0]->Alias(), "print");
  EXPECT_EQ(script->Playlist()[1]->Alias(), "wait");
  EXPECT_EQ(script->Playlist()[2]->GetPlace().lineNumber, 8);
}

TEST(ScriptTest, ALineThatDoesNotParseNamesTheFileTheLineAndTheFault) {
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"Hi.\n> fly high", "'Scripts/Bad', line 2: no command has the alias 'fly'"},
      {"> wait", "line 1: 'wait' needs a value"},
      {"> wait soon", "'soon' is not a number"},
      {"> wait 1 2", "'wait' takes one nameless value"},
      {"> wait 1 for=2", "'wait' has no parameter 'for'"},
      {"> set a value=1 value=2", "'value' is given twice"},
      {"== A ==\n== A ==", "line 2: the label 'A' is given twice"},
      {"> choice \"Go", "a quote does not close"},
  };
  // Each text has to throw a ScriptError; an exception of another type is not caught here and
  // fails the test.
  for (const auto& [text, message] : cases) {
    try {
      Script::FromText("Bad", text, "Scripts/Bad");
      ADD_FAILURE() << text;
    } catch (const ScriptError& error) {
      EXPECT_THAT(error.what(), HasSubstr(message));
    }
  }
}

TEST(VariablesTest, TextTakesTheValuesOfKnownVariablesOnly) {
  CustomVariableManager variables;
  variables.SetVariableValue("userName", "Aya");
  variables.SetVariableValue("score", CustomVariableValue(2.5f));
  variables.SetVariableValue("brave", CustomVariableValue::FromLiteral("true"));
  // The unknown {other} keeps its braces, {{userName}} loses only the inner pair, and the open
  // brace at the end stays as it is.
  EXPECT_EQ(variables.Substitute("{userName} has {score}, brave: {brave}; {other} {{userName}} {"),
            "Aya has 2.5, brave: true; {other} {Aya} {");
  variables.SetVariableValue("g_seen", CustomVariableValue(true));
  // Restoring an empty set of locals removes userName, score and brave, while g_seen stays for its
  // g_ prefix, leaving 1.
  variables.RestoreLocals({});
  EXPECT_THAT(variables.All(), testing::SizeIs(1));
}

}  // namespace
}  // namespace Fablet
