/*
 * Holds one TCP connection to a log server and watches over it. Connect starts a routine that
 * tries the ranked candidates in turn; the first that opens becomes m_TcpClient, with
 * m_CurrentServer set beside it, and the monitor starts. When a check or a send fails, both are
 * dropped, and OnConnectionLost leaves it to the listeners to seek a server again. m_IsConnecting
 * keeps a second attempt from starting beside a running one.
 */
#include "client/telemetry/devlog/log_connection_manager.h"

#include "framework/base/log.h"
#include "runtime/core/scoped.h"
#include "runtime/reflect/reflect.h"

namespace GamePlay {

using namespace Runtime;
namespace Log = Framework::Log;

namespace {

constexpr int kToleratedFailures = 3;
constexpr float kReconnectDelay = 2;

void CountFailure(LogServerInfo& server) {
  server.IsOnline = false;
  ++server.FailureCount;
}

}  // namespace

// A server is left out only when it has more than three failures and has also timed out: one with
// four failures that was seen recently is still tried. Null entries go first, since the sort reads
// through each pointer.
LogServers LogConnectionManager::Candidates(LogServers serverList) {
  std::erase_if(serverList, [](const LogServer& server) {
    return !server || (server->FailureCount > kToleratedFailures && server->HasTimedOut());
  });
  std::ranges::sort(serverList, {}, [](const LogServer& server) {
    // False sorts before true, so online servers lead; then come the most recently seen, by the
    // negated time, and then those with the fewest failures.
    return std::tuple(!server->IsOnline, -server->LastSeen, server->FailureCount);
  });
  return serverList;
}

bool LogConnectionManager::Connect(const LogServers& serverList) {
  if (IsConnectionValid()) return true;
  if (m_IsConnecting) return false;
  if (serverList.empty()) {
    Log::Warning("[Connection] Server list is empty, cannot connect");
    return false;
  }
  m_Attempt = StartRoutine(ConnectToAny(Candidates(serverList)));
  return true;
}

bool LogConnectionManager::SendData(std::string_view data) try {
  if (!IsConnectionValid()) return false;
  m_TcpClient->Send(data);
  // A successful send counts as a sighting, which moves this server up in the next ranking, and
  // ends the run of failed sends.
  m_CurrentServer->LastSeen = Time::Wall();
  m_ReconnectAttempts = 0;
  return true;
} catch (const SocketError&) {
  HandleFailedSend();
  return false;
}

void LogConnectionManager::Disconnect(bool stopMonitoring) {
  m_TcpClient.reset();
  m_CurrentServer.reset();
  OnDisconnected.RaiseGuarded();
  // With false, the monitor and a running attempt carry on. Monitor itself calls it that way and
  // must keep looping.
  if (!stopMonitoring) return;
  m_Attempt.Stop();
  StopConnectionMonitor();
}

void LogConnectionManager::StartConnectionMonitor() {
  if (!m_Monitor) m_Monitor = StartRoutine(Monitor());
}

bool LogConnectionManager::IsConnectionValid() try {
  return m_TcpClient && m_TcpClient->Poll() == TcpSocket::State::Open;
} catch (const SocketError&) {
  return false;
}

Routine LogConnectionManager::ConnectToAny(LogServers candidates) {
  m_TcpClient.reset();
  co_await TryCandidates(std::move(candidates));
  if (!m_TcpClient) co_return;
  // A copy is kept because m_CurrentServer may be reset while the listeners run.
  const LogServer server = m_CurrentServer;
  server->IsOnline = true;
  server->FailureCount = 0;
  StartConnectionMonitor();
  OnConnected.Raise(server);
}

Routine LogConnectionManager::TryCandidates(LogServers candidates) {
  // The flag covers this routine only, so it is already back when ConnectToAny raises OnConnected.
  const ScopedValue connecting(m_IsConnecting, true);
  for (const LogServer& server : candidates) {
    co_await TryServer(server);
    if (m_TcpClient) co_return;
    CountFailure(*server);
    Log::Warning("[Connection] Failed to connect to server: {} (failure count: {})", server->ToString(),
                 server->FailureCount);
    co_await Wait::NextFrame();
  }
}

Routine LogConnectionManager::TryServer(LogServer server) {
  try {
    auto socket = std::make_unique<TcpSocket>(server->Address, server->Port);
    // The socket is polled once per frame until it leaves the connecting state or the time is up.
    // A socket that did not open is destroyed with this routine and never reaches m_TcpClient.
    const double deadline = Time::Real() + CONNECT_TIMEOUT_SEC;
    while (socket->Poll() == TcpSocket::State::Connecting && Time::Real() < deadline) co_await Wait::NextFrame();
    if (socket->GetState() != TcpSocket::State::Open) co_return;
    m_TcpClient = std::move(socket);
    m_CurrentServer = server;
  } catch (const Error& error) {
    Log::Warning("[Connection] Exception occurred while connecting to server {}: {}", server->ToString(), error.what());
  }
}

Routine LogConnectionManager::Monitor() {
  while (true) {
    co_await Wait::Seconds(CONNECTION_CHECK_INTERVAL);
    if (IsConnectionValid()) continue;
    Log::Warning("[Connection Monitor] Connection lost detected, attempting to reconnect...");
    // That line may itself have set off a new connection.
    if (IsConnectionValid()) continue;
    Disconnect(false);
    OnConnectionLost.RaiseGuarded();
  }
}

void LogConnectionManager::HandleFailedSend() {
  // Must precede Disconnect, which resets m_CurrentServer.
  CountFailure(*m_CurrentServer);
  Disconnect(false);
  if (m_IsConnecting || m_ReconnectAttempts >= MAX_RECONNECT_ATTEMPTS) return;
  ++m_ReconnectAttempts;
  StartRoutine(DelayedReconnect());
}

Routine LogConnectionManager::DelayedReconnect() {
  co_await Wait::Seconds(kReconnectDelay);
  // Checked again because another path may have connected during the pause.
  if (m_IsConnecting || IsConnectionValid() || m_ReconnectAttempts >= MAX_RECONNECT_ATTEMPTS) co_return;
  OnConnectionLost.RaiseGuarded();
}

REFLECT(LogConnectionManager, type) {}

}  // namespace GamePlay
