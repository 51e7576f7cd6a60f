#pragma once

#include <memory>
#include <string_view>

#include "client/telemetry/devlog/log_server_info.h"
#include "runtime/core/event.h"
#include "runtime/net/socket.h"
#include "runtime/scene/behaviour.h"

namespace GamePlay {

// The stream to one log server. It tries the known servers in turn, and tells its owner, the LogComponent, when the
// connection is lost. No call blocks, and what cannot be sent is dropped.
class LogConnectionManager final : public Runtime::Behaviour {
 public:
  static constexpr int MAX_RECONNECT_ATTEMPTS = 3;
  static constexpr float CONNECTION_CHECK_INTERVAL = 5;
  static constexpr float CONNECT_TIMEOUT_SEC = 2;

  // The servers that are worth a try, the most promising first.
  static LogServers Candidates(LogServers serverList);

  // True when it is connected, or has now begun to connect.
  bool Connect(const LogServers& serverList);
  bool SendData(std::string_view data);
  // Stopping the monitor gives up a running attempt as well.
  void Disconnect(bool stopMonitoring);
  void StartConnectionMonitor();
  void StopConnectionMonitor() { m_Monitor.Stop(); }

  bool IsConnectionValid();
  bool IsConnecting() const { return m_IsConnecting; }
  LogServer GetCurrentServer() const { return m_CurrentServer; }

  Runtime::Event<const LogServer&> OnConnected;
  Runtime::Event<> OnDisconnected;
  Runtime::Event<> OnConnectionLost;

 private:
  // Sends on what the system did not take at once.
  void Update() override { IsConnectionValid(); }
  void OnDestroy() override { Disconnect(true); }

  Runtime::Routine ConnectToAny(LogServers candidates);
  Runtime::Routine TryCandidates(LogServers candidates);
  Runtime::Routine TryServer(LogServer server);
  Runtime::Routine Monitor();
  void HandleFailedSend();
  Runtime::Routine DelayedReconnect();

  std::unique_ptr<Runtime::TcpSocket> m_TcpClient;  // only once it has opened
  LogServer m_CurrentServer;
  bool m_IsConnecting = false;
  int m_ReconnectAttempts = 0;
  Runtime::RoutineHandle m_Attempt;
  Runtime::RoutineHandle m_Monitor;
};

}  // namespace GamePlay
