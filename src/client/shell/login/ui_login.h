#pragma once

#include <map>
#include <memory>
#include <string>

#include "client/ui/framework/forms/ui_form_base.h"
#include "client/ui/framework/widgets/ui_text.h"

namespace Framework {
struct OpenUIFormFailureEventArgs;
struct OpenUIFormSuccessEventArgs;
}  // namespace Framework

namespace GamePlay {

class LoadingStage;
class UILogin_LoadingGroup;
class UILogin_LoginGroup;
class UILogin_UpdateGroup;
struct CheckVersionSuccessEvent;
struct LoginFailEvent;

// The login screen, which covers the start-up from the resource check on. It shows one of three sub-forms of its
// group as the loading stages come and go: the download, the loading stages, and the login prompt. It plays the
// login music and offers the announcement, menu and user-agreement forms.
//
// Normally a form of the UI manager, it is also the built-in screen of the start scene, which the built-in data
// component opens and drives itself when the form cannot be opened; its sub-forms then follow it there.
class UILogin final : public Engine::UIFormBase {
 public:
  enum class GroupType { Update, Loading, Login };

  static constexpr char LOGIN_BGM_FILE[] = "Music/KVB_login.mp3";
  static constexpr char UPDATE_ASSET_PATH[] = "Main/main_login_updategroup";
  static constexpr char LOGIN_ASSET_PATH[] = "Main/main_login_logingroup";
  static constexpr char LOADING_ASSET_PATH[] = "Main/main_login_loadinggroup";
  static constexpr char USER_AGREEMENT_ASSET_PATH[] = "setting/ui_UserAgreement";

  UILogin();

  void OnInit(const Runtime::Value& userData) override;
  void OnOpen(const Runtime::Value& userData) override;
  void OnClose(bool isShutdown, const Runtime::Value& userData) override;
  void OnUpdate(float elapseSeconds, float realElapseSeconds) override;

  // Opens it on first use; afterwards only shows it.
  void ShowGroup(GroupType groupType, const Runtime::Value& userData = {}, int priority = 100);
  // It stays open.
  void HideGroup(GroupType groupType);
  void CloseGroups();
  void UpdateVersion();

  bool IsAgreementAccepted() const { return m_AgreementAccepted; }
  void SetAgreementAccepted(bool accepted, bool saveSetting);
  void ShowUserAgreementForm(const std::string& section = {});
  // After the login sub-form has asked the scripts to log in.
  void OnClickLogin();
  void OnAnnouncementButtonClick();
  void OnMenuButtonClick();
  void OnClickVersion();

  Runtime::Handle<UILogin_UpdateGroup> UpdateGroup() const { return m_UpdateGroupLogic; }
  Runtime::Handle<UILogin_LoginGroup> LoginGroup() const { return m_LoginGroupLogic; }
  Runtime::Handle<UILogin_LoadingGroup> LoadingGroup() const { return m_LoadingGroupLogic; }
  bool UseBuiltin() const { return m_UseBuiltin; }

  // The screen that is in the scene, not the template of one.
  static Runtime::Handle<UILogin> FindInScene();

 private:
  REFLECTED(UILogin);
  friend UILogin_LoginGroup;

  struct SubForm;
  SubForm Sub(GroupType groupType);
  void OpenGroup(GroupType groupType, const Runtime::Value& userData, int priority);
  void CheckSetBuiltinRoot(Runtime::Transform& transform) const;

  void OnLoadingStageChanged(std::shared_ptr<LoadingStage> stage);
  void OnLoadingCompleted();
  void OnOpenUIFormSuccess(const Framework::OpenUIFormSuccessEventArgs& event);
  void OnOpenUIFormFailure(const Framework::OpenUIFormFailureEventArgs& event);
  void OnCheckVersionSuccess(const CheckVersionSuccessEvent& event);
  void OnLoginFail(const LoginFailEvent& event);
  void OpenScriptForm(const std::string& asset, std::string_view skipped);
  void ShowLoginPrompt();

  Runtime::Handle<Engine::UIText> m_Version;
  Runtime::Handle<UILogin_UpdateGroup> m_UpdateGroupLogic;
  Runtime::Handle<UILogin_LoginGroup> m_LoginGroupLogic;
  Runtime::Handle<UILogin_LoadingGroup> m_LoadingGroupLogic;
  int m_UpdateGroupId = -1;
  int m_LoginGroupId = -1;
  int m_LoadingGroupId = -1;
  bool m_IsInited = false;
  bool m_NeedUpdateResources = false;
  bool m_UseBuiltin = false;
  bool m_WasInUpdateStage = false;
  bool m_AgreementAccepted = false;
  std::map<GroupType, std::string> m_GroupTypeToAsset;
};

}  // namespace GamePlay
