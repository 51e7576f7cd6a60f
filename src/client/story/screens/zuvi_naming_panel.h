#pragma once

#include <optional>
#include <string>

#include "framework/fablet/control_panel.h"
#include "framework/fablet/variables.h"
#include "runtime/lua/reference.h"

namespace Runtime {
class Button;
class GameObject;
class InputField;
}  // namespace Runtime

namespace Engine {
class UIInput;
class UILegacyAnimationPlayer;
}  // namespace Engine

namespace GamePlay {

// Where the player names themselves during a story: a first name, a last name and a nickname, random names from the
// scripts, the scripts' judgement of each, and the server's. Accepted names go to the scripts, the panel closes and
// the story goes on. What was typed is part of the story's state, so a rollback brings it back.
class ZuviNamingPanel final : public Fablet::CustomUI, public Fablet::IVariableInputUI {
 public:
  enum class NameType { FirstName, LastName, NickName };

  struct GameState {
    std::string VariableName;
    Fablet::CustomVariableValueType ValueType = Fablet::CustomVariableValueType::String;
    Fablet::LocalizableText SummaryText;
    std::string FirstNameText;
    std::string LastNameText;
    std::string NickNameText;
    bool PlayOnSubmit = true;
  };

  // Not supported: throws.
  void Show(std::string variableName, int valueType, Fablet::LocalizableText summary, std::string predefinedValue,
            bool playOnSubmit) override;
  void Show(bool playOnSubmit);
  void SetSummary(Fablet::LocalizableText value);
  void HandleInputChanged(const std::string& text);
  void HandleSubmit();
  void HandleRandomClick(Runtime::Handle<Runtime::Button> button);
  void OnServerResponse(Runtime::Value result, bool succeeded);

  const Fablet::LocalizableText& Summary() const { return m_Summary; }
  Runtime::Handle<Runtime::InputField> FirstName() const { return firstName; }
  Runtime::Handle<Runtime::InputField> LastName() const { return lastName; }
  Runtime::Handle<Runtime::InputField> NickName() const { return nickName; }
  Runtime::Handle<Runtime::Button> SubmitButton() const { return submitButton; }
  bool ActivateOnShow() const { return activateOnShow; }
  bool SubmitOnInput() const { return submitOnInput; }
  Runtime::Handle<Runtime::GameObject> SummaryContainer() const { return summaryContainer; }
  Runtime::Event<const std::string&> onSummaryChanged;

  void SaveState(Fablet::GameStateMap& state) override;
  Runtime::Task<> LoadStateAsync(std::shared_ptr<const Fablet::GameStateMap> state) override;

 protected:
  void Awake() override;
  void OnDestroy() override;
  void HandleVisibilityChanged(bool visible) override;

 private:
  REFLECTED(ZuviNamingPanel);

  static Runtime::Task<> Restore(Runtime::Handle<ZuviNamingPanel> self,
                                 std::shared_ptr<const Fablet::GameStateMap> state);
  void SetAllInputInteractable(bool interactable);
  // Builds the request through the scripts and hands it to the connection: false when it refused it.
  bool SendNames(const std::string& first, const std::string& last, const std::string& nick);
  void UpdateSubmitButton();
  bool AllFilled() const;
  static std::optional<Runtime::Lua::Table> TryGetLuaTable(const std::string& name);
  static void Track(const std::string& eventKey);
  void OnRandomLastName() { HandleRandomClick(randomButton); }
  void OnRandomFirstName() { HandleRandomClick(randomButton2); }
  void OnChanged(std::string text) { HandleInputChanged(text); }
  void OnOpened();
  void OnClosed();

  Runtime::Handle<Runtime::InputField> firstName;
  Runtime::Handle<Runtime::InputField> lastName;
  Runtime::Handle<Runtime::InputField> nickName;
  Runtime::Handle<Engine::UIInput> firstNameInput;
  Runtime::Handle<Engine::UIInput> lastNameInput;
  Runtime::Handle<Engine::UIInput> nickNameInput;
  Runtime::Handle<Runtime::Button> submitButton;
  Runtime::Handle<Runtime::Button> randomButton;
  Runtime::Handle<Runtime::Button> randomButton2;
  bool activateOnShow = true;
  bool submitOnInput = true;
  Runtime::Handle<Runtime::GameObject> summaryContainer;
  Runtime::Handle<Runtime::GameObject> clickEffect;
  Runtime::Handle<Engine::UILegacyAnimationPlayer> signAnimationPlayer;
  int maxFirstNameLength = 6;
  int maxLastNameLength = 6;
  int maxNickNameLength = 8;

  Fablet::LocalizableText m_Summary;
  std::optional<std::string> variableName;
  Fablet::CustomVariableValueType valueType = Fablet::CustomVariableValueType::String;
  bool playOnSubmit = true;
  bool inputTracked = false;
  bool closing = false;
};

}  // namespace GamePlay
