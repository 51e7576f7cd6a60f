#pragma once

#include <optional>

#include "framework/network/network_channel.h"
#include "runtime/net/web_socket.h"

namespace Framework {

// A channel on which every binary message is exactly one packet. An empty message closes it.
class WebsocketNetworkChannel final : public NetworkChannel {
 public:
  bool Connected() const override;
  using NetworkChannel::Connect;
  // Throws for a URL that cannot be used.
  void Connect(const std::string& url, Runtime::Http::Headers handshakeHeaders) override;

 private:
  bool HasTransport() const override { return m_WebSocket.has_value(); }
  void DropTransport() override { m_WebSocket.reset(); }
  void Transmit(Runtime::Bytes message) override { m_WebSocket->Send(std::move(message)); }
  void Receive() override { m_WebSocket->DispatchMessages(); }

  void OnMessage(std::string_view message);
  void OnRead(std::string_view message, std::unique_ptr<Runtime::WebSocket::Reading>& reading);
  // Answers the packet's header, or null when the message holds none.
  std::shared_ptr<IPacketHeader> ReadMessageHeader(std::string_view message);
  void OnTransportError(const std::string& message);

  std::optional<Runtime::WebSocket> m_WebSocket;
};

}  // namespace Framework
