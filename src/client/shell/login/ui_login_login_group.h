#pragma once

#include <optional>
#include <string>
#include <tuple>

#include "client/ui/framework/forms/ui_form_base.h"
#include "framework/events/event_component.h"

namespace Engine {
class UIButton;
class UIInput;
class UIText;
}  // namespace Engine

namespace GamePlay {

class UILogin;

// The login prompt of the login screen. A tap on its start button, which covers the screen, asks the scripts to log
// in once the user agreement is accepted; the scripts answer with the named events "LoginSucceed" or "LoginFailed".
// Taps on the screen's own top buttons beneath it are passed on to them. It also carries the agreement toggle and a
// text with links to the agreement's sections.
//
// Only the device login is offered: the scripts know the player by the device. The account fields are filled from
// what was remembered, and the account login refuses.
class UILogin_LoginGroup final : public Engine::UIFormBase {
 public:
  static constexpr char PrivacyLinkId[] = "privacy";
  static constexpr char TermsLinkId[] = "terms";

  void OnInit(const Runtime::Value& userData) override;
  void OnOpen(const Runtime::Value& userData) override;
  void OnClose(bool isShutdown, const Runtime::Value& userData) override;
  void OnUpdate(float elapseSeconds, float realElapseSeconds) override;

  void SetUserName();
  void OnClickLogin() { OnClickDeviceLogin(); }
  void OnClickDeviceLogin();
  void OnClickAccountLogin();
  bool IsAccountLoginModeActive() const { return false; }
  void ApplyLoginModeUi();
  bool TryBeginAlphaLoginFlow(bool includeCredentials);
  void StartAlphaLogin(bool includeCredentials);

  void OnClickAgreeToggle() { SetAgreementAccepted(!GetAgreementAccepted()); }
  void OnClickAgreeText();
  // The setting, or the screen's flag when that is set.
  bool GetAgreementAccepted();
  void SetAgreementAccepted(bool accepted);
  void SyncAgreementToggle(bool accepted);
  void EnsureAgreeVisualNode();
  void EnsureAgreeTextClickWiring();
  // Whether the pointer is on the link "privacy" or "terms", and which.
  std::tuple<bool, std::optional<std::string>> TryGetAgreeLinkId();

  bool TryHandleTopButtonsClickByRect();
  bool TryForwardTopButtonsClickByRaycast(UILogin& screen);
  static Runtime::Handle<Runtime::Transform> FindChildRecursive(Runtime::Handle<Runtime::Transform> root,
                                                                std::string_view name);

  void PersistLastLoginCredentialsIfNeeded();
  bool IsWaitingResponse() const { return m_WaitingResponse; }

 private:
  REFLECTED(UILogin_LoginGroup);

  void OnLoginSucceed(const Runtime::Value& sender, const std::shared_ptr<Framework::EventArgs>& args);
  void OnLoginFailed(const Runtime::Value& sender, const std::shared_ptr<Framework::EventArgs>& args);
  Runtime::Handle<UILogin> LoginRoot();
  std::string InputText(const Runtime::Handle<Engine::UIInput>& input) const;

  Runtime::Handle<Engine::UIInput> m_UserName;
  Runtime::Handle<Engine::UIInput> m_Password;
  Runtime::Handle<Engine::UIButton> m_btnAgree;
  Runtime::Handle<Engine::UIButton> m_btnAgreet;
  Runtime::Handle<Engine::UIText> m_txtAgree;
  Runtime::Handle<Engine::UIButton> m_btnDebugLoginMode;
  Runtime::Handle<Runtime::GameObject> m_goLoginButton2;
  Runtime::Handle<Runtime::GameObject> m_goLoginIcon;
  Runtime::Handle<Runtime::GameObject> m_goLoginButton;
  Runtime::Handle<Runtime::GameObject> m_goLoginsStart;

  Runtime::Action m_ClickLoginAction;
  bool m_WaitingResponse = false;
  bool m_LastAlphaLoginIncludedCredentials = false;
  Runtime::Handle<UILogin> m_LoginRootLogic;
  std::optional<bool> m_AgreementToggleState;
  Runtime::Handle<Runtime::Transform> m_AgreeCheckTransform;
};

}  // namespace GamePlay
