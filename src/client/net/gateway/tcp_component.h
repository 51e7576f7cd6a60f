#pragma once

#include <memory>
#include <optional>
#include <string>

#include "framework/base/framework_component.h"
#include "runtime/core/text.h"

namespace GamePlay {

class CSPacket;
class TcpConnectionManager;

// The way to the game server: it numbers and sends requests, keeps the heartbeat and owns the connection, which is a
// WebSocket in spite of the name. It lives in the start scene.
//
// No reply clears the count of missed heartbeats: the scripts reset the session's HeartBeatState when they handle one.
class TcpComponent final : public Framework::FrameworkComponent {
 public:
  TcpComponent();

  // Takes the "Network.*" keys of the configuration.
  void ApplyNetworkConfig();
  TcpConnectionManager& Connection() const { return *m_Connection; }

  std::shared_ptr<CSPacket> GeneratePacket(std::string routerId, std::string_view actionId,
                                           std::optional<Runtime::Bytes> bytes);
  int GenerateMessageId();
  // Queues it, or logs why not and answers false. One packet leaves in each frame.
  bool SendGameRequest(std::shared_ptr<CSPacket> packet, bool isForeground);
  bool IsReadyToSend() const { return !FindConnectionObstacle(); }

  void StartHeartBeat();
  void OnTransportConnected() { StartHeartBeat(); }
  void StopHeartbeatInternal();
  bool SendHeartBeat();

  // The channel itself stays open.
  void DisableNetwork();
  void EnableNetwork();
  void Shutdown(bool value) { m_IsShutdown = value; }
  bool IsShutdown() const { return m_IsShutdown; }

  bool CanReconnect = true;

 private:
  REFLECTED(TcpComponent);

  struct Obstacle {
    std::string_view reason;
    bool losesConnection = false;
  };

  void Awake() override;
  void OnDestroy() override;
  void OnPause(bool paused);

  std::optional<Obstacle> FindConnectionObstacle() const;
  void Reject(int messageId, Obstacle obstacle, bool isForeground);

  // It runs on another component, which may outlive this one.
  static Runtime::Routine KeepHeartBeat(Runtime::Handle<TcpComponent> self);
  void StepHeartBeat();
  bool Beat();
  Runtime::Routine ProbeAfterResume();
  void ReportLost(std::string_view reason);

  float m_GameRequestWaitStep = 3;
  float m_HeartBeatInterval = 5;
  int m_HeartBeatMissCount = 3;
  int m_ReConnectCount = 3;
  float m_ReconnectDelay = 0.5f;
  float m_ConnectTimeoutFast = 4;
  float m_ConnectTimeout = 15;
  int m_MessageId = 0;

  const std::shared_ptr<TcpConnectionManager> m_Connection;
  bool m_IsShutdown = false;
};

}  // namespace GamePlay
