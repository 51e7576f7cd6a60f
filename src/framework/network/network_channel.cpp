/*
 * Carries packets between the game and a transport, with a helper to serialize them and a listener
 * to hear of events. Send only queues; Update does the work in a fixed order: poll, send, receive,
 * dispatch, heartbeat. Received packets wait in a list until dispatch hands them to the handler
 * for their id. A counter, m_Connection, changes whenever the traffic is reset, which is how a
 * dispatch under way notices that its connection is gone.
 */
#include "framework/network/network_channel.h"

#include <algorithm>

#include "framework/network/tcp_network_channel.h"
#include "framework/network/websocket_network_channel.h"
#include "runtime/core/console.h"
#include "runtime/core/error.h"

namespace Framework {

using namespace Runtime;

std::shared_ptr<NetworkChannel> NetworkChannel::Create(std::string name, ServiceType type,
                                                       std::shared_ptr<INetworkChannelHelper> helper,
                                                       Listener listener) {
  if (!helper || helper->PacketHeaderLength() <= 0) throw Error("The helper of the channel '{}' is invalid.", name);
  std::shared_ptr<NetworkChannel> channel;
  if (type == ServiceType::WebSocket) {
    channel = std::make_shared<WebsocketNetworkChannel>();
  } else {
    channel = std::make_shared<TcpNetworkChannel>();
  }
  channel->m_Name = std::move(name);
  channel->m_ServiceType = type;
  channel->m_Helper = std::move(helper);
  channel->m_Listener = std::move(listener);
  // Last, so that the helper gets a channel with its name, type and listener in place.
  channel->m_Helper->Initialize(channel);
  return channel;
}

// A batch is a run of neighbouring packets with one id. For the ids 7, 7, 9 a batch from index 0
// yields two packets and then null, with m_Next at 2.
PacketBatch::PacketBatch(const NetworkChannel& channel, const std::vector<std::shared_ptr<Packet>>& packets,
                         size_t first)
    : m_Channel(channel),
      m_Packets(packets),
      m_Connection(channel.m_Connection),
      m_Id(packets[first]->Id()),
      m_Next(first) {}

Packet* PacketBatch::Next() {
  if (m_Next == m_Packets.size() || m_Channel.m_Connection != m_Connection || m_Packets[m_Next]->Id() != m_Id) {
    return nullptr;
  }
  // The list keeps ownership and the packet is released after the dispatch, so a handler must not
  // hold on to the pointer.
  return m_Packets[m_Next++].get();
}

Packet* PacketBatch::Ahead(size_t count) const {
  // Ahead(0) is the packet that Next would return; looking ahead does not move the batch.
  const size_t index = m_Next + count;
  if (index >= m_Packets.size() || m_Channel.m_Connection != m_Connection || m_Packets[index]->Id() != m_Id) {
    return nullptr;
  }
  return m_Packets[index].get();
}

void NetworkChannel::RegisterHandler(int packetId, PacketHandler handler) {
  // The whole entry is replaced, so an id has either a single or a batch handler, whichever was
  // registered last.
  m_Handlers[packetId] = {.one = std::move(handler)};
}

void NetworkChannel::RegisterBatchHandler(int packetId, BatchHandler handler) {
  m_Handlers[packetId] = {.batch = std::move(handler)};
}

void NetworkChannel::Connect(const std::string&, int) { throw Error("Not supported yet"); }

void NetworkChannel::Connect(const std::string&, Http::Headers) { throw Error("Not supported yet"); }

void NetworkChannel::PrepareForConnecting() {
  m_Active = m_Ended = false;
  m_Helper->PrepareForConnecting();
}

void NetworkChannel::ResetTraffic() {
  m_Traffic = {};
  // Closing and reopening within one handler counts up twice, so the new connection is not
  // mistaken for the old one.
  ++m_Connection;
}

void NetworkChannel::OnOpened() {
  // Reset before the listener is told, or packets that it sends from onConnected would be dropped.
  ResetTraffic();
  m_Active = true;
  m_Listener.onConnected(*this);
}

void NetworkChannel::Send(std::shared_ptr<Packet> packet) {
  if (!HasTransport()) return Report(NetworkErrorCode::SendError, 0, "You must connect first.");
  if (!m_Active) return Report(NetworkErrorCode::SendError, 0, "Socket is not active.");
  if (!packet) return Report(NetworkErrorCode::SendError, 0, "Packet is invalid.");
  m_Traffic.toSend.push_back(std::move(packet));
}

void NetworkChannel::Close(int code) {
  if (!HasTransport()) return;
  // Keeps the channel alive until the end of the call, even if the listener lets go of the last
  // other owner.
  const auto alive = shared_from_this();
  MarkEnded();
  ResetTraffic();
  DropTransport();
  // Told last, so that a listener which connects anew does not have its new connection torn down
  // here.
  m_Listener.onClosed(*this, code);
}

void NetworkChannel::Shutdown() {
  const auto alive = shared_from_this();
  Close(0);
  m_Handlers.clear();
  m_Helper->Shutdown();
}

void NetworkChannel::Update(float realElapseSeconds) {
  const auto alive = shared_from_this();
  PollConnection();
  // The flag is asked again before each step, since any of them may end the channel. Dispatch runs
  // regardless, so packets that came in before a failure still reach their handlers.
  if (m_Active) SendNext();
  if (m_Active) Receive();
  DispatchReceived();
  if (m_Active && m_HeartBeatInterval > 0) KeepHeartBeat(realElapseSeconds);
}

template <class Step>
bool NetworkChannel::Attempt(NetworkErrorCode code, int socketError, const Step& step) {
  try {
    step();
    return true;
  } catch (const std::exception& error) {
    // An exception ends the channel, whereas a plain Report leaves it active.
    Fail(code, socketError, error.what());
    return false;
  }
}

void NetworkChannel::SendNext() {
  if (m_Traffic.toSend.empty()) return;
  const std::shared_ptr<Packet> packet = std::move(m_Traffic.toSend.front());
  // Taken off the queue before it is serialized, so a packet that fails is not tried again. One
  // packet goes out per update.
  m_Traffic.toSend.pop_front();

  Bytes message;
  bool serialized = false;
  if (!Attempt(NetworkErrorCode::SerializeError, 0, [&] { serialized = m_Helper->Serialize(*packet, message); }))
    return;
  if (!serialized) return Report(NetworkErrorCode::SerializeError, 0, "Serialized packet failure.");
  if (m_Active && Attempt(NetworkErrorCode::SendError, kGenericSocketError, [&] { Transmit(std::move(message)); })) {
    ++m_Traffic.sentCount;
  }
}

std::shared_ptr<IPacketHeader> NetworkChannel::ReadHeader(std::string_view bytes) {
  constexpr auto kCode = NetworkErrorCode::DeserializePacketHeaderError;
  std::shared_ptr<IPacketHeader> header;
  if (!Attempt(kCode, 0, [&] { header = m_Helper->DeserializePacketHeader(bytes); })) return nullptr;
  // A length of 0 is valid and means a packet without a body. A missing header or a negative
  // length is reported, but does not end the channel.
  if (header && header->PacketLength() >= 0) return header;
  Report(kCode, 0, "Packet header is invalid.");
  return nullptr;
}

template <class Deserialize>
void NetworkChannel::Keep(const Deserialize& deserialize) {
  // Done before deserializing, so even a packet that cannot be read counts as a sign of life.
  m_Traffic.heartBeatMisses = 0;
  ++m_Traffic.receivedCount;
  std::shared_ptr<Packet> packet;
  Attempt(NetworkErrorCode::DeserializePacketError, 0, [&] { packet = deserialize(); });
  // A null packet is dropped without a report.
  if (packet && m_Active) m_Traffic.received.push_back(std::move(packet));
}

void NetworkChannel::ReadPacket(const IPacketHeader& header, std::string_view body) {
  Keep([&] { return m_Helper->DeserializePacket(header, body); });
}

void NetworkChannel::ReadPacket(const IPacketHeader& header, std::string_view body,
                                std::unique_ptr<WebSocket::Reading>& reading) {
  Keep([&] { return m_Helper->DeserializeRead(header, body, reading); });
}

// Two vectors take turns, so their storage is reused: new packets gather in one while the other is
// dispatched.
void NetworkChannel::DispatchReceived() {
  // Taken out whole: a handler may close the channel, which drops what has not been dispatched, or connect anew.
  std::vector<std::shared_ptr<Packet>> packets = std::exchange(m_Traffic.received, std::move(m_Dispatched));
  const int connection = m_Connection;
  for (size_t next = 0; next < packets.size() && m_Connection == connection;) next = Dispatch(packets, next);
  // All of them, including those left over when a handler changed the connection.
  for (std::shared_ptr<Packet>& packet : packets) ReferencePool::Release(std::move(packet));
  packets.clear();
  m_Dispatched = std::move(packets);
}

// Answers the index at which dispatch goes on: the next packet after a single handler, or the end
// of the run after a batch handler.
size_t NetworkChannel::Dispatch(const std::vector<std::shared_ptr<Packet>>& packets, size_t first) {
  const std::shared_ptr<Packet>& packet = packets[first];
  const auto handlers = m_Handlers.find(packet->Id());
  if (handlers == m_Handlers.end() || !handlers->second.batch) {
    Guarded([&] {
      // Thrown inside Guarded, so a packet without a handler is treated like a handler's error and
      // the next one still gets its turn.
      if (handlers == m_Handlers.end())
        throw Error("The channel '{}' has no handler for packet {}.", m_Name, packet->Id());
      handlers->second.one(*this, packet);
    });
    return first + 1;
  }
  // A copy: the handler may register another.
  const BatchHandler handler = handlers->second.batch;
  PacketBatch batch(*this, packets, first);
  // After an error the rest of the run goes to the handler again; what it leaves when it returns is dropped.
  if (!Guarded([&] { handler(*this, batch); })) return std::max(batch.m_Next, first + 1);
  while (batch.Next()) {
  }
  return batch.m_Next;
}

void NetworkChannel::KeepHeartBeat(float seconds) {
  m_Traffic.heartBeatElapsed += seconds;
  if (m_Traffic.heartBeatElapsed < m_HeartBeatInterval) return;
  m_Traffic.heartBeatElapsed = 0;
  // The count from before this beat. With nothing received, the first beat sees 0 and stays quiet,
  // and the second reports 1. Keep sets it back to 0.
  const int misses = m_Traffic.heartBeatMisses++;
  if (m_Helper->SendHeartBeat() && misses > 0) m_Listener.onMissHeartBeat(*this, misses);
}

void NetworkChannel::MarkEnded() {
  m_Active = false;
  m_Ended = true;
}

void NetworkChannel::Fail(NetworkErrorCode code, int socketError, const std::string& message) {
  // Marked before the report, so a listener that calls Send from onError is refused. The transport
  // itself stays until Close.
  MarkEnded();
  Report(code, socketError, message);
}

void NetworkChannel::Report(NetworkErrorCode code, int socketError, const std::string& message) {
  // Without an onError the message is thrown to whoever called, such as the caller of Send.
  if (!m_Listener.onError) throw Error(message);
  m_Listener.onError(*this, code, socketError, message);
}

}  // namespace Framework
