/*
 * Opens a UDP socket and polls it from a routine, taking at most one datagram a turn. A
 * well-formed announcement finds or creates the server's record, renews its last-seen time and
 * marks it online; a turn without a datagram may look for servers gone silent. Records stay in the
 * list after a timeout or a stop. The open socket is itself the sign that discovery runs, so it
 * has to exist before the routine starts.
 */
#include "client/telemetry/devlog/log_service_discovery.h"

#include "framework/base/log.h"
#include "runtime/core/numbers.h"
#include "runtime/os/app_settings.h"
#include "runtime/reflect/reflect.h"

namespace GamePlay {

using namespace Runtime;
namespace Log = Framework::Log;

namespace {

constexpr std::string_view kAnnouncement = "LOGSERVER:";

bool IsPort(int number) { return std::in_range<uint16_t>(number); }
bool IsOwnName(std::string_view address) {
  return address == "127.0.0.1" || address == "localhost" || address == "::1";
}

}  // namespace

void LogServiceDiscovery::StartDiscovery() try {
  if (IsDiscovering()) return;
  if (!GetGameObject()->IsActiveInHierarchy()) throw Error("Its object is inactive.");
  // If the socket cannot be opened, emplace throws and leaves the optional empty, so IsDiscovering
  // stays false and a later call can try again.
  m_UdpClient.emplace(AppSettings::Int("devLog.discoveryPort", DISCOVERY_PORT));
  m_Discovery = StartRoutine(Discover());
} catch (const SocketError&) {
  // The next log line tries again, and would be told so every time.
} catch (const Error& error) {
  // Not through the framework's log, where this line would ask for discovery in its turn.
  Log::Print(Framework::LogLevel::Warning, fmt::format("[Service Discovery] Failed to start: {}", error.what()));
}

void LogServiceDiscovery::StopDiscovery() {
  // The routine reads from the socket, so it is stopped before the socket goes.
  m_Discovery.Stop();
  m_UdpClient.reset();
}

LogServer LogServiceDiscovery::AddServer(const std::string& address, int port) {
  if (!IsPort(port)) throw Error("{} is not a port.", port);
  const auto known = std::ranges::find_if(
      m_ServerList, [&](const LogServer& server) { return server->Address == address && server->Port == port; });
  if (known != m_ServerList.end()) return *known;
  return m_ServerList.emplace_back(std::make_shared<LogServerInfo>(LogServerInfo{address, port}));
}

Routine LogServiceDiscovery::Discover() {
  double nextCheck = Time::Real() + TIMEOUT_CHECK_INTERVAL_SEC;
  while (IsDiscovering()) {
    // Waiting datagrams go first. After a long pause of the game, a server whose announcement is
    // still in the queue would otherwise be taken for silent.
    if (!ReceiveAnnouncement() && Time::Real() >= nextCheck) {
      CheckServerTimeouts();
      nextCheck = Time::Real() + TIMEOUT_CHECK_INTERVAL_SEC;
    }
    co_await Wait::Seconds(POLL_INTERVAL_SEC);
  }
}

// Answers whether a datagram was waiting.
bool LogServiceDiscovery::ReceiveAnnouncement() try {
  const auto datagram = m_UdpClient->Receive();
  if (datagram && datagram->data.starts_with(kAnnouncement)) ReadAnnouncement(*datagram);
  return datagram.has_value();
} catch (const SocketError& error) {
  Log::Warning("[Service Discovery] Socket error: {} - {}", error.CodeName(), error.what());
  // Counts as an empty turn, so timeouts are still checked while the socket keeps failing.
  return false;
} catch (const std::exception& error) {
  Log::Warning("[Service Discovery] Error: {}", error.what());
  return true;
}

void LogServiceDiscovery::ReadAnnouncement(const UdpSocket::Datagram& datagram) {
  const auto fields = Split(datagram.data.substr(kAnnouncement.size()), ':');
  const auto port = fields.size() == 2 ? Parse<int>(fields[1]) : std::nullopt;
  // "LOGSERVER:host:9000" leaves the two fields "host" and "9000". Testing the port here keeps
  // AddServer from throwing on it.
  if (!port || !IsPort(*port)) return Log::Warning("[Service Discovery] Received malformed message: {}", datagram.data);

  // A loopback name means the announcing machine itself, and would lead this device back to
  // itself; the datagram's sender is used in its place.
  const LogServer server = AddServer(IsOwnName(fields[0]) ? datagram.sender : fields[0], *port);
  server->LastSeen = Time::Wall();
  server->FailureCount = 0;
  // Raised only on the change from offline to online, so repeated announcements merely renew the
  // record.
  if (!std::exchange(server->IsOnline, true)) OnServerDiscovered.Raise(server);
}

void LogServiceDiscovery::CheckServerTimeouts() {
  // Walks a copy of the list, so a handler may add a server without upsetting the loop.
  for (const LogServer& server : GetServerList()) {
    if (server->HasTimedOut() && std::exchange(server->IsOnline, false)) OnServerTimeout.RaiseGuarded(server);
  }
}

REFLECT(LogServerInfo, type) {
  type.ReadOnly("Address", &LogServerInfo::Address);
  type.ReadOnly("Port", &LogServerInfo::Port);
  type.ReadOnly("LastSeen", &LogServerInfo::LastSeen);
  type.ReadOnly("IsOnline", &LogServerInfo::IsOnline);
  type.ReadOnly("FailureCount", &LogServerInfo::FailureCount);
  type.Method("ToString", &LogServerInfo::ToString);
  type.Operator("__tostring", &LogServerInfo::ToString);
}

REFLECT(LogServiceDiscovery, type) {}

}  // namespace GamePlay
