#pragma once

#include <string>
#include <vector>

#include "framework/fablet/ui.h"

namespace Runtime {
class Button;
class TextMesh;
}  // namespace Runtime

namespace Fablet {

// The choices of the reader: one button for each, made from a template button, in the order added.
class ChoiceUI : public CustomUI {
 public:
  struct Choice {
    std::string text;
    std::string label;  // where the choice leads; empty to go on
  };

  void AddChoice(Choice choice);
  const std::vector<Choice>& Choices() const { return m_Choices; }
  // Shows the choices and completes with the one picked, after which they are gone.
  Runtime::Task<Choice> WaitForChoice(AsyncToken token);
  // As the reader's tap on it does.
  void Pick(int index);
  void ClearChoices();

  void SaveState(GameStateMap& state) override;
  Runtime::Task<> LoadStateAsync(std::shared_ptr<const GameStateMap> state) override;

 protected:
  void Awake() override;

 private:
  REFLECTED(ChoiceUI);

  void Rebuild();

  Runtime::Handle<Runtime::Button> m_ButtonTemplate;
  Runtime::Handle<Runtime::GameObject> m_Container;
  std::vector<Choice> m_Choices;
  std::vector<Runtime::Handle<Runtime::GameObject>> m_Buttons;
  std::optional<int> m_Picked;
};

}  // namespace Fablet
