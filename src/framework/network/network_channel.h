#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/network/network_channel_helper.h"
#include "runtime/core/callback.h"
#include "runtime/net/http_message.h"

namespace Framework {

enum class ServiceType { Tcp, TcpWithSyncReceive, WebSocket };

enum class NetworkErrorCode {
  Unknown,
  AddressFamilyError,
  SocketError,
  ConnectError,
  SendError,
  ReceiveError,
  SerializeError,
  DeserializePacketHeaderError,
  DeserializePacketError,
};

class NetworkChannel;

// The packets of one id that a channel received one after another in an update, for a handler that takes them
// together. They come in order; the batch ends early once the channel is closed or connects anew.
class PacketBatch {
 public:
  PacketBatch(const PacketBatch&) = delete;

  // Null at the end. The packet stays valid until the handler returns.
  Packet* Next();
  // The packet `count` places after the next one, or null where the run ends sooner: for reading ahead of it.
  Packet* Ahead(size_t count) const;

 private:
  friend NetworkChannel;
  PacketBatch(const NetworkChannel& channel, const std::vector<std::shared_ptr<Packet>>& packets, size_t first);

  const NetworkChannel& m_Channel;
  const std::vector<std::shared_ptr<Packet>>& m_Packets;
  const int m_Connection;
  const int m_Id;
  size_t m_Next;
};

// A named connection that sends one queued packet in each update and hands received ones to their handlers. It is
// shared, and keeps itself alive while it works: a handler or listener may close it, shut it down or let go of it.
// Main thread only.
class NetworkChannel : public std::enable_shared_from_this<NetworkChannel> {
 public:
  using PacketHandler = Runtime::Callback<void(NetworkChannel&, const std::shared_ptr<Packet>&)>;
  // One call for each run of packets of its id. What it leaves untaken is dropped, unless it fails: the rest of the
  // run then goes to it in another call.
  using BatchHandler = Runtime::Callback<void(NetworkChannel&, PacketBatch&)>;

  struct Listener {
    Runtime::Callback<void(NetworkChannel&)> onConnected;
    Runtime::Callback<void(NetworkChannel&, int code)> onClosed;
    Runtime::Callback<void(NetworkChannel&, int missCount)> onMissHeartBeat;
    // Without this, a failure is thrown.
    Runtime::Callback<void(NetworkChannel&, NetworkErrorCode, int socketError, const std::string&)> onError;
  };

  static std::shared_ptr<NetworkChannel> Create(std::string name, ServiceType type,
                                                std::shared_ptr<INetworkChannelHelper> helper, Listener listener);
  virtual ~NetworkChannel() = default;

  const std::string& Name() const { return m_Name; }
  ServiceType GetServiceType() const { return m_ServiceType; }
  virtual bool Connected() const = 0;
  // Whether it has failed or been closed since it was last told to connect.
  bool HasEnded() const { return m_Ended; }
  int SentPacketCount() const { return m_Traffic.sentCount; }
  int ReceivedPacketCount() const { return m_Traffic.receivedCount; }
  // Real seconds; 0 for no heartbeat.
  float HeartBeatInterval() const { return m_HeartBeatInterval; }
  void SetHeartBeatInterval(float seconds) { m_HeartBeatInterval = seconds; }

  // A packet id has one handler, of either kind.
  void RegisterHandler(int packetId, PacketHandler handler);
  void RegisterBatchHandler(int packetId, BatchHandler handler);

  // The first is for the TCP kinds, the second for a WebSocket. The other one throws.
  virtual void Connect(const std::string& ipAddress, int port);
  virtual void Connect(const std::string& url, Runtime::Http::Headers handshakeHeaders);
  void Send(std::shared_ptr<Packet> packet);
  // Packets that are still queued, in either direction, are dropped.
  void Close(int code);
  void Shutdown();
  void Update(float realElapseSeconds);

 protected:
  static constexpr int kGenericSocketError = -1;

  virtual bool HasTransport() const = 0;
  virtual void DropTransport() = 0;
  // For a transport that has to be asked whether it has connected.
  virtual void PollConnection() {}
  virtual void Transmit(Runtime::Bytes message) = 0;
  virtual void Receive() = 0;

  bool IsActive() const { return m_Active; }
  size_t HeaderLength() const { return m_Helper->PacketHeaderLength(); }
  void PrepareForConnecting();
  void OnOpened();
  // Each reports its own failure.
  std::shared_ptr<IPacketHeader> ReadHeader(std::string_view bytes);
  void ReadPacket(const IPacketHeader& header, std::string_view body);
  // With what the helper read ahead of the message.
  void ReadPacket(const IPacketHeader& header, std::string_view body,
                  std::unique_ptr<Runtime::WebSocket::Reading>& reading);
  INetworkChannelHelper& Helper() const { return *m_Helper; }
  // Both make the channel inactive; the second also reports.
  void MarkEnded();
  void Fail(NetworkErrorCode code, int socketError, const std::string& message);

 private:
  friend PacketBatch;

  struct Handlers {
    PacketHandler one;
    BatchHandler batch;
  };

  // What belongs to one connection.
  struct Traffic {
    std::deque<std::shared_ptr<Packet>> toSend;
    std::vector<std::shared_ptr<Packet>> received;
    int sentCount = 0;
    int receivedCount = 0;
    float heartBeatElapsed = 0;
    int heartBeatMisses = 0;
  };

  void SendNext();
  void DispatchReceived();
  // Answers where the packets that it has dispatched end.
  size_t Dispatch(const std::vector<std::shared_ptr<Packet>>& packets, size_t first);
  template <class Deserialize>
  void Keep(const Deserialize& deserialize);
  void ResetTraffic();
  void KeepHeartBeat(float seconds);
  // Runs for every packet, so it takes the step as it is rather than wrapped.
  template <class Step>
  bool Attempt(NetworkErrorCode code, int socketError, const Step& step);
  void Report(NetworkErrorCode code, int socketError, const std::string& message);

  std::string m_Name;
  ServiceType m_ServiceType = ServiceType::Tcp;
  std::shared_ptr<INetworkChannelHelper> m_Helper;
  Listener m_Listener;
  std::unordered_map<int, Handlers> m_Handlers;
  Traffic m_Traffic;
  int m_Connection = 0;  // counts the resets of m_Traffic
  // The storage of the last dispatch, kept for the next.
  std::vector<std::shared_ptr<Packet>> m_Dispatched;
  float m_HeartBeatInterval = 30;
  bool m_Active = false;
  bool m_Ended = false;
};

}  // namespace Framework
