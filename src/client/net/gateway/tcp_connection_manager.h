#pragma once

#include <memory>
#include <set>
#include <string>

#include "framework/network/network_events.h"
#include "runtime/scene/routine.h"

namespace GamePlay {

class TcpComponent;

// Fired when a connection opens, and when an attempt to reconnect fails.
struct ConnectGatewayCompleteEventArgs final : Framework::EventArgsOf<ConnectGatewayCompleteEventArgs> {
  static std::shared_ptr<ConnectGatewayCompleteEventArgs> Create(bool success);
  void Clear() override { Success = false; }

  bool Success = false;
};

// Creates the gateway's channels, knows which is live, and reconnects: a few attempts, each after a delay and under a
// watchdog, after which the player has to decide. The scripts open the first connection. TcpComponent owns it, and
// runs its routines.
class TcpConnectionManager final : public std::enable_shared_from_this<TcpConnectionManager> {
 public:
  using Channel = std::shared_ptr<Framework::NetworkChannel>;

  enum class ReconnectPhase { Idle, Preparing, Connecting };

  static constexpr char NetworkChannelName[] = "Game";

  explicit TcpConnectionManager(Runtime::Handle<TcpComponent> host) : m_Host(host) {}

  void Initialize();
  void ApplyConfig(int reconnectCount, float reconnectDelay, float connectTimeoutFast, float connectTimeout);
  // The other components may be gone by then.
  void Dispose();

  const Channel& GameChannel() const { return m_GameTcpChannel; }
  bool IsReconnecting() const { return m_ReconnectPhase != ReconnectPhase::Idle; }
  bool IsShowingReconnectFailedDialog() const { return m_IsShowingReconnectFailedDialog; }

  // Over a WebSocket, which throws for a URL that cannot be used; and over plain TCP. The channel is live once it
  // opens.
  void CreateGatewayConnect(const std::string& url);
  void CreateGatewayConnect(const std::string& gatewayIpAddress, int gatewayPort);
  void DisconnectChannel();
  void ResetChannelSet() { m_Channels.clear(); }

  // Without a channel, the live one is meant.
  void OnConnectionLost(Channel channel, std::string_view reason, bool tryReconnect);
  void ReconnectServer();
  void CancelPendingReconnect();

 private:
  Runtime::Routine LateInit();
  template <class Visit>
  static void ForEachHandler(Visit visit);
  void SubscribeNetworkEvents();
  void UnsubscribeNetworkEvents();

  void OnNetworkConnected(const Framework::NetworkConnectedEventArgs& event);
  void OnNetworkClosed(const Framework::NetworkClosedEventArgs& event);
  void OnNetworkError(const Framework::NetworkErrorEventArgs& event);
  void OnNetworkCustomError(const Framework::NetworkCustomErrorEventArgs& event);
  void OnChannelFailed(const Channel& channel, std::string_view reason);
  void OnSignedInElsewhere(const Channel& channel);

  Channel CreateChannel(const std::string& address, Framework::ServiceType type);
  bool IsOurChannel(const Channel& channel) const;
  void DestroyChannel(Channel channel);
  void DetachAndDestroyAllChannels();
  void MarkDisconnected() const;
  void FireDisconnectEvents(std::string_view reason) const;

  void TryScheduleNextReconnect();
  Runtime::Routine DelayedReconnect();
  void StartAttempt();
  bool ShouldAbortReconnect() const;
  void ResetReconnectPhase();
  Runtime::Routine ConnectWatchdogCoroutine();
  float GetActiveConnectTimeout() const { return m_ManualReconnect ? m_ConnectTimeout : m_ConnectTimeoutFast; }
  void CompleteConnectAttempt(std::string_view reason);
  void GiveUpAsUnreachable();
  void ShowReconnectFailedDialog();
  void OnReconnectFailedAnswered(int button);
  void CloseReconnectFailedDialog();
  // The player's answer to a failed reconnection: a new series of attempts, under the more patient watchdog.
  void RetryReconnect();
  void ShowMultiDeviceError() const;

  const Runtime::Handle<TcpComponent> m_Host;
  int m_ReConnectCount = 3;
  float m_ReconnectDelay = 0.5f;
  float m_ConnectTimeoutFast = 4;
  float m_ConnectTimeout = 15;

  ReconnectPhase m_ReconnectPhase = ReconnectPhase::Idle;
  bool m_IsShowingReconnectFailedDialog = false;
  bool m_ManualReconnect = false;
  bool m_ReconnectCancelled = false;
  int m_DialogSerialId = 0;  // of the reconnect-failed dialog
  Channel m_GameTcpChannel;
  std::set<Channel> m_Channels;
  Runtime::RoutineHandle m_LateInit;
  Runtime::RoutineHandle m_LateReconnect;
  Runtime::RoutineHandle m_ConnectWatchdog;
};

}  // namespace GamePlay
