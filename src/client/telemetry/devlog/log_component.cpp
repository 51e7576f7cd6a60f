/*
 * Sends log lines to a development log server, joining a component that discovers servers with one
 * that holds the connection. Awake creates both and subscribes to their events. From then on a
 * sent line, a discovered server or a lost connection can each lead to a new attempt, and a
 * successful one stops discovery and runs the waiting callback. m_IsLogConnectionEnabled gates the
 * automatic paths, and m_HasHandledConnectionSuccess keeps one connection from being handled
 * twice.
 */
#include "client/telemetry/devlog/log_component.h"

#include "client/telemetry/devlog/log_connection_manager.h"
#include "client/telemetry/devlog/log_message_builder.h"
#include "client/telemetry/devlog/log_service_discovery.h"
#include "runtime/core/console.h"
#include "runtime/core/secrets.h"
#include "runtime/os/app_settings.h"
#include "runtime/reflect/reflect.h"

namespace GamePlay {

using namespace Runtime;

namespace {

// Eight pauses of 0.5 seconds let DelayedConnect wait about 4 seconds for a server.
constexpr int kDelayedConnectWaits = 8;
constexpr float kDelayedConnectPause = 0.5f;

bool HasOptedIn() { return AppSettings::Bool("devLog.enabled"); }

}  // namespace

bool LogComponent::SendLog(std::string_view message, uint32_t logLevel) {
  // The component handles are empty until Awake has run, so a line logged earlier is refused here.
  if (!m_IsLogConnectionEnabled || !m_ConnectionManager || !m_ServiceDiscovery) return false;
  SeekConnection();
  if (!IsConnected()) return false;
  // Secrets are masked before the message is built, so the unmasked text never reaches the
  // connection.
  return m_ConnectionManager->SendData(LogMessageBuilder::BuildLogMessage(Secrets::Masked(message), logLevel));
}

void LogComponent::StartLogConnection(Action onConnectionSuccess) {
  if (!HasOptedIn()) return;
  m_IsLogConnectionEnabled = true;
  // Stored before the connection is sought, so that it is in place when OnConnectionSuccess comes.
  // It replaces an earlier callback that has not run yet.
  m_OnConnectionSuccessCallback = std::move(onConnectionSuccess);
  IsConnected() ? RunSuccessCallback() : SeekConnection();
}

void LogComponent::StopLogConnection() {
  if (!m_IsLogConnectionEnabled) return Console::Warning("[LogComponent] Log connection is already disabled");
  // Cleared before the teardown, so that discovery or connection events raised on the way find the
  // log disabled and start nothing new.
  m_IsLogConnectionEnabled = false;
  m_HasHandledConnectionSuccess = false;
  m_DelayedConnect.Stop();
  Console::Log("[LogComponent] Log connection disabled");
  m_ServiceDiscovery->StopDiscovery();
  Disconnect();
}

bool LogComponent::Connect() { return m_ConnectionManager->Connect(GetServerList()); }
void LogComponent::Disconnect() { m_ConnectionManager->Disconnect(true); }
bool LogComponent::IsConnected() const { return m_ConnectionManager && m_ConnectionManager->IsConnectionValid(); }
void LogComponent::AddServer(const std::string& address, int port) { m_ServiceDiscovery->AddServer(address, port); }

LogServers LogComponent::GetServerList() const {
  return m_ServiceDiscovery ? m_ServiceDiscovery->GetServerList() : LogServers();
}

void LogComponent::Awake() {
  FrameworkComponent::Awake();
  m_ServiceDiscovery = GetGameObject()->AddComponent<LogServiceDiscovery>();
  m_ServiceDiscovery->OnServerDiscovered.Add({this, &LogComponent::OnServerDiscovered});
  m_ConnectionManager = GetGameObject()->AddComponent<LogConnectionManager>();
  m_ConnectionManager->OnConnectionLost.Add({this, &LogComponent::OnConnectionLost});
  m_ConnectionManager->OnConnected.Add({this, &LogComponent::OnConnectionSuccess});
  m_ConnectionManager->OnDisconnected.Add({this, [this] { m_HasHandledConnectionSuccess = false; }});
  // Awake only records the setting. With it on, the first SendLog starts the search for a server.
  m_IsLogConnectionEnabled = HasOptedIn();
}

void LogComponent::OnDestroy() {
  m_IsLogConnectionEnabled = false;
  if (m_ServiceDiscovery) m_ServiceDiscovery->StopDiscovery();
  if (m_ConnectionManager) Disconnect();
}

// Does nothing while a connection is open or being made. Without a known server it starts
// discovery, whose event leads to Connect; otherwise it drops what is left of the old connection
// and connects anew.
void LogComponent::SeekConnection() {
  if (IsConnected() || m_ConnectionManager->IsConnecting()) return;
  if (!m_ServiceDiscovery->HasServers()) return m_ServiceDiscovery->StartDiscovery();
  m_ConnectionManager->Disconnect(false);
  Connect();
}

void LogComponent::OnServerDiscovered(const LogServer&) {
  if (m_IsLogConnectionEnabled) Connect();
}

void LogComponent::OnConnectionLost() {
  m_HasHandledConnectionSuccess = false;
  // An attempt already under way is left to finish, without discovery or a delayed attempt beside
  // it.
  if (!m_IsLogConnectionEnabled || m_ConnectionManager->IsConnecting()) return;
  m_ServiceDiscovery->StartDiscovery();
  Console::Log("[LogComponent] Service discovery restarted after connection lost");
  // The earlier routine is stopped first, so that repeated losses do not leave several delayed
  // attempts waiting side by side.
  m_DelayedConnect.Stop();
  m_DelayedConnect = StartRoutine(DelayedConnect());
}

void LogComponent::OnConnectionSuccess(const LogServer& server) {
  // The exchange marks the success as handled and yields the old value, so a repeated event on a
  // live connection ends here. A disconnect clears the flag for the next connection.
  if (std::exchange(m_HasHandledConnectionSuccess, true) && IsConnected()) return;
  m_DelayedConnect.Stop();
  Console::Log("[LogComponent] Successfully connected to log server: " + server->ToString());
  m_ServiceDiscovery->StopDiscovery();
  Console::Log("[LogComponent] Service discovery stopped after successful connection");
  RunSuccessCallback();
}

void LogComponent::RunSuccessCallback() try {
  // The callback is taken out of the member before the call, so it runs once, and a new one that
  // it registers is not lost. What it throws is logged and goes no further.
  std::exchange(m_OnConnectionSuccessCallback, {})();
} catch (const std::exception& error) {
  Console::Error(fmt::format("[LogComponent] Error invoking connection success callback: {}", error.what()));
}

// Connects at once when a server is known.
Routine LogComponent::DelayedConnect() {
  // The list is checked before each pause: a server found after 1.2 seconds is noticed at about
  // 1.5, after the third wait.
  for (int waits = 0; waits < kDelayedConnectWaits && !m_ServiceDiscovery->HasServers(); ++waits) {
    co_await Wait::Seconds(kDelayedConnectPause);
  }
  if (m_ServiceDiscovery->HasServers()) {
    Connect();
  } else {
    Console::Warning("[Delayed Connection] No servers found, waiting for service discovery...");
  }
}

REFLECT(LogComponent, type) {
  type.Saved("m_ConnectOnStart", &LogComponent::m_ConnectOnStart);
  type.Method("SendLog", &LogComponent::SendLog);
  type.Method("StartLogConnection", &LogComponent::StartLogConnection, Defaults(nullptr));
  type.Method("StopLogConnection", &LogComponent::StopLogConnection);
  type.Method("IsLogConnectionEnabled", &LogComponent::IsLogConnectionEnabled);
  type.Method("Connect", &LogComponent::Connect);
  type.Method("Disconnect", &LogComponent::Disconnect);
  type.Method("IsConnected", &LogComponent::IsConnected);
  type.Method("AddServer", &LogComponent::AddServer);
  type.Method("GetServerList", &LogComponent::GetServerList);
}

}  // namespace GamePlay
