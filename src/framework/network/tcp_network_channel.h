#pragma once

#include <optional>

#include "framework/network/network_channel.h"
#include "runtime/net/socket.h"

namespace Framework {

// A channel over a stream of bytes, in which each packet is a header followed by as much body as that names.
class TcpNetworkChannel final : public NetworkChannel {
 public:
  bool Connected() const override;
  using NetworkChannel::Connect;
  void Connect(const std::string& ipAddress, int port) override;

 private:
  bool HasTransport() const override { return m_Socket.has_value(); }
  void DropTransport() override { m_Socket.reset(); }
  void PollConnection() override;
  void Transmit(Runtime::Bytes message) override { m_Socket->Send(message); }
  void Receive() override;

  void ReadWholePackets();

  std::optional<Runtime::TcpSocket> m_Socket;
  Runtime::Bytes m_Unread;
  std::shared_ptr<IPacketHeader> m_Header;  // of the packet whose body is awaited
};

}  // namespace Framework
