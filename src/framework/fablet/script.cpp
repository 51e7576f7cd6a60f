/*
 * Turns the text of a story script into a playlist of commands and a map from label to playlist
 * index. FromText cuts the text into lines and hands each to ParseLine, which tries a label, then
 * a command, and takes what is left as text to print. The ScriptSyntax functions only split
 * strings; ParseLine resolves aliases and fills parameters. A standard exception from any of these
 * steps comes out as a ScriptError with path and line number.
 */
#include "framework/fablet/script.h"

#include "runtime/core/text.h"

namespace Fablet {

using namespace Runtime;

namespace ScriptSyntax {
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t'; }

// A quoted value from the opening quote on; `at` ends after the closing one.
std::string ReadQuoted(std::string_view line, size_t& at) {
  std::string value;
  for (++at; at < line.size(); ++at) {
    const char c = line[at];
    if (c == '"') {
      ++at;
      return value;
    }
    if (c == '\\' && at + 1 < line.size() && (line[at + 1] == '"' || line[at + 1] == '\\')) ++at;
    value += line[at];
  }
  throw Error("a quote does not close");
}

// Stops at a space or an equals sign and leaves `at` on it. The result is empty when `at` already
// stands on one, which the callers use to spot a missing alias or name.
std::string ReadBare(std::string_view line, size_t& at) {
  const size_t start = at;
  while (at < line.size() && !IsSpace(line[at]) && line[at] != '=') ++at;
  return std::string(line.substr(start, at - start));
}

}  // namespace

std::optional<std::string> ParseLabel(std::string_view line) {
  line = Trim(line);
  // Four characters at least, so that the two marks cannot overlap: "==" would match both ends,
  // and size - 4 would wrap around. "====" passes and fails below for its empty name.
  if (line.size() < 4 || !line.starts_with("==") || !line.ends_with("==")) return std::nullopt;
  const std::string_view label = Trim(line.substr(2, line.size() - 4));
  if (label.empty()) throw Error("a label has no name");
  return std::string(label);
}

std::optional<CommandLine> ParseCommand(std::string_view line) {
  line = Trim(line);
  if (!line.starts_with('>')) return std::nullopt;
  CommandLine command;
  size_t at = 1;
  while (at < line.size() && IsSpace(line[at])) ++at;
  command.alias = ReadBare(line, at);
  if (command.alias.empty()) throw Error("a command has no alias");
  while (true) {
    while (at < line.size() && IsSpace(line[at])) ++at;
    if (at == line.size()) return command;
    Argument argument;
    if (line[at] == '"') {
      argument.value = ReadQuoted(line, at);
      argument.quoted = true;
    } else {
      const std::string word = ReadBare(line, at);
      if (at < line.size() && line[at] == '=') {
        if (word.empty()) throw Error("a value has no name");
        argument.name = word;
        ++at;
        if (at < line.size() && line[at] == '"') {
          argument.value = ReadQuoted(line, at);
          argument.quoted = true;
        } else {
          argument.value = ReadBare(line, at);
          // ReadBare stops at the second sign in a=b=c. A value with an equals sign in it has to
          // be quoted.
          if (at < line.size() && line[at] == '=') throw Error("'{}' has two equals signs", argument.name);
        }
      } else {
        argument.value = word;
      }
    }
    // Catches text that touches a closing quote, as in "a"b, which would otherwise be read as two
    // arguments.
    if (at < line.size() && !IsSpace(line[at])) throw Error("values must be separated by spaces");
    command.arguments.push_back(std::move(argument));
  }
}

TextLine ParseText(std::string_view line) {
  line = Trim(line);
  TextLine parsed;
  // A backslash in front prints the line as it stands, colon and all.
  if (line.starts_with('\\')) {
    parsed.text = line.substr(1);
    return parsed;
  }
  size_t at = 0;
  while (at < line.size() && !IsSpace(line[at]) && line[at] != ':' && line[at] != '[' && line[at] != '{') ++at;
  const size_t authorEnd = at;
  std::string_view appearance;
  size_t rest = at;
  while (rest < line.size() && IsSpace(line[rest])) ++rest;
  // "Kay [happy]: Hi" gives the author Kay, the appearance happy and the text Hi. Without a
  // closing bracket `rest` stays on the opening one, so the colon test fails and the whole line is
  // text.
  if (rest < line.size() && line[rest] == '[') {
    const size_t close = line.find(']', rest);
    if (close != line.npos) {
      appearance = Trim(line.substr(rest + 1, close - rest - 1));
      rest = close + 1;
    }
  } else {
    // Takes back the skipped spaces: without an appearance the colon must touch the author.
    rest = authorEnd;
  }
  // The colon needs a space or the line's end after it, so "12:30 is late" stays plain text. The
  // size test comes first because `rest` may stand at the end.
  const bool authored = authorEnd > 0 && rest + 1 <= line.size() && line[rest] == ':' &&
                        (rest + 1 == line.size() || IsSpace(line[rest + 1]));
  if (!authored) {
    parsed.text = line;
    return parsed;
  }
  parsed.author = line.substr(0, authorEnd);
  parsed.appearance = appearance;
  parsed.text = Trim(line.substr(rest + 1));
  return parsed;
}

}  // namespace ScriptSyntax

std::shared_ptr<Script> Script::FromText(std::string name, std::string_view text, std::string path) {
  std::shared_ptr<Script> script(new Script());
  script->m_Name = std::move(name);
  script->m_Path = std::move(path);
  text = WithoutByteOrderMark(text);
  int lineNumber = 0;
  size_t start = 0;
  // Runs once more when start equals the size, which gives the empty line after a final newline.
  // Without such a newline, start ends at size + 1 and the loop is over.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == text.npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (line.ends_with('\r')) line.remove_suffix(1);
    ++lineNumber;
    try {
      script->ParseLine(line, lineNumber);
    } catch (const std::exception& error) {
      throw ScriptError("Story script '{}', line {}: {}.", script->m_Path, lineNumber, error.what());
    }
    start = end + 1;
  }
  return script;
}

void Script::ParseLine(std::string_view line, int lineNumber) {
  const std::string_view trimmed = Trim(line);
  if (trimmed.empty() || trimmed.starts_with("--")) return;
  if (auto label = ScriptSyntax::ParseLabel(trimmed)) {
    if (m_Labels.contains(*label)) throw Error("the label '{}' is given twice", *label);
    // The label points at the command that comes next. One at the end of the script gets the
    // command count itself, an index past the last command.
    m_Labels.emplace(std::move(*label), CommandCount());
    return;
  }
  if (auto parsed = ScriptSyntax::ParseCommand(trimmed)) {
    auto command = Commands::Create(parsed->alias);
    if (!command) throw Error("no command has the alias '{}'", parsed->alias);
    // Runs before the push_back, so CommandCount() is still the index this command will have.
    command->Prepare(parsed->alias, {m_Path, lineNumber, CommandCount()});
    for (const auto& argument : parsed->arguments) {
      command->AssignParameter(argument.name, argument.value, argument.quoted);
    }
    // Has to follow the loop, since a required parameter may be the last one given.
    command->CheckRequired();
    m_Playlist.push_back(std::move(command));
    return;
  }
  const ScriptSyntax::TextLine text = ScriptSyntax::ParseText(trimmed);
  auto print = Commands::Create("print");
  if (!print) throw Error("no command prints text");
  print->Prepare("print", {m_Path, lineNumber, CommandCount()});
  // The line "Kay: Hi" thus becomes the same as > print "Hi" author="Kay".
  print->AssignParameter("", text.text, true);
  if (!text.author.empty()) print->AssignParameter("author", text.author, true);
  if (!text.appearance.empty()) print->AssignParameter("appearance", text.appearance, true);
  m_Playlist.push_back(std::move(print));
}

std::optional<int> Script::IndexOfLabel(std::string_view label) const {
  const auto found = m_Labels.find(label);
  if (found == m_Labels.end()) return std::nullopt;
  return found->second;
}

std::string Script::LabelAt(int index) const {
  std::string label;
  int best = -1;
  for (const auto& [name, start] : m_Labels) {
    // With labels at 0 and 3, index 2 answers the first and index 3 the second. When two labels
    // share an index, the strict comparison keeps the alphabetically first. The answer is empty
    // before the first label.
    if (start <= index && start > best) {
      best = start;
      label = name;
    }
  }
  return label;
}

}  // namespace Fablet
