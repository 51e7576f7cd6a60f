#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "framework/fablet/engine.h"
#include "runtime/core/event.h"

namespace Fablet {

enum class CustomVariableValueType { String, Numeric, Boolean };

// A story variable's value: text, a number or a flag, each also readable as text.
class CustomVariableValue {
 public:
  CustomVariableValue() = default;
  explicit CustomVariableValue(std::string text) : m_Type(CustomVariableValueType::String), m_Text(std::move(text)) {}
  explicit CustomVariableValue(float number) : m_Type(CustomVariableValueType::Numeric), m_Number(number) {}
  explicit CustomVariableValue(bool flag) : m_Type(CustomVariableValueType::Boolean), m_Flag(flag) {}
  // A literal of a script: a number or "true"/"false" when it reads as one, else text.
  static CustomVariableValue FromLiteral(std::string_view text);

  CustomVariableValueType Type() const { return m_Type; }
  const std::string& String() const { return m_Text; }
  float Number() const { return m_Number; }
  bool Boolean() const { return m_Flag; }
  std::string ToText() const;

  bool operator==(const CustomVariableValue&) const = default;

 private:
  CustomVariableValueType m_Type = CustomVariableValueType::String;
  std::string m_Text;
  float m_Number = 0;
  bool m_Flag = false;
};

// The story's variables. Those whose name starts with "g_" are global: they outlive a reset and go into the global
// save. The others belong to the story and its rollback snapshots.
class CustomVariableManager final : public Service {
 public:
  using Variables = std::map<std::string, CustomVariableValue, std::less<>>;

  Runtime::Event<const std::string&> OnVariableChanged;

  void ResetService() override;

  static bool IsGlobal(std::string_view name) { return name.starts_with("g_"); }

  bool VariableExists(std::string_view name) const { return m_Variables.contains(name); }
  std::optional<CustomVariableValue> GetVariableValue(std::string_view name) const;
  void SetVariableValue(const std::string& name, CustomVariableValue value);
  void SetVariableValue(const std::string& name, std::string text) {
    SetVariableValue(name, CustomVariableValue(std::move(text)));
  }
  const Variables& All() const { return m_Variables; }
  Variables Locals() const;
  Variables Globals() const;
  // Replaces the story's own variables; the globals stay.
  void RestoreLocals(const Variables& locals);

  // "{name}" becomes the variable's text; an unknown name stays as it is written.
  std::string Substitute(std::string_view text) const;

 private:
  Variables m_Variables;
};

}  // namespace Fablet
