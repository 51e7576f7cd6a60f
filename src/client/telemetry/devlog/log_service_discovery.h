#pragma once

#include <optional>
#include <string>

#include "client/telemetry/devlog/log_server_info.h"
#include "runtime/core/event.h"
#include "runtime/net/socket.h"
#include "runtime/scene/behaviour.h"

namespace GamePlay {

// Listens for the announcements of log servers on the local network, and lists every server that it has heard of. The
// LogComponent adds it to its own object.
class LogServiceDiscovery final : public Runtime::Behaviour {
 public:
  static constexpr int DISCOVERY_PORT = 9877;  // unless the setting `devLog.discoveryPort` names another
  static constexpr float POLL_INTERVAL_SEC = 0.25f;
  static constexpr float TIMEOUT_CHECK_INTERVAL_SEC = 2;

  // A port that is taken leaves it stopped, without a word.
  void StartDiscovery();
  void StopDiscovery();
  bool IsDiscovering() const { return m_UdpClient.has_value(); }

  LogServers GetServerList() const { return m_ServerList; }
  bool HasServers() const { return !m_ServerList.empty(); }
  // A new record is offline until its server announces itself. Throws for a port outside 0 to 65535.
  LogServer AddServer(const std::string& address, int port);

  Runtime::Event<const LogServer&> OnServerDiscovered;
  Runtime::Event<const LogServer&> OnServerTimeout;

 private:
  void OnDestroy() override { StopDiscovery(); }

  Runtime::Routine Discover();
  bool ReceiveAnnouncement();
  void ReadAnnouncement(const Runtime::UdpSocket::Datagram& datagram);
  void CheckServerTimeouts();

  LogServers m_ServerList;
  std::optional<Runtime::UdpSocket> m_UdpClient;
  Runtime::RoutineHandle m_Discovery;
};

}  // namespace GamePlay
