#pragma once

#include <string>
#include <string_view>

#include "client/telemetry/devlog/log_server_info.h"
#include "framework/base/framework_component.h"

namespace GamePlay {

class LogConnectionManager;
class LogServiceDiscovery;

// Streams the log to a developer's server on the local network. Anyone there may pose as one and nothing is encrypted,
// so no line is sent unless the setting `devLog.enabled` is on.
//
// Its own messages go straight to the console, from where they do not come back.
class LogComponent final : public Framework::FrameworkComponent {
 public:
  // False when the line was not sent. It then looks for a server, or connects to one, for the lines to come.
  bool SendLog(std::string_view message, uint32_t logLevel);

  // Resumes after StopLogConnection, and does nothing without the setting. The callback runs once, when connected.
  void StartLogConnection(Runtime::Action onConnectionSuccess);
  void StopLogConnection();
  bool IsLogConnectionEnabled() const { return m_IsLogConnectionEnabled; }

  // True when it is connected, or has now begun to connect.
  bool Connect();
  void Disconnect();
  bool IsConnected() const;
  void AddServer(const std::string& address, int port);
  LogServers GetServerList() const;

 private:
  REFLECTED(LogComponent);

  void Awake() override;
  void OnDestroy() override;

  void SeekConnection();
  void OnServerDiscovered(const LogServer& server);
  void OnConnectionLost();
  void OnConnectionSuccess(const LogServer& server);
  void RunSuccessCallback();
  Runtime::Routine DelayedConnect();

  bool m_ConnectOnStart = false;  // carried by scenes; the setting decides
  Runtime::Handle<LogServiceDiscovery> m_ServiceDiscovery;
  Runtime::Handle<LogConnectionManager> m_ConnectionManager;
  bool m_IsLogConnectionEnabled = false;
  bool m_HasHandledConnectionSuccess = false;
  Runtime::RoutineHandle m_DelayedConnect;
  Runtime::Action m_OnConnectionSuccessCallback;
};

}  // namespace GamePlay
