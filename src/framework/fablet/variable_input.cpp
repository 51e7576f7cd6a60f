// The reader's input of a story variable: the screen, and the "input" command that shows it.
#include "framework/fablet/variable_input.h"

#include "framework/fablet/command.h"
#include "framework/fablet/script.h"
#include "framework/fablet/script_player.h"
#include "runtime/core/numbers.h"
#include "runtime/core/text.h"
#include "runtime/reflect/reflect.h"
#include "runtime/scene/game_object.h"
#include "runtime/toolkit/controls/button.h"
#include "runtime/toolkit/text/input_field.h"
#include "runtime/toolkit/text/text_mesh.h"

namespace Fablet {

using namespace Runtime;

void VariableInputUI::Awake() {
  CustomUI::Awake();
  // Checked before the first use below. The summary text is not listed, because a screen may do
  // without one.
  RequireObjects({{"m_InputField", bool(m_InputField)}, {"m_SubmitButton", bool(m_SubmitButton)}});
  m_SubmitButton->OnClick.Add({this, &VariableInputUI::Submit});
  m_InputField->OnValueChanged.Add({this, &VariableInputUI::OnTextChanged});
  m_InputField->OnSubmitted.Add({this, [this](const std::string&) { Submit(); }});
}

void VariableInputUI::OnDestroy() {
  m_Summary.Release(this);
  CustomUI::OnDestroy();
}

void VariableInputUI::Show(std::string variableName, int valueType, LocalizableText summary,
                           std::string predefinedValue, bool playOnSubmit) {
  // Checked before anything changes, so a bad type leaves the screen as it was.
  if (valueType < 0 || valueType > static_cast<int>(CustomVariableValueType::Boolean)) {
    throw Error("VariableInputUI: {} is not a type of story variable.", valueType);
  }
  m_VariableName = std::move(variableName);
  m_ValueType = static_cast<CustomVariableValueType>(valueType);
  m_PlayOnSubmit = playOnSubmit;
  SetSummary(std::move(summary));
  m_InputField->SetText(predefinedValue);
  // Called directly because the type may have changed while the text stayed the same: "abc" is
  // accepted for a string but not for a number.
  OnTextChanged(m_InputField->GetText());
  // The base Show activates the object at once, so the field is active when it is selected below.
  CustomUI::Show();
  m_InputField->Select();
  m_InputField->ActivateInputField();
}

// Gives no value when the text does not fit the type. For a number, " 12 " is trimmed and gives
// 12, while "abc" gives nothing. A string keeps its outer spaces, but a blank one is refused.
std::optional<CustomVariableValue> VariableInputUI::ReadValue(std::string_view text, CustomVariableValueType type) {
  const std::string_view trimmed = Trim(text);
  switch (type) {
    case CustomVariableValueType::Numeric:
      if (const auto number = Parse<float>(trimmed)) return CustomVariableValue(*number);
      return std::nullopt;
    case CustomVariableValueType::Boolean:
      if (const auto flag = Parse<bool>(trimmed)) return CustomVariableValue(*flag);
      return std::nullopt;
    case CustomVariableValueType::String:
      break;
  }
  if (IsBlank(text)) return std::nullopt;
  return CustomVariableValue(std::string(text));
}

void VariableInputUI::OnTextChanged(const std::string& text) {
  // Uses the same reading as Submit, so the button is enabled just when the text would be
  // accepted.
  m_SubmitButton->SetInteractable(ReadValue(text, m_ValueType).has_value());
}

// Reached from the button, from the field's own submit and through reflection. Hide clears the
// visible flag at once, so a second submit during the fade-out does nothing. Text that does not
// fit the type leaves the screen open.
void VariableInputUI::Submit() {
  if (!IsVisible() || m_VariableName.empty()) return;
  const auto value = ReadValue(m_InputField->GetText(), m_ValueType);
  if (!value) return;
  // Stored before playback resumes, so the following lines already see the new value.
  Engine::GetServiceOrErr<CustomVariableManager>().SetVariableValue(m_VariableName, *value);
  m_InputField->DeactivateInputField();
  if (const auto ui = Engine::GetService<UIManager>()) ui->ClearFocus();
  Hide();
  const auto player = Engine::GetService<ScriptPlayer>();
  // Goes on after the line being played: from index 4 it resumes at 5. With no script played, the
  // variable is set and nothing resumes.
  if (m_PlayOnSubmit && player && player->PlayedScript()) player->ResumeAt(player->PlayedIndex() + 1);
}

void VariableInputUI::SetSummary(LocalizableText summary) {
  // An equal summary is not released, because the old and the new share a single hold on the
  // document.
  if (summary != m_Summary) m_Summary.Release(this);
  m_Summary = std::move(summary);
  if (m_SummaryText) {
    m_SummaryText->SetText(m_Summary.ToString());
    m_SummaryText->GetGameObject()->SetActive(!m_Summary.IsEmpty());
  }
}

void VariableInputUI::SaveState(GameStateMap& state) {
  CustomUI::SaveState(state);
  // Stands beside the base class's record under the same key, since records are told apart by type
  // as well. It includes the text typed so far, so unfinished input comes back.
  state.SetState(InputState{m_VariableName, m_ValueType, m_Summary, m_InputField->GetText(), m_PlayOnSubmit},
                 StateKey());
}

Task<> VariableInputUI::LoadStateAsync(std::shared_ptr<const GameStateMap> state) {
  return Restore(this, std::move(state));
}

// Takes a handle and checks it after each wait, because the screen may be destroyed meanwhile. The
// shared pointer keeps the snapshot alive until the end.
Task<> VariableInputUI::Restore(Handle<VariableInputUI> self, std::shared_ptr<const GameStateMap> state) {
  co_await self->CustomUI::LoadStateAsync(state);
  if (!self) co_return;
  const auto* saved = state->GetState<InputState>(self->StateKey());
  const InputState restored = saved ? *saved : InputState();
  // Loaded before SetSummary, whose ToString only reads documents already in memory.
  co_await restored.summary.LoadAsync(self.Get());
  if (!self) co_return;
  self->m_VariableName = restored.variableName;
  self->m_ValueType = restored.valueType;
  self->m_PlayOnSubmit = restored.playOnSubmit;
  self->SetSummary(restored.summary);
  // Set after the type, because a change of text runs OnTextChanged, which checks against
  // m_ValueType.
  self->m_InputField->SetText(restored.text);
}

namespace {

// `> input name type=numeric summary="How many?" value=3`: asks the reader for the variable. With play=false the
// script does not go on by itself when the reader submits; a "stop" after the line holds playback meanwhile.
class InputVariable final : public Command {
 public:
  InputVariable() {
    Declare(m_Name, "", true);
    Declare(m_Type, "type");
    Declare(m_Summary, "summary");
    Declare(m_Value, "value");
    Declare(m_Play, "play");
  }

  // Copies the parameters into a static coroutine, so that after its wait Ask relies on nothing in
  // this command. A missing type means a string, and playback resumes on submit unless play is
  // false.
  Task<> ExecuteAsync(AsyncToken) override {
    const std::string name = m_Name.Value();
    if (name.empty()) throw Error("A story variable needs a name.");
    const int type = TypeOf(m_Type.ValueOr("string"));
    const LocalizableText summary = m_Summary.Value();
    return Ask(name, type, summary, m_Value.Value(), m_Play.ValueOr(true));
  }

 private:
  // Letter case is ignored, so "Numeric" works like "numeric". An unknown word throws before any
  // screen is looked for.
  static int TypeOf(std::string_view text) {
    static constexpr std::pair<std::string_view, CustomVariableValueType> kTypes[] = {
        {"string", CustomVariableValueType::String},
        {"numeric", CustomVariableValueType::Numeric},
        {"boolean", CustomVariableValueType::Boolean}};
    for (const auto& [key, type] : kTypes) {
      if (EqualsIgnoreCase(text, key)) return static_cast<int>(type);
    }
    throw Error("'{}' is not a type of story variable: string, numeric or boolean.", text);
  }

  static Task<> Ask(std::string name, int type, LocalizableText summary, std::string value, bool play) {
    auto& ui = Engine::GetServiceOrErr<UIManager>();
    IVariableInputUI* input = nullptr;
    // Kept beside the raw interface pointer, which cannot tell whether its screen still exists.
    // The pointer is used after the wait only if this handle is still valid.
    Handle<CustomUI> holder;
    for (const auto& screen : ui.UIs()) {
      // Takes the first screen that implements the interface, so a game's own screen can serve in
      // place of VariableInputUI.
      if (auto* found = dynamic_cast<IVariableInputUI*>(screen.Get())) {
        input = found;
        holder = screen;
        break;
      }
    }
    if (!input) throw Error("The story has no variable input UI.");
    co_await summary.LoadAsync(holder.Get());
    if (!holder) co_return;
    // The UI holds the summary's translation from now on, unless it refuses to show.
    try {
      input->Show(std::move(name), type, summary, std::move(value), play);
    } catch (const std::exception&) {
      summary.Release(holder.Get());
      throw;
    }
  }

  StringParameter m_Name;
  StringParameter m_Type;
  LocalizableTextParameter m_Summary;
  StringParameter m_Value;
  BooleanParameter m_Play;
};

// Exists for its initialiser, which registers the command. Nothing reads the value, but without it
// the "input" command would not be registered here.
const bool kRegistered = Commands::Register<InputVariable>("input");

}  // namespace

REFLECT(VariableInputUI, type) {
  type.Saved("m_InputField", &VariableInputUI::m_InputField);
  type.Saved("m_SubmitButton", &VariableInputUI::m_SubmitButton);
  type.Saved("m_SummaryText", &VariableInputUI::m_SummaryText);
  type.Method("Submit", &VariableInputUI::Submit);
  type.Property("VariableName", &VariableInputUI::VariableName);
}

}  // namespace Fablet
