#pragma once

#include <memory>
#include <string_view>

#include "framework/events/event_args.h"
#include "runtime/core/text.h"
#include "runtime/net/web_socket.h"

// What a game supplies to a network channel: its packets, and how they look on the wire.
namespace Framework {

class NetworkChannel;

// Its id selects the handler of a received packet, which goes to the reference pool once it has been handled.
class Packet : public EventArgs {};

class IPacketHeader {
 public:
  virtual ~IPacketHeader() = default;

  virtual int PacketLength() const = 0;
};

class INetworkChannelHelper {
 public:
  virtual ~INetworkChannelHelper() = default;

  virtual int PacketHeaderLength() const = 0;
  virtual void Initialize(const std::shared_ptr<NetworkChannel>& channel) = 0;
  virtual void Shutdown() = 0;
  virtual void PrepareForConnecting() = 0;
  virtual bool SendHeartBeat() = 0;
  virtual bool Serialize(const Packet& packet, Runtime::Bytes& destination) = 0;
  // Null refuses: a refused header is an error of the channel, a refused packet is only dropped.
  virtual std::shared_ptr<IPacketHeader> DeserializePacketHeader(std::string_view source) = 0;
  virtual std::shared_ptr<Packet> DeserializePacket(const IPacketHeader& header, std::string_view source) = 0;

  // Optional, for a channel whose transport has a thread of its own: a reader that does there what can be done with a
  // whole received message, header included, before the main thread sees it. Running on that thread, it holds nothing
  // of the main thread's, and may use an earlier reading again. The reading then reaches DeserializeRead, in place of
  // DeserializePacket, with the same message; what is left in it is used again.
  using Reading = Runtime::WebSocket::Reading;
  virtual Runtime::WebSocket::Reader MakeReader() const { return {}; }
  virtual std::shared_ptr<Packet> DeserializeRead(const IPacketHeader& header, std::string_view source,
                                                  std::unique_ptr<Reading>& /*reading*/) {
    return DeserializePacket(header, source);
  }
};

}  // namespace Framework
