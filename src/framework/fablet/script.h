#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/fablet/command.h"
#include "runtime/core/error.h"

namespace Fablet {

// A script that does not parse: names the file, the line and what is wrong.
class ScriptError final : public Runtime::Error {
 public:
  using Runtime::Error::Error;
};

// One parsed story script: its commands in playing order and the labels that lead into them. Built from UTF-8 text,
// one statement a line (see docs/formats/story-scripts.md). Shared by whoever plays or holds it.
class Script {
 public:
  // Throws a ScriptError at the first line that does not parse, with every command made by alias.
  static std::shared_ptr<Script> FromText(std::string name, std::string_view text, std::string path);

  const std::string& Name() const { return m_Name; }
  const std::string& Path() const { return m_Path; }
  const std::vector<std::unique_ptr<Command>>& Playlist() const { return m_Playlist; }
  int CommandCount() const { return static_cast<int>(m_Playlist.size()); }

  bool HasLabel(std::string_view label) const { return m_Labels.contains(label); }
  // The index of the first command after the label, or none.
  std::optional<int> IndexOfLabel(std::string_view label) const;
  // The label under which the command lies, if any.
  std::string LabelAt(int index) const;

 private:
  Script() = default;
  void ParseLine(std::string_view line, int lineNumber);

  std::string m_Name;
  std::string m_Path;
  std::vector<std::unique_ptr<Command>> m_Playlist;
  std::map<std::string, int, std::less<>> m_Labels;
};

// How a statement splits, before any command is made. Also what the tools that read scripts need.
namespace ScriptSyntax {

struct Argument {
  std::string name;  // empty when nameless
  std::string value;
  bool quoted = false;
};

struct CommandLine {
  std::string alias;
  std::vector<Argument> arguments;
};

struct TextLine {
  std::string author;
  std::string appearance;
  std::string text;
};

// "== Label ==" answers the label.
std::optional<std::string> ParseLabel(std::string_view line);
// "> alias ..." answers its parts; throws an Error for a quote that does not close or a bare "=".
std::optional<CommandLine> ParseCommand(std::string_view line);
// Any other line that is not blank or a comment.
TextLine ParseText(std::string_view line);

}  // namespace ScriptSyntax

}  // namespace Fablet
