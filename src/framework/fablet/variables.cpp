/*
 * Keeps the story's variables in one map from name to typed value and splits it by the name's
 * prefix when locals or globals are asked for. Values leave as text through ToText, which
 * Substitute uses to fill placeholders. A reset is a RestoreLocals with nothing to restore, so the
 * globals survive it.
 */
#include "framework/fablet/variables.h"

#include "runtime/core/numbers.h"

namespace Fablet {

using namespace Runtime;

CustomVariableValue CustomVariableValue::FromLiteral(std::string_view text) {
  if (const auto flag = Parse<bool>(text)) return CustomVariableValue(*flag);
  if (const auto number = Parse<float>(text)) return CustomVariableValue(*number);
  return CustomVariableValue(std::string(text));
}

std::string CustomVariableValue::ToText() const {
  switch (m_Type) {
    case CustomVariableValueType::Numeric:
      return FormatNumber(m_Number);
    case CustomVariableValueType::Boolean:
      return m_Flag ? "true" : "false";
    case CustomVariableValueType::String:
      break;
  }
  return m_Text;
}

void CustomVariableManager::ResetService() { RestoreLocals({}); }

std::optional<CustomVariableValue> CustomVariableManager::GetVariableValue(std::string_view name) const {
  const auto found = m_Variables.find(name);
  if (found == m_Variables.end()) return std::nullopt;
  return found->second;
}

void CustomVariableManager::SetVariableValue(const std::string& name, CustomVariableValue value) {
  m_Variables[name] = std::move(value);
  // Raised after the value is stored, so a listener that reads the variable sees the new one.
  // Setting an equal value raises it too, while RestoreLocals raises nothing.
  OnVariableChanged.RaiseGuarded(name);
}

CustomVariableManager::Variables CustomVariableManager::Locals() const {
  Variables locals;
  for (const auto& [name, value] : m_Variables) {
    if (!IsGlobal(name)) locals.emplace(name, value);
  }
  return locals;
}

CustomVariableManager::Variables CustomVariableManager::Globals() const {
  Variables globals;
  for (const auto& [name, value] : m_Variables) {
    if (IsGlobal(name)) globals.emplace(name, value);
  }
  return globals;
}

void CustomVariableManager::RestoreLocals(const Variables& locals) {
  std::erase_if(m_Variables, [](const auto& entry) { return !IsGlobal(entry.first); });
  for (const auto& [name, value] : locals) {
    if (!IsGlobal(name)) m_Variables.emplace(name, value);
  }
}

std::string CustomVariableManager::Substitute(std::string_view text) const {
  std::string result;
  result.reserve(text.size());
  size_t at = 0;
  while (at < text.size()) {
    const size_t open = text.find('{', at);
    if (open == text.npos) break;
    const size_t close = text.find('}', open + 1);
    if (close == text.npos) break;
    result.append(text.substr(at, open - at));
    const std::string_view name = text.substr(open + 1, close - open - 1);
    const auto found = m_Variables.find(name);
    // A name holding another brace is refused so that the inner one gets its turn: with name =
    // Ann, "{a{name}" first yields "{", then "a", then "Ann". Text put in is not scanned again, so
    // a value of "{b}" stays as it is.
    if (found != m_Variables.end() && name.find('{') == name.npos) {
      result += found->second.ToText();
      at = close + 1;
    } else {
      result += '{';
      at = open + 1;
    }
  }
  result.append(text.substr(at));
  return result;
}

}  // namespace Fablet
