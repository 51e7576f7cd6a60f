/*
 * Opens the gateway's channels, follows them through network events and reconnects when one is
 * lost. ReconnectServer moves the phase from Idle to Preparing; after a delay StartAttempt moves
 * it to Connecting, where an event or the watchdog settles the attempt. OnNetworkConnected ends it
 * well and clears the count of attempts; CompleteConnectAttempt ends it badly and tries again
 * until the limit, when a dialog asks the player. The phase, the cancel mark and the dialog mark
 * guard the entries, so that a loss reported from several sides is handled once.
 */
#include "client/net/gateway/tcp_connection_manager.h"

#include <arpa/inet.h>

#include "client/net/gateway/network_channel_helper.h"
#include "client/net/gateway/tcp_component.h"
#include "client/net/gateway/waiting_component.h"
#include "client/net/network_readiness.h"
#include "client/platform/platform_component.h"
#include "client/services/localisation/loc.h"
#include "client/shell/builtin/ui_dialog.h"
#include "client/shell/builtin_data_component.h"
#include "client/shell/game_events.h"
#include "client/shell/game_main.h"
#include "client/shell/global_data_component.h"
#include "client/shell/procedures/procedure_login.h"
#include "client/ui/framework/forms/zuvi_ui_manager.h"
#include "framework/base/log.h"
#include "framework/events/event_component.h"
#include "framework/network/network_component.h"
#include "framework/procedures/procedure_component.h"
#include "runtime/net/reachability.h"
#include "runtime/reflect/reflect.h"

namespace GamePlay {

using namespace Runtime;
using namespace Framework;
using NetworkReadiness::IsReachable;

namespace {

constexpr int kSignedInElsewhere = 1011;
constexpr std::string_view kConnectTimeout = "Connect timeout";
constexpr char kDialogGroup[] = "Error";

bool IsIpAddress(const std::string& text) {
  // Large enough for either family; only whether the text parses matters, not the address.
  in6_addr address;
  return inet_pton(AF_INET, text.c_str(), &address) == 1 || inet_pton(AF_INET6, text.c_str(), &address) == 1;
}

bool IsLoggingIn() {
  const auto current = GameMain::Procedure ? GameMain::Procedure->CurrentProcedure() : nullptr;
  return current && TypeOf(*current).IsA(TypeOf<ProcedureLogin>());
}

std::string Text(const std::string& key) { return Engine::Loc::GetString(key); }

}  // namespace

std::shared_ptr<ConnectGatewayCompleteEventArgs> ConnectGatewayCompleteEventArgs::Create(bool success) {
  auto arguments = ReferencePool::Acquire<ConnectGatewayCompleteEventArgs>();
  arguments->Success = success;
  return arguments;
}

// ---- Life cycle ----

void TcpConnectionManager::Initialize() { m_LateInit = m_Host->StartRoutine(LateInit()); }

// Subscribing needs the event component, so this looks for it once a frame. Dispose stops the wait
// if it is still going on.
Routine TcpConnectionManager::LateInit() {
  while (!GameMain::Event) co_await Wait::NextFrame();
  SubscribeNetworkEvents();
}

void TcpConnectionManager::ApplyConfig(int reconnectCount, float reconnectDelay, float connectTimeoutFast,
                                       float connectTimeout) {
  m_ReConnectCount = reconnectCount;
  m_ReconnectDelay = reconnectDelay;
  m_ConnectTimeoutFast = connectTimeoutFast;
  m_ConnectTimeout = connectTimeout;
}

void TcpConnectionManager::Dispose() {
  DisconnectChannel();
  ResetReconnectPhase();
  m_LateInit.Stop();
  // The event component may be gone by now, or LateInit may never have subscribed; the latter is
  // why each handler is checked before it is removed.
  if (GameMain::Event) UnsubscribeNetworkEvents();
}

// Subscribing and unsubscribing share this list, so a handler added here is covered by both. The
// visitor has to be generic, as each handler takes a different event type.
template <class Visit>
void TcpConnectionManager::ForEachHandler(Visit visit) {
  visit(&TcpConnectionManager::OnNetworkConnected);
  visit(&TcpConnectionManager::OnNetworkClosed);
  visit(&TcpConnectionManager::OnNetworkError);
  visit(&TcpConnectionManager::OnNetworkCustomError);
}

void TcpConnectionManager::SubscribeNetworkEvents() {
  ForEachHandler([self = shared_from_this()](auto handler) { GameMain::Event->Subscribe(self, handler); });
}

void TcpConnectionManager::UnsubscribeNetworkEvents() {
  ForEachHandler([self = shared_from_this()](auto handler) {
    if (GameMain::Event->Check(self, handler)) GameMain::Event->Unsubscribe(self, handler);
  });
}

// ---- Channels ----

void TcpConnectionManager::CreateGatewayConnect(const std::string& url) {
  if (url.empty()) Log::Error("gatewayIpAddress is null.");
  // The session travels in the WebSocket's handshake, as an empty text when there is none yet.
  Http::Headers handshake{{"SESSIONID", GameMain::GlobalData->SessionId.value_or("")},
                          {"PLATFORM", GameMain::Platform->GetPlatformSystem()}};
  CreateChannel(url, ServiceType::WebSocket)->Connect(url, std::move(handshake));
}

void TcpConnectionManager::CreateGatewayConnect(const std::string& gatewayIpAddress, int gatewayPort) {
  if (gatewayIpAddress.empty()) Log::Error("gatewayIpAddress is null.");
  const Channel channel = CreateChannel(fmt::format("{}:{}", gatewayIpAddress, gatewayPort), ServiceType::Tcp);
  if (IsIpAddress(gatewayIpAddress)) channel->Connect(gatewayIpAddress, gatewayPort);
}

auto TcpConnectionManager::CreateChannel(const std::string& address, ServiceType type) -> Channel {
  // The address is part of the name, so a retry of the same address meets the name of the channel
  // before it.
  const std::string name = NetworkChannelName + address;
  // A first connection that failed is nobody's to clear away, and would keep its name for good.
  if (const Channel earlier = GameMain::Network->GetNetworkChannel(name); earlier && earlier->HasEnded())
    DestroyChannel(earlier);

  Channel channel = GameMain::Network->CreateNetworkChannel(name, type, std::make_shared<NetworkChannelHelper>());
  channel->SetHeartBeatInterval(0);
  // Until it connects, a channel is known by this set alone: IsOurChannel looks here for the
  // failures of a reconnection's attempt.
  m_Channels.insert(channel);
  return channel;
}

// A deliberate end: it fires no events of its own here and plans no reconnection.
void TcpConnectionManager::DisconnectChannel() {
  MarkDisconnected();
  if (m_GameTcpChannel) Log::Info("DisconnectChannel : {}", m_GameTcpChannel->Name());
  DestroyChannel(m_GameTcpChannel);
}

// Outside a reconnection only the present channel counts, so late events of replaced channels are
// passed over. During one, the channels still being tried count too.
bool TcpConnectionManager::IsOurChannel(const Channel& channel) const {
  return channel && (channel == m_GameTcpChannel || (IsReconnecting() && m_Channels.contains(channel)));
}

// Taken by value on purpose: callers pass m_GameTcpChannel itself, which is emptied below while
// the channel is still needed.
void TcpConnectionManager::DestroyChannel(Channel channel) {
  if (!channel) return;
  m_Channels.erase(channel);
  if (channel == m_GameTcpChannel) m_GameTcpChannel = nullptr;
  // Its name may have passed to a newer channel.
  const auto network = GameMain::Network.Get();
  if (network && network->GetNetworkChannel(channel->Name()) == channel)
    network->DestroyNetworkChannel(channel->Name());
}

void TcpConnectionManager::DetachAndDestroyAllChannels() {
  // Emptied before the channels are destroyed, so IsOurChannel turns down any event that their end
  // brings. The last call takes down every channel of the network component, not just those in the
  // set.
  m_GameTcpChannel = nullptr;
  m_Channels.clear();
  GameMain::Network->DestroyAllNetworkChannels();
}

void TcpConnectionManager::MarkDisconnected() const {
  m_Host->StopHeartbeatInternal();
  if (GameMain::GlobalData) GameMain::GlobalData->IsTcpConnected = false;
}

void TcpConnectionManager::FireDisconnectEvents(std::string_view reason) const {
  // One loss is told twice, as a disconnection and as an error, with the same reason.
  FireEvent(m_Host, CommonEventArgs::Create(EventId::NetworkDisconnected, reason));
  FireEvent(m_Host, CommonEventArgs::Create(EventId::NetworkError, reason));
}

// ---- What the channels tell ----

void TcpConnectionManager::OnNetworkConnected(const NetworkConnectedEventArgs& event) {
  // First of all, so that neither the delay nor the watchdog can still act against the connection
  // that has just been made.
  CancelPendingReconnect();
  if (m_IsShowingReconnectFailedDialog) {
    if (GameMain::Builtin) GameMain::Builtin->CloseDialogUI();
    // The dialog is a form of the UI manager, which the built-in screens do not close.
    if (const auto ui = ZuviUIManager::Instance()) ui->CloseUIFormIfOpen(std::exchange(m_DialogSerialId, 0));
  }
  m_IsShowingReconnectFailedDialog = false;
  // There is no IsOurChannel test, since a first connection is not the present channel yet and
  // becomes so only here.
  m_GameTcpChannel = event.channel;
  m_Channels.insert(event.channel);
  GameMain::GlobalData->TcpReconnectCount = 0;
  GameMain::GlobalData->IsTcpConnected = true;
  m_Host->OnTransportConnected();
  // The events follow once the session's marks, the channel and the heartbeat are in place, so
  // listeners find the new state.
  FireEvent(m_Host, ConnectGatewayCompleteEventArgs::Create(true));
  FireEvent(m_Host, CommonEventArgs::Create(EventId::NetworkConnected));
  Log::Info("Network:Channel connected.");
}

void TcpConnectionManager::OnNetworkClosed(const NetworkClosedEventArgs& event) {
  if (!IsOurChannel(event.channel)) return;
  Log::Info("Network:Channel closed with code {}.", event.code);
  // Looked at before the phase, because a sign-in elsewhere ends everything, even while a
  // reconnection is being prepared.
  if (event.code == kSignedInElsewhere) return OnSignedInElsewhere(event.channel);
  // During Preparing the old channel is given up already and the next attempt planned, so its
  // closing changes nothing.
  if (m_ReconnectPhase != ReconnectPhase::Preparing) OnChannelFailed(event.channel, "Connection closed");
}

void TcpConnectionManager::OnNetworkError(const NetworkErrorEventArgs& event) {
  if (!IsOurChannel(event.channel)) return;
  Log::Warning("Network:Channel error, error code is '{}', error message is '{}'.", EnumName(event.errorCode),
               event.errorMessage);
  if (m_ReconnectPhase != ReconnectPhase::Preparing) OnChannelFailed(event.channel, event.errorMessage);
}

void TcpConnectionManager::OnNetworkCustomError(const NetworkCustomErrorEventArgs& event) {
  if (!IsOurChannel(event.channel)) return;
  // A connect error gets the same reason as the watchdog's timeout; any other code is spelled out
  // in the text.
  if (event.customErrorData == Value(NetworkErrorCode::ConnectError))
    return OnChannelFailed(event.channel, kConnectTimeout);
  OnChannelFailed(event.channel, "Custom error: " + event.customErrorData.ToString());
}

void TcpConnectionManager::OnChannelFailed(const Channel& channel, std::string_view reason) {
  // During an attempt the failure ends that attempt; at other times it is a connection lost.
  m_ReconnectPhase == ReconnectPhase::Connecting ? CompleteConnectAttempt(reason)
                                                 : OnConnectionLost(channel, reason, true);
}

void TcpConnectionManager::OnSignedInElsewhere(const Channel& channel) {
  // Shutdown comes first, so that nothing below can set off a reconnection. Listeners get the
  // disconnection alone, without the NetworkError that goes with an ordinary loss.
  m_Host->Shutdown(true);
  CancelPendingReconnect();
  MarkDisconnected();
  DestroyChannel(channel);
  FireEvent(m_Host, CommonEventArgs::Create(EventId::NetworkDisconnected, "Server kicked"));
  ShowMultiDeviceError();
}

// Channel events, refused sends and the heartbeat may all report the same loss. The first report
// cleans up and sets off the reconnection or the dialog, and the ones after it are skipped while
// either lasts. A null channel stands for the present one.
void TcpConnectionManager::OnConnectionLost(Channel channel, std::string_view reason, bool tryReconnect) {
  if (m_IsShowingReconnectFailedDialog)
    return Log::Info("Network: Reconnect failed dialog is showing, skip connection lost handling");
  if (IsReconnecting()) return Log::Info("Network: Reconnection in progress, skip duplicate connection lost");
  // Word from a channel that has been replaced must not take down its successor.
  if (channel && m_GameTcpChannel && channel != m_GameTcpChannel) return;

  Log::Warning("Network: Connection lost - {}", reason);
  MarkDisconnected();
  DestroyChannel(channel ? channel : m_GameTcpChannel);
  FireDisconnectEvents(reason);
  // By now the loss is cleaned up and announced in any case; these conditions decide only about
  // the retry.
  if (!tryReconnect || m_Host->IsShutdown() || !m_Host->CanReconnect) return;
  IsReachable() ? TryScheduleNextReconnect() : GiveUpAsUnreachable();
}

// ---- Reconnecting ----

void TcpConnectionManager::TryScheduleNextReconnect() {
  if (m_Host->IsShutdown() || !m_Host->CanReconnect || m_IsShowingReconnectFailedDialog) return;
  // The count rises in ReconnectServer: with a limit of 3, the counts 0, 1 and 2 start attempts
  // one to three, and at 3 the dialog appears.
  if (GameMain::GlobalData->TcpReconnectCount < m_ReConnectCount) return ReconnectServer();
  Log::Warning("Network: Max reconnect attempts ({}) reached, showing dialog", m_ReConnectCount);
  ShowReconnectFailedDialog();
}

// Scripts may call this over a live channel too, which then stays open until StartAttempt destroys
// it.
void TcpConnectionManager::ReconnectServer() {
  if (m_Host->IsShutdown()) return Log::Info("Network: Shutdown in progress, skip reconnection");
  if (IsReconnecting()) return Log::Info("Network: Already reconnecting, skip this request");
  if (m_IsShowingReconnectFailedDialog)
    return Log::Info("Network: Reconnect failed dialog is showing, skip reconnection");
  if (GameMain::GlobalData->TcpReconnectCount >= m_ReConnectCount) return ShowReconnectFailedDialog();
  if (!IsReachable()) return GiveUpAsUnreachable();

  // The count goes up inside this log call, so the line cannot be dropped without losing the limit
  // on attempts.
  Log::Info("Network: Reconnecting... Attempt {}/{}", ++GameMain::GlobalData->TcpReconnectCount, m_ReConnectCount);
  // Must be cleared for each attempt, since every cancel, even the one after a success, leaves it
  // set and DelayedReconnect would abort.
  m_ReconnectCancelled = false;
  m_ReconnectPhase = ReconnectPhase::Preparing;
  if (GameMain::Waiting) GameMain::Waiting->ShowReconnecting();
  m_LateReconnect.Stop();
  m_LateReconnect = m_Host->StartRoutine(DelayedReconnect());
}

void TcpConnectionManager::RetryReconnect() {
  // The player's own retry gets the full number of attempts again. The manual mark outlasts failed
  // attempts, as only CancelPendingReconnect takes it back.
  GameMain::GlobalData->TcpReconnectCount = 0;
  m_ManualReconnect = true;
  ReconnectServer();
}

Routine TcpConnectionManager::DelayedReconnect() {
  co_await Wait::RealSeconds(m_ReconnectDelay);
  // Anything may have changed during the delay, so cancelling, shutdown and reachability are all
  // asked about again.
  if (ShouldAbortReconnect()) {
    // Ends the phase and also takes down the display that ReconnectServer put up.
    CancelPendingReconnect();
  } else if (IsReachable()) {
    StartAttempt();
  } else {
    Log::Warning("Network: Lost reachability during reconnect prepare, show reconnect failed dialog");
    ShowReconnectFailedDialog();
  }
}

void TcpConnectionManager::StartAttempt() {
  // Set before anything can fail, because CompleteConnectAttempt ignores failures outside this
  // phase.
  m_ReconnectPhase = ReconnectPhase::Connecting;
  DetachAndDestroyAllChannels();
  // Left set by a reconnection over a live channel, the mark would call the watchdog off.
  MarkDisconnected();
  // An exception is settled like a failed connection. Otherwise the phase would stay at Connecting
  // with no watchdog to end it, and each later reconnection would be skipped.
  try {
    CreateGatewayConnect(GameMain::Builtin->GetTcpAddress());
  } catch (const std::exception& error) {
    Log::Error("Network: CreateGatewayConnect failed: {}", error.what());
    return CompleteConnectAttempt(error.what());
  }
  m_ConnectWatchdog = m_Host->StartRoutine(ConnectWatchdogCoroutine());
}

bool TcpConnectionManager::ShouldAbortReconnect() const {
  return m_ReconnectCancelled || m_Host->IsShutdown() || m_IsShowingReconnectFailedDialog;
}

Routine TcpConnectionManager::ConnectWatchdogCoroutine() {
  using namespace NetworkReadiness;
  // The wait ends early once the attempt is cancelled, settled by an event or connected.
  const auto isOver = [this] {
    return ShouldAbortReconnect() || m_ReconnectPhase != ReconnectPhase::Connecting ||
           GameMain::GlobalData->IsTcpConnected;
  };
  // Fixed for this attempt; a configuration applied meanwhile counts from the next one.
  const float timeout = GetActiveConnectTimeout();
  PollState poll;
  co_await PollUntilTimeout(poll, timeout, DefaultPollIntervalSeconds, {weak_from_this(), isOver});

  // Any other result means that the attempt was settled elsewhere, and nothing is left to do.
  if (poll.Result == PollResult::TimedOut) {
    Log::Warning("Network: Connect watchdog timeout after {}s", timeout);
    CompleteConnectAttempt(kConnectTimeout);
  } else if (poll.Result == PollResult::ReachabilityRestored) {
    // An attempt begun while the network was away is not left to run out its time. It counts as
    // failed, and the next one starts over the restored network.
    Log::Info("Network: Reachability restored ({}), aborting hung connect", ToString(CurrentReachability()));
    CompleteConnectAttempt("Network restored");
  }
}

void TcpConnectionManager::CompleteConnectAttempt(std::string_view reason) {
  // The channel and the watchdog may both report one attempt's failure; the first takes the phase
  // out of Connecting, and the second stops here.
  if (m_ReconnectPhase != ReconnectPhase::Connecting) return;
  // The phase must be idle before the next attempt is planned, or ReconnectServer would skip it as
  // already running. A full cancel would also hide the waiting display and drop the manual mark,
  // which both carry over to the next attempt.
  ResetReconnectPhase();
  MarkDisconnected();
  Log::Warning("Network: Connect attempt failed - {}", reason);
  DetachAndDestroyAllChannels();
  FireDisconnectEvents(reason);
  FireEvent(m_Host, ConnectGatewayCompleteEventArgs::Create(false));
  TryScheduleNextReconnect();
}

void TcpConnectionManager::ResetReconnectPhase() {
  // The routine stopped here may be the one that is running, as when the watchdog reports a
  // timeout. For that reason neither routine does anything after a call that can lead here.
  m_LateReconnect.Stop();
  m_ConnectWatchdog.Stop();
  m_ReconnectPhase = ReconnectPhase::Idle;
}

void TcpConnectionManager::CancelPendingReconnect() {
  // Has a delay or watchdog that still gets to run give up at its next check. The next
  // ReconnectServer clears it.
  m_ReconnectCancelled = true;
  m_ManualReconnect = false;
  ResetReconnectPhase();
  if (GameMain::Waiting) GameMain::Waiting->Hide();
}

void TcpConnectionManager::GiveUpAsUnreachable() {
  Log::Warning("Network: Unreachable, show reconnect failed dialog");
  ShowReconnectFailedDialog();
}

void TcpConnectionManager::ShowReconnectFailedDialog() {
  if (m_IsShowingReconnectFailedDialog)
    return Log::Info("Network: Reconnect failed dialog is already showing, skip this call");
  Log::Warning("Network: Showing reconnect failed dialog");
  // Stops what is under way and removes the waiting display before the dialog opens.
  CancelPendingReconnect();
  // From here on no reconnection starts until the dialog is answered or a channel connects after
  // all.
  m_IsShowingReconnectFailedDialog = true;

  auto options = std::make_shared<UIDialog::DialogOptions>(
      UIDialog::DialogOptions{.Title = Text("connectionerror4"), .Content = Text("connectionerror1")});
  // Without a session to return to, starting over is the only way on.
  if (IsLoggingIn()) {
    options->Type = static_cast<int>(UIDialog::DialogType::Single);
    options->CenterText = Text("connectionerror2");
    // Bound weakly, since the dialog may still be open when the manager is gone.
    options->OnAction = {weak_from_this(), [this](int) {
                           CloseReconnectFailedDialog();
                           GameMain::Restart();
                         }};
  } else {
    options->Type = static_cast<int>(UIDialog::DialogType::LeftRight);
    options->LeftText = Text("connectionerror2");
    options->RightText = Text("connectionerror3");
    options->OnAction = {weak_from_this(), &TcpConnectionManager::OnReconnectFailedAnswered};
  }
  // Kept so that OnNetworkConnected can close the form if a connection comes about while it is
  // open.
  m_DialogSerialId = UIDialog::Open(std::move(options), kDialogGroup);
}

void TcpConnectionManager::OnReconnectFailedAnswered(int button) {
  // Has to precede the retry: with the dialog mark still up, ReconnectServer would turn back.
  CloseReconnectFailedDialog();
  if (button == static_cast<int>(UIDialog::ButtonIndex::Right)) RetryReconnect();
  if (button == static_cast<int>(UIDialog::ButtonIndex::Left)) GameMain::Restart();
}

// The form closes itself once a button is pressed.
void TcpConnectionManager::CloseReconnectFailedDialog() {
  m_IsShowingReconnectFailedDialog = false;
  m_DialogSerialId = 0;
}

// This dialog does not raise the reconnect dialog's mark; the shutdown set by OnSignedInElsewhere
// holds reconnections back instead. Its one button restarts the game.
void TcpConnectionManager::ShowMultiDeviceError() const {
  UIDialog::Open(std::make_shared<UIDialog::DialogOptions>(
                     UIDialog::DialogOptions{.Type = static_cast<int>(UIDialog::DialogType::Single),
                                             .Title = Text("connectionerror4"),
                                             .Content = Text("tip_id_other_place"),
                                             .CenterText = Text("connectionerror2"),
                                             .OnAction = [](int) { GameMain::Restart(); }}),
                 kDialogGroup);
}

REFLECT(ConnectGatewayCompleteEventArgs, type) {
  type.StaticProperty("EventId", &ConnectGatewayCompleteEventArgs::EventId);
  type.Static("Create", &ConnectGatewayCompleteEventArgs::Create);
  type.ReadOnly("Success", &ConnectGatewayCompleteEventArgs::Success);
  type.Method("Clear", &ConnectGatewayCompleteEventArgs::Clear);
}

}  // namespace GamePlay
