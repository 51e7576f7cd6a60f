#pragma once

#include <optional>
#include <string>

#include "framework/fablet/control_panel.h"
#include "framework/fablet/variables.h"

namespace Runtime {
class Button;
class InputField;
class TextMesh;
}  // namespace Runtime

namespace Fablet {

// The engine's own screen that asks the reader for a story variable: a summary, one field and a submit button. The
// "input" command shows it; submitting sets the variable, hides the screen and, when asked, plays on after the
// command that holds playback meanwhile (a "stop" that follows the "input").
class VariableInputUI : public CustomUI, public IVariableInputUI {
 public:
  using CustomUI::Show;
  void Show(std::string variableName, int valueType, LocalizableText summary, std::string predefinedValue,
            bool playOnSubmit) override;
  // Sets the variable from the field; nothing while the field is blank, or does not read as the variable's type.
  void Submit();

  const std::string& VariableName() const { return m_VariableName; }
  Runtime::Handle<Runtime::InputField> InputField() const { return m_InputField; }

  void SaveState(GameStateMap& state) override;
  Runtime::Task<> LoadStateAsync(std::shared_ptr<const GameStateMap> state) override;

  // The field's text as a value of that type, or none when it does not read as one.
  static std::optional<CustomVariableValue> ReadValue(std::string_view text, CustomVariableValueType type);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  REFLECTED(VariableInputUI);

  struct InputState {
    std::string variableName;
    CustomVariableValueType valueType = CustomVariableValueType::String;
    LocalizableText summary;
    std::string text;
    bool playOnSubmit = true;
  };

  static Runtime::Task<> Restore(Runtime::Handle<VariableInputUI> self, std::shared_ptr<const GameStateMap> state);
  void SetSummary(LocalizableText summary);
  void OnTextChanged(const std::string& text);

  Runtime::Handle<Runtime::InputField> m_InputField;
  Runtime::Handle<Runtime::Button> m_SubmitButton;
  Runtime::Handle<Runtime::TextMesh> m_SummaryText;

  std::string m_VariableName;
  CustomVariableValueType m_ValueType = CustomVariableValueType::String;
  LocalizableText m_Summary;
  bool m_PlayOnSubmit = true;
};

}  // namespace Fablet
