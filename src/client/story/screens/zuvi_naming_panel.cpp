/*
 * Takes three names from the player, has them judged by the scripts and then by the server, and
 * resumes the story once they are accepted. HandleSubmit locks the inputs, checks the names and
 * sends them; OnServerResponse either unlocks the inputs or stores the names and plays the closing
 * animation, after which OnClosed hides the panel and moves the script on. While a request is
 * pending the panel stays locked, so a path that ends without a pending reply has to unlock it.
 * The typed names, the summary and the resume flag are saved and restored with the story's state.
 */
#include "client/story/screens/zuvi_naming_panel.h"

#include "client/net/gateway/packets.h"
#include "client/net/gateway/tcp_component.h"
#include "client/platform/platform_component.h"
#include "client/scripting/lua_component.h"
#include "client/shell/game_main.h"
#include "client/ui/framework/widgets/ui_input.h"
#include "client/ui/framework/widgets/ui_legacy_animation_player.h"
#include "framework/base/log.h"
#include "framework/fablet/script.h"
#include "framework/fablet/script_player.h"
#include "framework/fablet/state.h"
#include "runtime/core/text.h"
#include "runtime/lua/environment.h"
#include "runtime/reflect/reflect.h"
#include "runtime/scene/game_object.h"
#include "runtime/toolkit/controls/button.h"
#include "runtime/toolkit/text/input_field.h"

namespace GamePlay {

using namespace Runtime;
using Fablet::Engine;
namespace Log = Framework::Log;

namespace {

// The key under which SendNames looks up the builder in the scripts' request table; the two must
// match.
constexpr char kRequest[] = "RequestEditorPlayerName";

}  // namespace

void ZuviNamingPanel::Awake() {
  CustomUI::Awake();
  // These four are used below without a null check. The other widgets are optional and are tested
  // before use.
  RequireObjects({{"firstName", bool(firstName)},
                  {"lastName", bool(lastName)},
                  {"nickName", bool(nickName)},
                  {"submitButton", bool(submitButton)}});
  const std::pair<Handle<::Engine::UIInput>, int> limits[] = {
      {firstNameInput, maxFirstNameLength}, {lastNameInput, maxLastNameLength}, {nickNameInput, maxNickNameLength}};
  for (const auto& [input, limit] : limits) {
    if (!input) continue;
    input->SetMaxCharacterLimit(limit);
    // Assigned, not added, so the input has one handler, and OnDestroy clears it by setting null.
    input->OnValueChanged = {this, &ZuviNamingPanel::OnChanged};
  }
  submitButton->OnClick.Add({this, &ZuviNamingPanel::HandleSubmit});
  if (randomButton) randomButton->OnClick.Add({this, &ZuviNamingPanel::OnRandomLastName});
  if (randomButton2) randomButton2->OnClick.Add({this, &ZuviNamingPanel::OnRandomFirstName});
}

void ZuviNamingPanel::OnDestroy() {
  if (submitButton) submitButton->OnClick.Remove({this, &ZuviNamingPanel::HandleSubmit});
  for (const auto& input : {firstNameInput, lastNameInput, nickNameInput}) {
    if (input) input->OnValueChanged = nullptr;
  }
  m_Summary.Release(this);
  CustomUI::OnDestroy();
}

void ZuviNamingPanel::Show(std::string, int, Fablet::LocalizableText, std::string, bool) {
  throw Error("ZuviNamingPanel: showing it for a variable is not implemented.");
}

void ZuviNamingPanel::Show(bool submitPlays) {
  CustomUI::Show();
  // The base class shows the panel first, and only then is the first name given the focus.
  if (activateOnShow) {
    firstName->Select();
    firstName->ActivateInputField();
  }
  // Read in OnClosed: true resumes the script after the names are accepted, false only hides the
  // panel and unlocks it.
  playOnSubmit = submitPlays;
}

void ZuviNamingPanel::SetSummary(Fablet::LocalizableText value) {
  // Released only when the text differs. Restore loads the new text for this panel before calling
  // here, so releasing an equal one would let go of what was just loaded.
  if (value != m_Summary) m_Summary.Release(this);
  m_Summary = std::move(value);
  const std::string text = m_Summary.ToString();
  onSummaryChanged.RaiseGuarded(text);
  if (summaryContainer) summaryContainer->SetActive(!m_Summary.IsEmpty());
}

// A panel shown again, after a rollback or a replay, takes input whatever its last submission left.
void ZuviNamingPanel::HandleVisibilityChanged(bool visible) {
  if (!visible) return;
  closing = false;
  SetAllInputInteractable(true);
  Track("show_name");
  // The effect stays off during the opening animation; OnOpened switches it on when that ends.
  if (clickEffect) clickEffect->SetActive(false);
  if (signAnimationPlayer) signAnimationPlayer->Play("naming_open", {this, &ZuviNamingPanel::OnOpened});
}

void ZuviNamingPanel::OnOpened() {
  if (clickEffect) clickEffect->SetActive(true);
  if (signAnimationPlayer) signAnimationPlayer->Play("goPen");
}

bool ZuviNamingPanel::AllFilled() const {
  return !IsBlank(firstName->GetText()) && !IsBlank(lastName->GetText()) && !IsBlank(nickName->GetText());
}

// Called after each change and each unlock, so the button follows the fields: with two names typed
// and the nickname blank it stays off.
void ZuviNamingPanel::UpdateSubmitButton() { submitButton->SetInteractable(AllFilled()); }

void ZuviNamingPanel::HandleInputChanged(const std::string&) {
  UpdateSubmitButton();
  // The exchange returns the old value, so only the first change is tracked. Nothing resets the
  // flag, so showing the panel again does not track it a second time, unlike "show_name".
  if (!std::exchange(inputTracked, true)) Track("input_name");
}

// The scripts generate both names in one call, and only the one belonging to the clicked button is
// used. The first button fills the last name and the second the first name. An answer that is not
// a table changes no field, yet the click is still tracked.
void ZuviNamingPanel::HandleRandomClick(Handle<Button> button) {
  const auto manager = TryGetLuaTable("LuaManager");
  if (!manager) return;
  const Value names = manager->CallMethod<Value>("GenRandomNames");
  if (const Lua::Table table = names.AsTable()) {
    if (button == randomButton) lastName->SetText(table.Get<std::string>("lastName"));
    if (button == randomButton2) firstName->SetText(table.Get<std::string>("firstName"));
  }
  Track("random_name");
  if (signAnimationPlayer) signAnimationPlayer->Stop();
  if (clickEffect) clickEffect->SetActive(false);
}

// Unlocking opens the three fields but leaves the submit button to AllFilled, while locking turns
// it off whatever the fields hold.
void ZuviNamingPanel::SetAllInputInteractable(bool interactable) {
  for (const auto& field : {firstName, lastName, nickName}) field->SetInteractable(interactable);
  if (interactable) {
    UpdateSubmitButton();
  } else {
    submitButton->SetInteractable(false);
  }
}

void ZuviNamingPanel::HandleSubmit() {
  for (const auto& field : {firstName, lastName, nickName}) field->DeactivateInputField();
  // Locked before the scripts are called, so a second click cannot submit again while this one is
  // under way.
  SetAllInputInteractable(false);
  const auto helper = TryGetLuaTable("UIHelper");
  if (!helper) return SetAllInputInteractable(true);
  const std::string first = firstName->GetText();
  const std::string last = lastName->GetText();
  const std::string nick = nickName->GetText();
  bool reasonable = true;
  try {
    // The limits are those given to the inputs in Awake. The kind goes to the scripts as a number,
    // 0, 1 or 2 by its place in NameType, so reordering that enum would change what they receive.
    const std::tuple<const std::string&, int, NameType> checks[] = {{first, maxFirstNameLength, NameType::FirstName},
                                                                    {last, maxLastNameLength, NameType::LastName},
                                                                    {nick, maxNickNameLength, NameType::NickName}};
    for (const auto& [name, limit, kind] : checks) {
      const Value answer = helper->CallMethod<Value>("checkNameReasonable", name, limit, static_cast<int>(kind));
      const bool* judged = answer.If<bool>();
      // An answer of another type counts as an error, not as a yes or a no.
      if (!judged) throw Error("UIHelper.checkNameReasonable answered no boolean for '{}'.", name);
      // The call comes before the combination, so all three names are judged even after one fails.
      // Answers of false, true, true still end in false.
      reasonable = *judged && reasonable;
    }
  } catch (const std::exception&) {
    // The error is the scripts', and the player may try again.
    SetAllInputInteractable(true);
    throw;
  }
  // This method can also be called by its reflected name, without the submit button, so being
  // visible and filled in is tested here as well.
  if (!reasonable || !IsVisible() || !AllFilled()) return SetAllInputInteractable(true);

  bool sent = false;
  try {
    sent = SendNames(first, last, nick);
  } catch (const std::exception&) {
    // No reply comes to a request that was never sent.
    SetAllInputInteractable(true);
    throw;
  }
  // Reached whenever SendNames returns, so an attempt the connection refused is tracked too.
  Track("confirm_name");
  // No reply comes to a request that was refused: the player may try again at once.
  if (!sent) SetAllInputInteractable(true);
}

// No connection or no script component counts as a refusal and gives false; a missing builder is
// an error in the scripts and throws. The builder receives the reply callback with the names,
// which is how the answer gets back to OnServerResponse.
bool ZuviNamingPanel::SendNames(const std::string& first, const std::string& last, const std::string& nick) {
  if (!GameMain::Lua || !GameMain::Tcp) return false;
  const auto builders = GameMain::Lua->GameRequestManager();
  const auto builder = builders ? builders.Get(kRequest).AsFunction() : nullptr;
  if (!builder) throw Error("The scripts have no request builder '{}'.", kRequest);
  const Callback<void(Value, bool)> reply{this, &ZuviNamingPanel::OnServerResponse};
  const auto packet = builder.Call<Value>(first, last, nick, reply).AsShared<CSPacket>();
  // Null when the builder's result is not a packet, which is reported as not sent.
  return packet && GameMain::Tcp->SendGameRequest(packet, true);
}

void ZuviNamingPanel::OnServerResponse(Value result, bool succeeded) {
  if (!succeeded) {
    // The tip is shown only if the scripts provide the function; the inputs are unlocked either
    // way.
    if (const auto tips = TryGetLuaTable("Tips"); tips && tips->Get<Value>("showTips").AsFunction()) {
      tips->CallMethod("showTips", result);
    }
    return SetAllInputInteractable(true);
  }
  const auto manager = TryGetLuaTable("LuaManager");
  if (!manager) return SetAllInputInteractable(true);
  // Read from the fields again, which HandleSubmit locked before sending.
  manager->CallMethod("SetNames", firstName->GetText(), lastName->GetText(), nickName->GetText());
  if (const auto state = Engine::GetService<Fablet::StateManager>()) {
    if (const auto newest = state->PeekRollback()) newest->playerRollbackAllowed = true;
  }
  if (const auto ui = Engine::GetService<Fablet::UIManager>()) ui->ClearFocus();
  // A second successful reply during the closing animation stops here; otherwise OnClosed could
  // run twice and resume the script twice. HandleVisibilityChanged resets the flag.
  if (std::exchange(closing, true)) return;
  if (signAnimationPlayer) {
    signAnimationPlayer->Play("close", {this, &ZuviNamingPanel::OnClosed});
  } else {
    // With no animation to wait for, the panel closes at once.
    OnClosed();
  }
}

void ZuviNamingPanel::OnClosed() {
  Hide();
  const auto player = Engine::GetService<Fablet::ScriptPlayer>();
  if (playOnSubmit && player && player->PlayedScript()) {
    // The played index is that of the command the story stands at, so playing goes on with the
    // next one: from 12 to 13. The inputs stay locked here, and the next showing unlocks them.
    player->ResumeAt(player->PlayedIndex() + 1);
  } else {
    SetAllInputInteractable(true);
  }
}

// Gives nothing both when the environment is not ready, which is logged, and when the table does
// not exist, which is not. Callers handle the two alike.
std::optional<Lua::Table> ZuviNamingPanel::TryGetLuaTable(const std::string& name) {
  const auto lua = GameMain::Lua.Get();
  const auto environment = lua && lua->IsLuaEnvReady() ? lua->GetLuaEnv() : nullptr;
  if (!environment) {
    Log::Warning("[ZuviNamingPanel] Lua environment is not ready: {}", name);
    return std::nullopt;
  }
  const Lua::Table table = environment->Globals().Get<Lua::Table>(name);
  if (!table) return std::nullopt;
  return table;
}

void ZuviNamingPanel::Track(const std::string& eventKey) {
  if (GameMain::Platform) GameMain::Platform->TrackEvent(eventKey, "");
}

void ZuviNamingPanel::SaveState(Fablet::GameStateMap& state) {
  CustomUI::SaveState(state);
  // The values are matched to GameState's members by position. The three names are all strings, so
  // swapping two would compile and restore them into the wrong fields.
  state.SetState(GameState{variableName.value_or(""), valueType, m_Summary, firstName->GetText(), lastName->GetText(),
                           nickName->GetText(), playOnSubmit},
                 StateKey());
}

Task<> ZuviNamingPanel::LoadStateAsync(std::shared_ptr<const Fablet::GameStateMap> state) {
  return Restore(this, std::move(state));
}

// The handle is tested again after each await, as the panel may be destroyed meanwhile, and the
// shared pointer taken by value keeps the state map alive until the end.
Task<> ZuviNamingPanel::Restore(Handle<ZuviNamingPanel> self, std::shared_ptr<const Fablet::GameStateMap> state) {
  co_await self->CustomUI::LoadStateAsync(state);
  if (!self) co_return;
  const auto* saved = state->GetState<GameState>(self->StateKey());
  if (!saved) {
    // A state saved without this panel's entry empties the fields, so names typed later do not
    // survive going back to it.
    for (const auto& field : {self->firstName, self->lastName, self->nickName}) field->SetText("");
    self->SetSummary({});
    co_return;
  }
  const GameState restored = *saved;
  self->variableName = restored.VariableName;
  self->valueType = restored.ValueType;
  // The text is loaded before SetSummary, which turns it into a string and raises it to the
  // listeners at once.
  co_await restored.SummaryText.LoadAsync(self.Get());
  if (!self) co_return;
  self->SetSummary(restored.SummaryText);
  self->firstName->SetText(restored.FirstNameText);
  self->lastName->SetText(restored.LastNameText);
  self->nickName->SetText(restored.NickNameText);
  self->playOnSubmit = restored.PlayOnSubmit;
}

// The saved length limits take the place of the defaults 6, 6 and 8 in the class.
REFLECT(ZuviNamingPanel, type) {
  using Self = ZuviNamingPanel;
  type.Saved("firstName", &Self::firstName);
  type.Saved("lastName", &Self::lastName);
  type.Saved("nickName", &Self::nickName);
  type.Saved("firstNameInput", &Self::firstNameInput);
  type.Saved("lastNameInput", &Self::lastNameInput);
  type.Saved("nickNameInput", &Self::nickNameInput);
  type.Saved("submitButton", &Self::submitButton);
  type.Saved("randomButton", &Self::randomButton);
  type.Saved("randomButton2", &Self::randomButton2);
  type.Saved("activateOnShow", &Self::activateOnShow);
  type.Saved("submitOnInput", &Self::submitOnInput);
  type.Saved("summaryContainer", &Self::summaryContainer);
  type.Saved("clickEffect", &Self::clickEffect);
  type.Saved("signAnimationPlayer", &Self::signAnimationPlayer);
  type.Saved("maxFirstNameLength", &Self::maxFirstNameLength);
  type.Saved("maxLastNameLength", &Self::maxLastNameLength);
  type.Saved("maxNickNameLength", &Self::maxNickNameLength);
  type.Method("HandleSubmit", &Self::HandleSubmit);
  // Show has two overloads here, so the bool one must be picked out explicitly.
  type.Method("Show", Overloaded<bool>(&Self::Show));
}

}  // namespace GamePlay
