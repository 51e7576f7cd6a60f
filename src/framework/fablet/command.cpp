/*
 * Builds script commands by alias and fills their parameters from text. Commands maps each alias
 * to a factory, and a command's constructor declares its parameters. Prepare then supplies the
 * alias and place that errors and text ids use, so it comes before AssignParameter, and
 * CheckRequired follows once all values are given. A value written as "{name}" is kept as an
 * expression and read from the story variables when it is needed.
 */
#include "framework/fablet/command.h"

#include <map>

#include "framework/fablet/engine.h"
#include "framework/fablet/variables.h"
#include "runtime/core/numbers.h"
#include "runtime/core/scoped.h"
#include "runtime/core/text.h"

namespace Fablet {

using namespace Runtime;

namespace {

// A whole value of the form "{name}".
std::optional<std::string> ExpressionIn(std::string_view text) {
  // "{hp}" yields hp, while "{}", "{a b}" and "{a}{b}" yield nothing and remain literal text.
  if (text.size() < 3 || text.front() != '{' || text.back() != '}') return std::nullopt;
  const std::string_view name = text.substr(1, text.size() - 2);
  if (name.find_first_of("{} \t") != name.npos) return std::nullopt;
  return std::string(name);
}

// Registration runs in static initialisers of other source files, whose order is not fixed, so the
// map is reached through a function and not as a global.
std::map<std::string, Commands::Factory>& Registry() { return Immortal<std::map<std::string, Commands::Factory>>(); }

}  // namespace

std::string CommandParameter::RawText() const {
  // Unlike Evaluate, this gives empty text for a variable that is not set and does not throw.
  if (!m_Expression) return m_Literal;
  const auto variables = Engine::GetService<CustomVariableManager>();
  const auto value = variables ? variables->GetVariableValue(*m_Expression) : std::nullopt;
  return value ? value->ToText() : std::string();
}

// Needs m_Expression to be set, as it is dereferenced without a check. The variable is looked up
// on each call, so the result follows its present value.
void CommandParameter::Evaluate(const std::function<void(std::string_view)>& assign) const {
  const auto variables = Engine::GetService<CustomVariableManager>();
  const auto value = variables ? variables->GetVariableValue(*m_Expression) : std::nullopt;
  if (!value) throw Error("The story variable '{}' of parameter '{}' is not set.", *m_Expression, m_Name);
  try {
    assign(value->ToText());
  } catch (const std::exception& error) {
    // The converters throw only a fragment such as "'abc' is not a number"; this adds the variable
    // and the parameter it belongs to.
    throw Error("The story variable '{}' does not suit parameter '{}': {}", *m_Expression, m_Name, error.what());
  }
}

void CommandParameter::Assign(std::string_view text, bool quoted) {
  m_Literal = text;
  m_Assigned = true;
  // Quotes keep braces literal: a quoted "{hp}" is the text itself, not the variable.
  if (auto expression = quoted ? std::nullopt : ExpressionIn(text)) {
    m_Expression = std::move(expression);
    Unassign();
    return;
  }
  // An expression left from an earlier assignment would otherwise still win over the literal in
  // RawText.
  m_Expression.reset();
  AssignLiteral(text);
}

float DecimalParameter::Convert(std::string_view text) const {
  const auto number = Parse<float>(Trim(text));
  if (!number) throw Error("'{}' is not a number", text);
  return *number;
}

bool BooleanParameter::Convert(std::string_view text) const {
  const auto flag = Parse<bool>(Trim(text));
  if (!flag) throw Error("'{}' is neither true nor false", text);
  return *flag;
}

LocalizableText LocalizableTextParameter::Convert(std::string_view text) const {
  return {m_ScriptPath, m_Id, std::string(text)};
}

void Command::Prepare(std::string alias, Place place) {
  m_Alias = std::move(alias);
  m_Place = std::move(place);
  for (CommandParameter* parameter : m_Parameters) {
    if (auto* text = dynamic_cast<LocalizableTextParameter*>(parameter)) {
      text->Locate(m_Place.scriptPath, parameter->IsNameless()
                                           ? std::to_string(m_Place.lineNumber)
                                           : fmt::format("{}.{}", m_Place.lineNumber, parameter->Name()));
    }
  }
}

void Command::AssignParameter(std::string_view name, std::string_view text, bool quoted) {
  for (CommandParameter* parameter : m_Parameters) {
    // An empty name matches the parameter declared with an empty name, which is how a nameless
    // value finds its place.
    if (!EqualsIgnoreCase(parameter->Name(), name)) continue;
    if (parameter->HasValue() && name.empty()) throw Error("'{}' takes one nameless value", m_Alias);
    if (parameter->HasValue()) throw Error("'{}' is given twice", name);
    parameter->Assign(text, quoted);
    return;
  }
  if (name.empty()) throw Error("'{}' takes no nameless value", m_Alias);
  throw Error("'{}' has no parameter '{}'", m_Alias, name);
}

void Command::CheckRequired() const {
  for (const CommandParameter* parameter : m_Parameters) {
    if (parameter->IsRequired() && !parameter->HasValue()) {
      if (parameter->IsNameless()) throw Error("'{}' needs a value", m_Alias);
      throw Error("'{}' needs the parameter '{}'", m_Alias, parameter->Name());
    }
  }
}

void Command::Declare(CommandParameter& parameter, std::string name, bool required) {
  parameter.m_Name = std::move(name);
  parameter.m_Required = required;
  // The address is kept, so the parameter must live as long as the command and stay where it is,
  // as a member does.
  m_Parameters.push_back(&parameter);
}

Task<> Command::WaitOrForget(Task<> work, bool wait) {
  if (wait) return work;
  return Task<>::Completed();
}

bool Commands::Register(std::string alias, Factory make) {
  // Create lowers the alias in the same way, so case does not matter. Registering an alias again
  // replaces its factory.
  Registry()[ToLowerAscii(alias)] = std::move(make);
  return true;
}

std::unique_ptr<Command> Commands::Create(std::string_view alias) {
  const auto& registry = Registry();
  const auto found = registry.find(ToLowerAscii(alias));
  // An unknown alias gives null, which the caller has to check.
  return found == registry.end() ? nullptr : found->second();
}

}  // namespace Fablet
