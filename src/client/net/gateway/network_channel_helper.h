#pragma once

#include "framework/network/network_channel_helper.h"

namespace GamePlay {

class SCPacketHeader;

// The gateway's framing: a request is its bare envelope, a reply is its length in four bytes, most significant first,
// and then its envelope. Each channel owns one. Received packets go to GameMain::MsgProcessor a batch at a time.
class NetworkChannelHelper final : public Framework::INetworkChannelHelper {
 public:
  static constexpr uint32_t MaxPacketSize = 1 << 20;

  int PacketHeaderLength() const override { return 4; }
  // Hands what the channel receives to GameMain::MsgProcessor.
  void Initialize(const std::shared_ptr<Framework::NetworkChannel>& channel) override;
  void Shutdown() override {}
  void PrepareForConnecting() override {}
  // TcpComponent keeps a heartbeat of its own.
  bool SendHeartBeat() override { return true; }

  bool Serialize(const Framework::Packet& packet, Runtime::Bytes& destination) override;
  std::shared_ptr<Framework::IPacketHeader> DeserializePacketHeader(std::string_view source) override;
  std::shared_ptr<Framework::Packet> DeserializePacket(const Framework::IPacketHeader& header,
                                                       std::string_view source) override;
  // Envelopes are parsed on the network thread.
  Runtime::WebSocket::Reader MakeReader() const override;
  std::shared_ptr<Framework::Packet> DeserializeRead(const Framework::IPacketHeader& header, std::string_view source,
                                                     std::unique_ptr<Reading>& reading) override;

 private:
  // Read for each reply and dropped right after it, so one does for all.
  std::shared_ptr<SCPacketHeader> m_Header;
};

}  // namespace GamePlay
