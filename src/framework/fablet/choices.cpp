/*
 * Shows the reader's choices as buttons and lets a coroutine wait for one of them. m_Choices is
 * the source, and each change to it goes through Rebuild, which makes the buttons anew. A tap
 * calls Pick, which only records the index; WaitForChoice notices it, takes the choice and clears
 * the list.
 */
#include "framework/fablet/choices.h"

#include "runtime/reflect/reflect.h"
#include "runtime/scene/game_object.h"
#include "runtime/scene/template.h"
#include "runtime/scene/transform.h"
#include "runtime/toolkit/controls/button.h"
#include "runtime/toolkit/text/text_mesh.h"

namespace Fablet {

using namespace Runtime;

void ChoiceUI::Awake() {
  CustomUI::Awake();
  RequireObjects({{"m_ButtonTemplate", bool(m_ButtonTemplate)}, {"m_Container", bool(m_Container)}});
  // The template is an object of the scene itself, so it is hidden and each copy is switched on.
  m_ButtonTemplate->GetGameObject()->SetActive(false);
}

void ChoiceUI::AddChoice(Choice choice) {
  m_Choices.push_back(std::move(choice));
  Rebuild();
}

void ChoiceUI::ClearChoices() {
  m_Choices.clear();
  Rebuild();
}

void ChoiceUI::Rebuild() {
  for (const auto& button : std::exchange(m_Buttons, {})) DestroyImmediate(button);
  for (size_t index = 0; index < m_Choices.size(); ++index) {
    const auto button = Instantiate(m_ButtonTemplate, m_Container->GetTransform());
    button->GetGameObject()->SetName(fmt::format("Choice{}", index));
    button->GetGameObject()->SetActive(true);
    if (const auto label = button->GetGameObject()->GetComponentInChildren<TextMesh>(true)) {
      label->SetText(m_Choices[index].text);
    }
    // The index is captured by value and stays right because a changed list gets new buttons.
    button->OnClick.Add({this, [this, index] { Pick(static_cast<int>(index)); }});
    m_Buttons.push_back(button->GetGameObject());
  }
}

void ChoiceUI::Pick(int index) {
  // The first pick stands: another tap before the waiting coroutine resumes is ignored, as is an
  // index out of range.
  if (index < 0 || index >= std::ssize(m_Choices) || m_Picked) return;
  m_Picked = index;
}

Task<ChoiceUI::Choice> ChoiceUI::WaitForChoice(AsyncToken token) {
  const Handle<ChoiceUI> self = this;
  // A pick made before the wait must not answer it.
  self->m_Picked.reset();
  self->Show();
  // Only cancellation ends the wait early. A request to complete does not, so a reader who skips
  // must still choose.
  co_await Wait::Until({self, [self, token] { return self->m_Picked.has_value() || token.IsCancellationRequested(); }});
  // The object may have been destroyed during the wait, which is why everything goes through the
  // handle.
  if (!self) throw OperationCanceled();
  token.ThrowIfCanceled();
  // This must be a copy, since ClearChoices empties the list it comes from.
  const Choice picked = self->m_Choices.at(*self->m_Picked);
  self->m_Picked.reset();
  self->ClearChoices();
  self->Hide();
  co_return picked;
}

void ChoiceUI::SaveState(GameStateMap& state) {
  CustomUI::SaveState(state);
  state.SetState(m_Choices, StateKey());
}

Task<> ChoiceUI::LoadStateAsync(std::shared_ptr<const GameStateMap> state) {
  co_await CustomUI::LoadStateAsync(state);
  const auto* choices = state->GetState<std::vector<Choice>>(StateKey());
  m_Choices = choices ? *choices : std::vector<Choice>();
  Rebuild();
}

REFLECT(ChoiceUI, type) {
  type.Saved("m_ButtonTemplate", &ChoiceUI::m_ButtonTemplate);
  type.Saved("m_Container", &ChoiceUI::m_Container);
  type.Method("Pick", &ChoiceUI::Pick);
}

}  // namespace Fablet
