#pragma once

#include <optional>
#include <string>
#include <vector>

#include "framework/base/framework_component.h"
#include "runtime/reflect/value.h"

namespace Runtime {
class TextAsset;
}

namespace Engine {
class UIFormBase;
}

namespace GamePlay {

class UIDebug;
class UINetworkError;

enum class ServerType { Development, Test, Staging, Production, Localhost, LocalhostNetty };

struct ServerInfo {
  ServerType Type = ServerType::Development;
  std::string Domain;  // without a scheme
  int Port = 0;        // 0 is none
  int WsPort = 0;
};

// What must work before any bundle is there: the table of servers, the addresses of the current one, the default
// dictionary, and the built-in screens. It lives in the start scene, and every start begins on Production.
//
// The built-in screens are made from templates of the scene under the built-in root, at most one of each, and shown
// on top of what is there. None of them survives a restart.
class BuiltinDataComponent final : public Framework::FrameworkComponent {
 public:
  BuiltinDataComponent();

  ServerType CurrentServerType() const { return m_CurrentServerType; }
  void SwitchTo(ServerType type);
  void SwitchToDevelopment() { SwitchTo(ServerType::Development); }
  void SwitchToTesting() { SwitchTo(ServerType::Test); }
  void SwitchToStaging() { SwitchTo(ServerType::Staging); }
  void SwitchToProduction() { SwitchTo(ServerType::Production); }
  // Players are offered no such screen.
  void TryOpenServerSwitchUI() const {}

  std::optional<ServerInfo> GetServerInfo(ServerType type) const;
  std::string GetDomain(ServerType type) const;
  std::string GetServerDisplayName(ServerType type) const;
  std::string GetCurrentServerDisplayName() const { return GetServerDisplayName(m_CurrentServerType); }

  // Only a server on this device is spoken to in the clear.
  bool UseHttp() const;
  bool UseWs() const { return UseHttp(); }
  std::string GetWebDomain() const { return CurrentDomainWith(&ServerInfo::Port); }
  std::string GetTcpDomain() const { return CurrentDomainWith(&ServerInfo::WsPort); }
  std::string GetTcpAddress() const;

  Runtime::Handle<Runtime::Transform> BuiltInRoot() const { return m_BuiltInRoot; }
  void InitDefaultDictionary() const;
  void SendLoginFailed();

  // ---- Built-in screens ----

  // The login form, for when the one of the bundles cannot be opened.
  Runtime::Handle<Engine::UIFormBase> UpdateResourceUI() const { return m_UpdateResourceFormTemplate; }
  void OpenUI(const Runtime::Value& userData);
  // Also hides the built-in root, whatever else it shows.
  void CloseUI();
  // The same one until it is closed.
  Runtime::Handle<Engine::UIFormBase> OpenUpdateGroupUI();
  void CloseUpdateGroupUI();
  // `action` hears 2 for the left button and 3 for the right one. Shown again, it takes the new texts and action.
  void ShowDialogUI(const std::string& title, const std::string& content, const std::string& left,
                    const std::string& right, Runtime::Callback<void(int)> action);
  void CloseDialogUI();
  // The panel with one retry button, which hides it and then calls `callback`. An empty `desc` keeps the message.
  void ShowNetworkError(const std::string& desc, Runtime::Action callback);

 private:
  REFLECTED(BuiltinDataComponent);

  void Awake() override;
  void Update() override;
  std::string CurrentDomainWith(int ServerInfo::* port) const;

  // Makes the instance when there is none, and puts it on top. False when there is no template.
  template <class T>
  Runtime::Handle<T> ShowBuiltin(Runtime::Handle<T>& instance, Runtime::Handle<T> original, bool& isNew);
  void CloseForm(Runtime::Handle<Engine::UIFormBase>& instance) const;
  void BindDialog(Engine::UIFormBase& dialog);
  void OnDialogButton(int button) const;

  Runtime::Handle<Runtime::Transform> m_BuiltInRoot;
  Runtime::Handle<Runtime::TextAsset> m_DefaultDictionaryTextAsset;
  Runtime::Handle<UIDebug> m_DebugUI;
  Runtime::Handle<Engine::UIFormBase> m_UpdateResourceFormTemplate;
  Runtime::Handle<Engine::UIFormBase> m_UpdateGroupFormTemplate;
  Runtime::Handle<Engine::UIFormBase> m_UIDialogTemplate;
  Runtime::Handle<UINetworkError> m_UINetworkErrorTemplate;
  std::vector<ServerInfo> m_ServerConfigs;
  ServerType m_CurrentServerType = ServerType::Production;

  Runtime::Handle<Engine::UIFormBase> m_UI;
  Runtime::Handle<Engine::UIFormBase> m_UpdateGroupUI;
  Runtime::Handle<Engine::UIFormBase> m_UIDialog;
  Runtime::Handle<UINetworkError> m_UINetworkError;
  Runtime::Callback<void(int)> m_DialogAction;
};

}  // namespace GamePlay
