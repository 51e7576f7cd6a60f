/*
 * Sends requests over the connection manager's channel and watches that the connection is alive.
 * Each send first passes FindConnectionObstacle, whose answer decides whether the packet leaves,
 * is refused, or is refused and the connection reported lost. A routine steps the heartbeat: beats
 * without an answer add up in the session's HeartBeatState, and at the limit the loss goes to
 * TcpConnectionManager::OnConnectionLost, which may reconnect. CanReconnect and m_IsShutdown each
 * hold back both sending and reconnecting.
 */
#include "client/net/gateway/tcp_component.h"

#include "client/foundation/coroutine_component.h"
#include "client/net/client_context_provider.h"
#include "client/net/gateway/game_request.h"
#include "client/net/gateway/tcp_connection_manager.h"
#include "client/net/gateway/waiting_component.h"
#include "client/net/network_readiness.h"
#include "client/shell/game_main.h"
#include "client/shell/global_data_component.h"
#include "client/telemetry/metrics/network_monitor_component.h"
#include "framework/base/log.h"
#include "framework/config/config_component.h"
#include "runtime/core/console.h"
#include "runtime/core/error.h"
#include "runtime/reflect/reflect.h"
#include "runtime/scene/application.h"

namespace GamePlay {

using namespace Runtime;
using NetworkReadiness::IsReachable;
namespace Log = Framework::Log;

namespace {

constexpr std::string_view kUnreachable = "Network unreachable";
constexpr std::string_view kHeartBeatTimeout = "Heartbeat timeout";

// The session's own mark, false while there is no session data. The channel's Connected() is a
// separate test.
bool IsTcpConnected() { return GameMain::GlobalData && GameMain::GlobalData->IsTcpConnected; }

void OpenMetricsRecord(const CSPacket& packet) {
  const auto monitor = Engine::NetworkMonitorComponent::GetInstance();
  const PBRequest& request = *packet.Request();
  // Heartbeats stay out of the metrics; the word may stand anywhere in the action, in any case.
  if (!monitor || ContainsIgnoreCase(request.action(), "heartBeat")) return;
  monitor->BeginWsRequest(request.msgid(), packet.RouterId(), request.action(),
                          static_cast<int>(request.data().size()));
}

}  // namespace

// The manager refers back to this component: it starts its routines on it and asks it for
// CanReconnect and the shutdown state.
TcpComponent::TcpComponent() : m_Connection(std::make_shared<TcpConnectionManager>(this)) {}

void TcpComponent::Awake() {
  FrameworkComponent::Awake();
  m_Connection->Initialize();
  Application::On().pause.Add({this, &TcpComponent::OnPause});
}

void TcpComponent::OnDestroy() { m_Connection->Dispose(); }

// A key that the configuration lacks leaves its value as it is, except for the step, which goes
// back to 3 seconds. Without a configuration nothing changes.
void TcpComponent::ApplyNetworkConfig() {
  const auto config = GameMain::Config.Get();
  if (!config) return;
  m_GameRequestWaitStep = config->GetFloat("Network.ReqStep", 3.f);
  m_HeartBeatInterval = config->GetFloat("Network.HeartBeat", m_HeartBeatInterval);
  m_HeartBeatMissCount = config->GetInt("Network.HeartMiss", m_HeartBeatMissCount);
  m_ReConnectCount = config->GetInt("Network.ReconnCnt", m_ReConnectCount);
  m_ReconnectDelay = config->GetFloat("Network.ReconnDelay", m_ReconnectDelay);
  m_ConnectTimeoutFast = config->GetFloat("Network.ConnTimeoutFast", m_ConnectTimeoutFast);
  m_ConnectTimeout = config->GetFloat("Network.ConnTimeout", m_ConnectTimeout);
  // The manager keeps copies of these four, so a change to the fields here reaches it only through
  // this call.
  m_Connection->ApplyConfig(m_ReConnectCount, m_ReconnectDelay, m_ConnectTimeoutFast, m_ConnectTimeout);
}

void TcpComponent::DisableNetwork() {
  // While this is off, SendGameRequest refuses and OnConnectionLost does not retry.
  CanReconnect = false;
  StopHeartbeatInternal();
  m_Connection->CancelPendingReconnect();
  if (GameMain::GlobalData) GameMain::GlobalData->IsTcpConnected = false;
  Log::Info("Network: Disabled");
}

void TcpComponent::EnableNetwork() {
  // Lifts the ban and no more: the connected mark and the heartbeat stay off. The next send then
  // finds "Not connected", reports a loss and may start a reconnection that way.
  CanReconnect = true;
  Log::Info("Network: Enabled");
}

// ---- Requests ----

std::shared_ptr<CSPacket> TcpComponent::GeneratePacket(std::string routerId, std::string_view actionId,
                                                       std::optional<Bytes> bytes) {
  auto request = std::make_shared<PBRequest>();
  // "shop" and "buy" become "/shop/buy", the form that SCPacket::ParseAction takes apart.
  request->set_action(fmt::format("/{}/{}", routerId, actionId));
  request->set_msgid(GenerateMessageId());
  request->set_userdata(ClientContextProvider::GetValue());
  if (bytes) request->set_data(std::move(*bytes));
  return std::make_shared<CSPacket>(std::move(routerId), std::move(request));
}

// Runs from 1 to INT32_MAX - 1, then to 0 and on, so it cannot overflow; numbers repeat after a
// full round.
int TcpComponent::GenerateMessageId() { return m_MessageId = m_MessageId < INT32_MAX - 1 ? m_MessageId + 1 : 0; }

bool TcpComponent::SendGameRequest(std::shared_ptr<CSPacket> packet, bool isForeground) {
  // A disabled network refuses without reporting a loss. A null packet is logged as message 0.
  if (const auto obstacle = CanReconnect ? FindConnectionObstacle() : Obstacle{"Network disabled"}) {
    Reject(packet ? packet->MessageId() : 0, *obstacle, isForeground);
    return false;
  }
  // The channel would count a missing packet as its own failure, and give a healthy connection up for it.
  if (!packet) throw Error("There is no request to send.");
  // Must come before the send, which takes the packet away.
  OpenMetricsRecord(*packet);
  m_Connection->GameChannel()->Send(std::move(packet));
  return true;
}

// The first obstacle found is the answer. Shutdown, the failure dialog and a running reconnection
// are already being dealt with, so they only refuse; the others carry losesConnection, which makes
// Reject report the loss. The test for a channel has to precede the question whether it is
// connected.
auto TcpComponent::FindConnectionObstacle() const -> std::optional<Obstacle> {
  if (m_IsShutdown) return Obstacle{"Shutdown"};
  if (m_Connection->IsShowingReconnectFailedDialog()) return Obstacle{"Reconnect failed"};
  if (m_Connection->IsReconnecting()) return Obstacle{"Reconnecting"};
  if (!IsTcpConnected()) return Obstacle{"Not connected", true};
  if (!IsReachable()) return Obstacle{kUnreachable, true};
  if (!m_Connection->GameChannel()) return Obstacle{"No active channel", true};
  if (!m_Connection->GameChannel()->Connected()) return Obstacle{"Channel not connected", true};
  return std::nullopt;
}

void TcpComponent::Reject(int messageId, Obstacle obstacle, bool isForeground) {
  Log::Warning("Network: Send rejected (msgId={}): {}", messageId, obstacle.reason);
  const auto waiting = GameMain::Waiting.Get();
  // Only a foreground request takes the waiting display down, and not during a reconnection, which
  // uses the same component for its own.
  if (isForeground && waiting && !m_Connection->IsReconnecting() && !waiting->IsReconnecting()) waiting->HideWaiting();
  // Comes last, since a reconnection that it starts puts up a waiting display of its own.
  if (obstacle.losesConnection) ReportLost(obstacle.reason);
}

void TcpComponent::ReportLost(std::string_view reason) {
  if (CanReconnect && !m_Connection->IsShowingReconnectFailedDialog())
    m_Connection->OnConnectionLost(nullptr, reason, true);
}

// ---- The heartbeat ----

void TcpComponent::StartHeartBeat() {
  // The earlier routine goes first, or two of them would add to the same count of seconds. Unlike
  // the stop, the start needs the session data to exist.
  StopHeartbeatInternal();
  GameMain::GlobalData->HeartBeatCoroutine = GameMain::Coroutine->StartRoutine(KeepHeartBeat(this));
}

void TcpComponent::StopHeartbeatInternal() {
  const auto session = GameMain::GlobalData.Get();
  if (!session) return;
  // This may run inside the very routine that it stops, when a heartbeat step reports a loss.
  std::exchange(session->HeartBeatCoroutine, nullptr).Stop();
  session->GetHeartBeatState()->Reset(true);
}

bool TcpComponent::SendHeartBeat() {
  const auto channel = m_Connection->GameChannel();
  // The tests come before CreateHeartBeat, so no packet is made for a channel that cannot take it.
  return !m_IsShutdown && channel && channel->Connected() && SendGameRequest(GameRequest::CreateHeartBeat(), false);
}

Routine TcpComponent::KeepHeartBeat(Handle<TcpComponent> self) {
  while (self) {
    // The step is read anew in each round, so a new configuration counts from the next wait on.
    // The component may be gone after the wait, hence the second test of the handle.
    co_await Wait::RealSeconds(self->m_GameRequestWaitStep);
    // A script's failing builder must not end the watch over the connection.
    if (self) Guarded([&] { self->StepHeartBeat(); });
  }
}

void TcpComponent::StepHeartBeat() {
  // While disconnected the seconds do not add up either.
  if (!IsTcpConnected()) return;
  if (!IsReachable()) return ReportLost(kUnreachable);

  const auto state = GameMain::GlobalData->GetHeartBeatState();
  // Time is counted in whole steps: with a step of 3 and an interval of 5 the sum goes 3, 6, and a
  // beat is due every 6 seconds.
  state->ElapseSeconds += m_GameRequestWaitStep;
  if (state->ElapseSeconds < m_HeartBeatInterval) return;

  // With a limit of 3 and no answers, the beats at 6, 12 and 18 seconds raise the count from 0 to
  // 3, and the turn at 24 reports the loss instead of sending.
  if (state->MissCount >= m_HeartBeatMissCount) Log::Warning("Network: Heartbeat timeout, treating as network error");
  // The beat that has just left is already in the count, hence one less: a count of 2 means one
  // beat missed.
  if (Beat() && state->MissCount >= 2) Log::Warning("Network:Channel miss heart beat {} times.", state->MissCount - 1);
}

// Answers whether a heartbeat left. It counts as missed until the scripts say otherwise.
bool TcpComponent::Beat() {
  const auto state = GameMain::GlobalData->GetHeartBeatState();
  // The interval starts over whether or not a beat leaves.
  state->ElapseSeconds = 0;
  if (state->MissCount >= m_HeartBeatMissCount) {
    ReportLost(kHeartBeatTimeout);
    return false;
  }
  const bool sent = SendHeartBeat();
  if (sent) state->MissCount = WrappingAdd(state->MissCount, 1);
  // Catches the beats that SendHeartBeat gave up before SendGameRequest could report anything.
  // Where the loss has been reported already, the manager's reconnection or dialog makes this
  // second report void.
  if (!sent && !IsReadyToSend()) ReportLost("Heartbeat send rejected");
  return sent;
}

void TcpComponent::OnPause(bool paused) {
  if (!paused && !m_IsShutdown) StartRoutine(ProbeAfterResume());
}

Routine TcpComponent::ProbeAfterResume() {
  co_await Wait::NextFrame();
  // Asked only after the frame's wait, as the state may have changed since the resume.
  if (m_IsShutdown || !CanReconnect || m_Connection->IsShowingReconnectFailedDialog() || !IsTcpConnected()) co_return;
  if (IsReachable()) {
    // Beats at once, whatever is left of the interval, so a channel that died during the pause
    // shows early.
    Beat();
  } else {
    ReportLost(kUnreachable);
  }
}

REFLECT(TcpComponent, type) {
  type.Saved("m_GameRequestWaitStep", &TcpComponent::m_GameRequestWaitStep);
  type.Saved("m_HeartBeatInterval", &TcpComponent::m_HeartBeatInterval);
  type.Saved("m_HeartBeatMissCount", &TcpComponent::m_HeartBeatMissCount);
  type.Saved("m_ReConnectCount", &TcpComponent::m_ReConnectCount);
  type.Saved("m_ReconnectDelay", &TcpComponent::m_ReconnectDelay);
  type.Saved("m_ConnectTimeoutFast", &TcpComponent::m_ConnectTimeoutFast);
  type.Saved("m_ConnectTimeout", &TcpComponent::m_ConnectTimeout);
  type.Field("CanReconnect", &TcpComponent::CanReconnect);
  type.Method("GeneratePacket", &TcpComponent::GeneratePacket);
  // Scripts may leave out isForeground, which is then false.
  type.Method("SendGameRequest", &TcpComponent::SendGameRequest, Defaults(false));
  type.Method("IsReadyToSend", &TcpComponent::IsReadyToSend);
  type.Method("StartHeartBeat", &TcpComponent::StartHeartBeat);
  type.Method("DisableNetwork", &TcpComponent::DisableNetwork);
  type.Method("EnableNetwork", &TcpComponent::EnableNetwork);
  type.Method("Shutdown", &TcpComponent::Shutdown);
  type.Method("ReconnectServer", [](TcpComponent& self) { self.Connection().ReconnectServer(); });
  type.Method("DisconnectChannel", [](TcpComponent& self) { self.Connection().DisconnectChannel(); });
  type.Method("ResetChannelSet", [](TcpComponent& self) { self.Connection().ResetChannelSet(); });
  // Two forms share one name: a url opens a WebSocket, with an absent one passed on as empty,
  // while an address with a port opens a TCP channel.
  type.Method("CreateGatewayConnect", [](TcpComponent& self, const std::optional<std::string>& url) {
    self.Connection().CreateGatewayConnect(url.value_or(""));
  });
  type.Method("CreateGatewayConnect", [](TcpComponent& self, const std::string& address, int port) {
    self.Connection().CreateGatewayConnect(address, port);
  });
}

}  // namespace GamePlay
