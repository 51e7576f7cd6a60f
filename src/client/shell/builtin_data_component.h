#pragma once

#include <optional>
#include <string>
#include <vector>

#include "framework/base/framework_component.h"

namespace Runtime {
class TextAsset;
}

namespace GamePlay {

enum class ServerType { Development, Test, Staging, Production, Localhost, LocalhostNetty };

struct ServerInfo {
  ServerType Type = ServerType::Development;
  std::string Domain;  // without a scheme
  int Port = 0;        // 0 is none
  int WsPort = 0;
};

// What must work before any bundle is there: the table of servers, the addresses of the current one, and the default
// dictionary. It lives in the start scene, and every start begins on Production.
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

 private:
  REFLECTED(BuiltinDataComponent);

  void Awake() override;
  std::string CurrentDomainWith(int ServerInfo::* port) const;

  Runtime::Handle<Runtime::Transform> m_BuiltInRoot;
  Runtime::Handle<Runtime::TextAsset> m_DefaultDictionaryTextAsset;
  Runtime::Handle<Runtime::Component> m_DebugUI;
  std::vector<ServerInfo> m_ServerConfigs;
  ServerType m_CurrentServerType = ServerType::Production;
};

}  // namespace GamePlay
