/*
 * Turns a tap on the prompt into a login request and tracks the request until an answer comes
 * back. A tap is first offered to the screen's top buttons, then checked against a pending request
 * and the user agreement, and only then does StartAlphaLogin call the scripts and raise
 * m_WaitingResponse. The two named events lower that flag again, and a success may also save the
 * account fields. Agreement state is shared between the stored setting and the UILogin screen, so
 * OnUpdate compares it every frame with what the toggle last showed.
 */
#include "client/shell/login/ui_login_login_group.h"

#include <algorithm>

#include "client/foundation/constants.h"
#include "client/scripting/lua_component.h"
#include "client/shell/event_ext.h"
#include "client/shell/game_main.h"
#include "client/shell/login/ui_login.h"
#include "client/shell/login_events.h"
#include "client/ui/framework/widgets/ui_button.h"
#include "client/ui/framework/widgets/ui_input.h"
#include "client/ui/framework/widgets/ui_text.h"
#include "framework/base/log.h"
#include "framework/config/config_component.h"
#include "framework/settings/setting_component.h"
#include "runtime/core/text.h"
#include "runtime/input/input.h"
#include "runtime/os/credentials.h"
#include "runtime/reflect/reflect.h"
#include "runtime/toolkit/canvas/canvas.h"
#include "runtime/toolkit/events/event_system.h"
#include "runtime/toolkit/text/text_mesh.h"

namespace GamePlay {

using namespace Runtime;
namespace Log = Framework::Log;
using Self = UILogin_LoginGroup;

namespace {

constexpr char kLastLoginId[] = "UILastLoginID";
// Only looked up to move an old value out of the settings; nothing here writes to this key.
constexpr char kLastLoginPassword[] = "UILastLoginPassword";
// Config key for the password field's text, read when no password is remembered.
constexpr char kLoginPassword[] = "Debug.LoginPwd";
// The key of the password in the secret service.
constexpr char kPasswordSecret[] = "last-login-password";

}  // namespace

// ---- Hooks ----

void UILogin_LoginGroup::OnInit(const Value& userData) {
  UIFormBase::OnInit(userData);
  // The opener may pass a native action or a Lua function to run on login. Anything else clears
  // the action, and StartAlphaLogin then skips it.
  if (const auto action = userData.AsShared<Action>()) {
    m_ClickLoginAction = *action;
  } else if (const Lua::Function function = userData.AsFunction()) {
    // Captured by value, because the local `function` ends with this branch while the action is
    // kept for later taps.
    m_ClickLoginAction = [function] { function.Call(); };
  } else {
    m_ClickLoginAction = nullptr;
  }
  SetUserName();
}

// Subscribes to the answers before anything can be asked, and drops a wait left from an earlier
// opening, which would otherwise block each new tap. The fields are filled again here, so a
// reopened prompt shows what was saved since OnInit.
void UILogin_LoginGroup::OnOpen(const Value& userData) {
  UIFormBase::OnOpen(userData);
  EventExt::Subscribe("LoginFailed", {this, &Self::OnLoginFailed});
  EventExt::Subscribe("LoginSucceed", {this, &Self::OnLoginSucceed});
  m_WaitingResponse = false;
  m_LoginRootLogic = UILogin::FindInScene();
  if (m_btnAgree && m_btnAgree->OnClick()) m_btnAgree->OnClick()->Add({this, &Self::OnClickAgreeToggle});
  EnsureAgreeTextClickWiring();
  EnsureAgreeVisualNode();
  SyncAgreementToggle(GetAgreementAccepted());
  if (m_btnDebugLoginMode) m_btnDebugLoginMode->GetGameObject()->SetActive(false);
  ApplyLoginModeUi();
  SetUserName();
}

// Undoes the subscriptions and click handlers of OnOpen, then forgets the cached screen, check
// mark and toggle state, so that the next opening looks them up afresh.
void UILogin_LoginGroup::OnClose(bool isShutdown, const Value& userData) {
  UIFormBase::OnClose(isShutdown, userData);
  EventExt::SafeUnsubscribe("LoginFailed", {this, &Self::OnLoginFailed});
  EventExt::SafeUnsubscribe("LoginSucceed", {this, &Self::OnLoginSucceed});
  if (m_btnAgree && m_btnAgree->OnClick()) m_btnAgree->OnClick()->Remove({this, &Self::OnClickAgreeToggle});
  if (m_btnAgreet && m_btnAgreet->OnClick()) m_btnAgreet->OnClick()->Remove({this, &Self::OnClickAgreeText});
  m_LoginRootLogic = nullptr;
  m_AgreementToggleState.reset();
  m_AgreeCheckTransform = nullptr;
}

void UILogin_LoginGroup::OnUpdate(float elapseSeconds, float realElapseSeconds) {
  UIFormBase::OnUpdate(elapseSeconds, realElapseSeconds);
  const bool accepted = GetAgreementAccepted();
  // An empty optional differs from both true and false, so a state that was never shown is always
  // synced. Polling also catches an acceptance changed through the screen, which does not pass
  // through SyncAgreementToggle here.
  if (m_AgreementToggleState != accepted) SyncAgreementToggle(accepted);
}

// ---- Logging in ----

void UILogin_LoginGroup::SetUserName() {
  if (m_UserName && GameMain::Setting) {
    // The field's present text is the default, so without a saved id the field keeps what it has.
    m_UserName->SetText(GameMain::Setting->GetString(kLastLoginId, m_UserName->GetText()));
  }
  if (!m_Password) return;
  // Clients before this one kept the password among the settings, in the clear.
  if (GameMain::Setting && GameMain::Setting->HasSetting(kLastLoginPassword)) {
    // The password is handed to the secret service before its setting is removed, and Save comes
    // last so that the removal is written too. Later calls find no such setting and skip this
    // block.
    Credentials::Store(kPasswordSecret, GameMain::Setting->GetString(kLastLoginPassword));
    GameMain::Setting->RemoveSetting(kLastLoginPassword);
    GameMain::Setting->Save();
  }
  // A remembered password wins over the configured one, and with neither the field is emptied.
  if (auto remembered = Credentials::Find(kPasswordSecret)) return m_Password->SetText(std::move(*remembered));
  const bool configured = GameMain::Config && GameMain::Config->HasConfig(kLoginPassword);
  m_Password->SetText(configured ? GameMain::Config->GetString(kLoginPassword) : std::string());
}

void UILogin_LoginGroup::OnClickDeviceLogin() {
  // Must come first: a tap meant for a top button would otherwise log in or open the agreement.
  if (TryHandleTopButtonsClickByRect()) return;
  if (TryBeginAlphaLoginFlow(false)) StartAlphaLogin(false);
}

void UILogin_LoginGroup::OnClickAccountLogin() {
  Log::Warning("UILogin_LoginGroup: account login only in editor account-debug mode");
}

// Sets a fixed visibility for each object whatever was shown before; objects that are not linked
// are skipped.
void UILogin_LoginGroup::ApplyLoginModeUi() {
  for (const auto& [object, shown] :
       {std::pair(m_UserName ? m_UserName->GetGameObject() : nullptr, false), std::pair(m_goLoginButton2, false),
        std::pair(m_goLoginIcon, true), std::pair(m_goLoginButton, true), std::pair(m_goLoginsStart, true)}) {
    if (object) object->SetActive(shown);
  }
}

// Decides whether a login may start, without changing the waiting flag. A pending request is
// checked first, so repeated taps neither send a second request nor open the agreement. A refusal
// over the agreement opens its form, and nothing here resumes the login afterwards: the player has
// to tap again.
bool UILogin_LoginGroup::TryBeginAlphaLoginFlow(bool includeCredentials) {
  if (m_WaitingResponse) {
    Log::Info("Waiting for server response");
    return false;
  }
  if (!GetAgreementAccepted()) {
    if (const auto screen = LoginRoot()) screen->ShowUserAgreementForm();
    return false;
  }
  if (!includeCredentials) return true;
  if (!m_UserName || !m_Password || IsBlank(m_UserName->GetText()) || IsBlank(m_Password->GetText())) {
    Log::Warning("UILogin_LoginGroup: username or password is empty");
    return false;
  }
  return true;
}

void UILogin_LoginGroup::StartAlphaLogin(bool includeCredentials) {
  // Remembered for PersistLastLoginCredentialsIfNeeded, which runs only when the success event
  // arrives.
  m_LastAlphaLoginIncludedCredentials = includeCredentials;
  const auto manager = GameMain::Lua ? GameMain::Lua->GetLuaManager() : Engine::Lua::ILuaManager();
  if (!manager) {
    // Nobody could be asked, so nobody will answer: the prompt stays for another tap.
    return Log::Error("UILogin_LoginGroup: the scripts cannot be asked to log in yet");
  }
  // If either field is missing, the request goes out without credentials instead of failing.
  const bool withCredentials = includeCredentials && m_UserName && m_Password;
  // Raised before the call, so that an answer arriving during StartLogin can lower it. Raised
  // afterwards, it would overwrite that answer and leave the prompt waiting.
  m_WaitingResponse = true;
  try {
    if (withCredentials) {
      manager.StartLogin(m_UserName->GetText(), m_Password->GetText());
    } else {
      manager.StartLogin(std::nullopt, std::nullopt);
    }
  } catch (const std::exception&) {
    // A request that threw will get no answer, so the flag is lowered before the exception goes
    // on; otherwise TryBeginAlphaLoginFlow would refuse taps until the prompt is reopened.
    m_WaitingResponse = false;
    throw;
  }
  // Runs once the request is out, not once the login has succeeded.
  if (m_ClickLoginAction) m_ClickLoginAction();
}

void UILogin_LoginGroup::OnLoginSucceed(const Value&, const std::shared_ptr<Framework::EventArgs>&) {
  m_WaitingResponse = false;
  PersistLastLoginCredentialsIfNeeded();
}

// Lowers the flag first, so that a listener of the LoginFailEvent may start another login at once.
// The named event is passed on as a typed one with this form as its sender.
void UILogin_LoginGroup::OnLoginFailed(const Value&, const std::shared_ptr<Framework::EventArgs>&) {
  m_WaitingResponse = false;
  Framework::FireEvent(Value(this), std::make_shared<LoginFailEvent>());
}

// Saves the account fields after a login that was started with credentials. The device login
// passes false to StartAlphaLogin, so it leaves here at the first check and what was remembered
// stays as it is.
void UILogin_LoginGroup::PersistLastLoginCredentialsIfNeeded() {
  if (!m_LastAlphaLoginIncludedCredentials || !m_UserName || !m_Password) return;
  // The user name is stored trimmed, but the password exactly as typed, since blanks may belong to
  // it.
  const std::string userName(Trim(m_UserName->GetText()));
  const std::string password = m_Password->GetText();
  if (userName.empty() || IsBlank(password)) return;
  if (GameMain::Setting) {
    GameMain::Setting->SetString(kLastLoginId, userName);
    GameMain::Setting->Save();
  }
  Credentials::Store(kPasswordSecret, password);
}

// ---- The agreement ----

Handle<UILogin> UILogin_LoginGroup::LoginRoot() {
  // Searches again on each call until a screen is found, then keeps it until OnClose. Callers must
  // still expect null.
  if (!m_LoginRootLogic) m_LoginRootLogic = UILogin::FindInScene();
  return m_LoginRootLogic;
}

// True if either the setting or the screen's flag is true. A stored acceptance is also copied to
// the screen, so this getter has a side effect, but only upwards: with the setting false and the
// flag true, the flag stays and the result is true.
bool UILogin_LoginGroup::GetAgreementAccepted() {
  const bool stored = Constants::LoginUserAgreementSetting::GetAccepted();
  const auto screen = LoginRoot();
  if (!screen) return stored;
  if (stored && !screen->m_AgreementAccepted) screen->m_AgreementAccepted = true;
  return screen->m_AgreementAccepted || stored;
}

void UILogin_LoginGroup::SetAgreementAccepted(bool accepted) {
  // With a screen present, the change is its job and this method leaves the toggle alone; OnUpdate
  // picks up the new value. Without one, the setting and the toggle are updated here.
  if (const auto screen = LoginRoot()) return screen->SetAgreementAccepted(accepted, true);
  Constants::LoginUserAgreementSetting::SetAccepted(accepted, true);
  SyncAgreementToggle(accepted);
}

void UILogin_LoginGroup::SyncAgreementToggle(bool accepted) {
  // Recorded even if the button or check mark is missing, so OnUpdate does not repeat the sync
  // every frame.
  m_AgreementToggleState = accepted;
  if (m_btnAgree) m_btnAgree->SetSelected(accepted);
  EnsureAgreeVisualNode();
  if (m_AgreeCheckTransform) m_AgreeCheckTransform->GetGameObject()->SetActive(accepted);
}

void UILogin_LoginGroup::EnsureAgreeVisualNode() {
  if (!m_AgreeCheckTransform && m_btnAgree)
    m_AgreeCheckTransform = FindChildRecursive(m_btnAgree->GetTransform(), "m_goCheck");
}

// Finds the text's button and label by name where they are not linked, then attaches the click
// handler.
void UILogin_LoginGroup::EnsureAgreeTextClickWiring() {
  if (!m_btnAgreet) {
    if (const auto found = FindChildRecursive(GetTransform(), "m_btnAgreet"))
      m_btnAgreet = found->GetGameObject()->GetComponent<Engine::UIButton>();
  }
  if (!m_txtAgree) {
    if (const auto found = FindChildRecursive(GetTransform(), "m_txtAgree"))
      m_txtAgree = found->GetGameObject()->GetComponent<Engine::UIText>();
  }
  if (!m_btnAgreet || !m_btnAgreet->OnClick()) return;
  // Removing first keeps a single handler however often this is called. With two, one tap on the
  // text would toggle the agreement twice and so change nothing.
  m_btnAgreet->OnClick()->Remove({this, &Self::OnClickAgreeText});
  m_btnAgreet->OnClick()->Add({this, &Self::OnClickAgreeText});
}

// A tap on a known link opens the agreement at that section and leaves the toggle as it was; a tap
// elsewhere on the text acts like the toggle itself.
void UILogin_LoginGroup::OnClickAgreeText() {
  if (const auto [found, linkId] = TryGetAgreeLinkId(); found) {
    if (const auto screen = LoginRoot()) screen->ShowUserAgreementForm(*linkId);
    return;
  }
  OnClickAgreeToggle();
}

std::tuple<bool, std::optional<std::string>> UILogin_LoginGroup::TryGetAgreeLinkId() {
  const auto label = m_txtAgree ? m_txtAgree->GetGameObject()->GetComponent<TextMesh>() : nullptr;
  if (!label || !EventSystem::Current()) return {false, std::nullopt};
  const auto canvas = label->GetGameObject()->GetComponentInParent<Canvas>();
  // An overlay canvas is drawn without a camera, so the hit test gets null for it; other modes
  // need the camera that projects the text.
  const Handle<Camera> camera = canvas && canvas->Mode() != CanvasMode::Overlay ? canvas->WorldCamera() : nullptr;
  const int link = label->FindLinkAt(Input::PointerPosition(), camera);
  if (link < 0) return {false, std::nullopt};
  // Ids are compared in lower case, so a link "Terms" gives {true, "terms"}. A link with an
  // unknown id counts as no link, and the tap then toggles the agreement.
  const std::string id = ToLowerAscii(label->LinkId(link));
  if (id != PrivacyLinkId && id != TermsLinkId) return {false, std::nullopt};
  return {true, id};
}

// ---- The screen's top buttons ----

bool UILogin_LoginGroup::TryHandleTopButtonsClickByRect() {
  const auto screen = LoginRoot();
  return screen && TryForwardTopButtonsClickByRaycast(*screen);
}

// Casts the pointer through everything beneath it and forwards the tap to the first hit whose name
// matches, in the order RaycastAll gives. Matching is by part of the name, ignoring case, so
// "BtnMenu" opens the menu. An object of this prompt under the pointer must not carry such a word
// in its name, or the tap would never reach the login.
bool UILogin_LoginGroup::TryForwardTopButtonsClickByRaycast(UILogin& screen) {
  const auto events = EventSystem::Current();
  if (!events) return false;
  const auto pointer = PointerEventData::Create();
  pointer->position = Input::PointerPosition();
  std::vector<RaycastResult> hits;
  events->RaycastAll(*pointer, hits);
  for (const RaycastResult& hit : hits) {
    if (!hit.object) continue;
    const std::string name = ToLowerAscii(hit.object->Name());
    if (name.find("menu") != std::string::npos) {
      screen.OnMenuButtonClick();
      return true;
    }
    if (name.find("announcement") != std::string::npos || name.find("notice") != std::string::npos) {
      screen.OnAnnouncementButtonClick();
      return true;
    }
  }
  return false;
}

// Searches depth first and returns the first exact, case-sensitive match; the root itself is not
// tested. A child's whole subtree comes before its next sibling, so with children A (holding X)
// and X, the X inside A is found.
Handle<Transform> UILogin_LoginGroup::FindChildRecursive(Handle<Transform> root, std::string_view name) {
  if (!root || name.empty()) return nullptr;
  for (const Handle<Transform>& child : root->Children()) {
    if (child->Name() == name) return child;
    if (const auto found = FindChildRecursive(child, name)) return found;
  }
  return nullptr;
}

// The names are plain strings, so renaming a member does not change them; each has to be kept in
// step by hand.
REFLECT(UILogin_LoginGroup, type) {
  type.Saved("m_UserName", &Self::m_UserName);
  type.Saved("m_Password", &Self::m_Password);
  type.Saved("m_btnAgree", &Self::m_btnAgree);
  type.Saved("m_btnAgreet", &Self::m_btnAgreet);
  type.Saved("m_txtAgree", &Self::m_txtAgree);
  type.Saved("m_btnDebugLoginMode", &Self::m_btnDebugLoginMode);
  type.Saved("m_goLoginButton2", &Self::m_goLoginButton2);
  type.Saved("m_goLoginIcon", &Self::m_goLoginIcon);
  type.Saved("m_goLoginButton", &Self::m_goLoginButton);
  type.Saved("m_goLoginsStart", &Self::m_goLoginsStart);
  type.Method("OnClickLogin", &Self::OnClickLogin);
  type.Method("OnClickDeviceLogin", &Self::OnClickDeviceLogin);
  type.Method("OnClickAccountLogin", &Self::OnClickAccountLogin);
  type.Method("IsAccountLoginModeActive", &Self::IsAccountLoginModeActive);
  type.Method("OnClickAgreeToggle", &Self::OnClickAgreeToggle);
  type.Method("OnClickAgreeText", &Self::OnClickAgreeText);
  type.Method("SetUserName", &Self::SetUserName);
  type.Method("ApplyLoginModeUi", &Self::ApplyLoginModeUi);
  type.Method("TryBeginAlphaLoginFlow", &Self::TryBeginAlphaLoginFlow);
  type.Method("StartAlphaLogin", &Self::StartAlphaLogin);
  type.Method("SyncAgreementToggle", &Self::SyncAgreementToggle);
  type.Method("EnsureAgreeVisualNode", &Self::EnsureAgreeVisualNode);
  type.Method("EnsureAgreeTextClickWiring", &Self::EnsureAgreeTextClickWiring);
  type.Method("TryGetAgreeLinkId", &Self::TryGetAgreeLinkId);
  type.Method("TryHandleTopButtonsClickByRect", &Self::TryHandleTopButtonsClickByRect);
  type.Method("PersistLastLoginCredentialsIfNeeded", &Self::PersistLastLoginCredentialsIfNeeded);
  type.Method("GetAgreementAccepted", &Self::GetAgreementAccepted);
  type.Method("SetAgreementAccepted", &Self::SetAgreementAccepted);
  type.Property("WaitingResponse", &Self::IsWaitingResponse);
  type.Static("FindChildRecursive", &Self::FindChildRecursive);
}

}  // namespace GamePlay
