#pragma once

#include <memory>
#include <string_view>

#include "framework/events/event_args.h"
#include "runtime/core/text.h"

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
};

}  // namespace Framework
