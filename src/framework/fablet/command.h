#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/fablet/async_token.h"
#include "framework/fablet/localizable_text.h"
#include "runtime/scene/task.h"

namespace Fablet {

class Script;

// A value of a command's line: a literal, read when the line is parsed, or an expression ("{name}"), which reads a
// story variable each time the command plays. One left out stays unassigned.
class CommandParameter {
 public:
  virtual ~CommandParameter() = default;

  const std::string& Name() const { return m_Name; }
  bool IsNameless() const { return m_Name.empty(); }
  bool IsRequired() const { return m_Required; }
  bool HasValue() const { return m_Assigned; }
  bool IsExpression() const { return m_Expression.has_value(); }
  // The literal as written, or the expression's variable as it now stands.
  std::string RawText() const;

 protected:
  // Throws when the literal is not of the parameter's kind.
  virtual void AssignLiteral(std::string_view text) = 0;
  virtual void Unassign() = 0;
  // For an expression: the variable's text, converted as a literal would be. Throws when it does not convert.
  void Evaluate(const std::function<void(std::string_view)>& assign) const;

 private:
  friend class Command;

  void Assign(std::string_view text, bool quoted);

  std::string m_Name;
  bool m_Required = false;
  bool m_Assigned = false;
  std::string m_Literal;
  std::optional<std::string> m_Expression;
};

template <class T>
class TypedParameter : public CommandParameter {
 public:
  // An unassigned parameter reads as T's default.
  T Value() const {
    if (!IsExpression()) return m_Value.value_or(T());
    T value{};
    Evaluate([&](std::string_view text) { value = Convert(text); });
    return value;
  }
  T ValueOr(T fallback) const { return HasValue() ? Value() : fallback; }

 protected:
  virtual T Convert(std::string_view text) const = 0;
  void AssignLiteral(std::string_view text) override { m_Value = Convert(text); }
  void Unassign() override { m_Value.reset(); }

 private:
  std::optional<T> m_Value;
};

class StringParameter final : public TypedParameter<std::string> {
  std::string Convert(std::string_view text) const override { return std::string(text); }
};

class DecimalParameter final : public TypedParameter<float> {
  float Convert(std::string_view text) const override;
};

class BooleanParameter final : public TypedParameter<bool> {
  bool Convert(std::string_view text) const override;
};

// Text that the reader sees, and so may be translated: its identity is the script and the line.
class LocalizableTextParameter final : public TypedParameter<LocalizableText> {
  LocalizableText Convert(std::string_view text) const override;

 public:
  // Set by the parser before the literal, so that the text knows where it was written.
  void Locate(std::string scriptPath, std::string id) {
    m_ScriptPath = std::move(scriptPath);
    m_Id = std::move(id);
  }

 private:
  std::string m_ScriptPath;
  std::string m_Id;
};

// One line of a script that does something when played. The player makes one instance per line, by alias, and fills
// its parameters from the line; a subclass declares them in its constructor.
class Command {
 public:
  struct Place {
    std::string scriptPath;
    int lineNumber = 0;     // from 1
    int playlistIndex = 0;  // in the script's playlist
  };

  virtual ~Command() = default;

  virtual Runtime::Task<> ExecuteAsync(AsyncToken token) = 0;
  // What a command loads before its script plays, and lets go of when the script is released.
  virtual Runtime::Task<> PreloadResourcesAsync() { return Runtime::Task<>::Completed(); }
  virtual void ReleaseResources() {}

  const std::string& Alias() const { return m_Alias; }
  const Place& GetPlace() const { return m_Place; }
  const std::vector<CommandParameter*>& Parameters() const { return m_Parameters; }

  // For the parser. Each throws a message without the place, which the parser adds.
  void Prepare(std::string alias, Place place);
  void AssignParameter(std::string_view name, std::string_view text, bool quoted);
  void CheckRequired() const;

 protected:
  // `name` empty: the nameless parameter, written right after the alias.
  void Declare(CommandParameter& parameter, std::string name, bool required = false);
  // Waits for the work, or lets it run on and completes at once; an error of work let go reaches the console.
  static Runtime::Task<> WaitOrForget(Runtime::Task<> work, bool wait);

 private:
  std::string m_Alias;
  Place m_Place;
  std::vector<CommandParameter*> m_Parameters;
};

// Commands by alias, which each command class adds from its own source file:
//   const bool kRegistered = Fablet::Commands::Register<Wait>("wait");
namespace Commands {

using Factory = std::function<std::unique_ptr<Command>()>;

bool Register(std::string alias, Factory make);
template <class T>
bool Register(std::string alias) {
  return Register(std::move(alias), [] { return std::make_unique<T>(); });
}
// Aliases are matched ignoring case. Null for one that nobody registered.
std::unique_ptr<Command> Create(std::string_view alias);

}  // namespace Commands

}  // namespace Fablet
