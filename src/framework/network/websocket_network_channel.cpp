/*
 * Carries packets over a WebSocket, one per message. Connect wires the socket's callbacks to this
 * channel, and Receive lets the socket dispatch its messages to OnMessage, or to OnRead with what
 * the helper's reader prepared. Both split off the header through ReadMessageHeader and give the
 * rest to ReadPacket.
 */
#include "framework/network/websocket_network_channel.h"

#include "runtime/core/error.h"
#include "runtime/os/app_settings.h"

namespace Framework {

using namespace Runtime;

namespace {

// Read anew for each connection. A bad value throws inside Connect's try block, so it ends the
// channel just as an unusable URL does.
size_t InboxLimit() {
  const int limit = AppSettings::Int("gateway.inboxLimit", static_cast<int>(WebSocket::kDefaultInboxLimit));
  if (limit < 1) throw Error("The setting 'gateway.inboxLimit' must be a positive number of bytes, not {}.", limit);
  return static_cast<size_t>(limit);
}

}  // namespace

bool WebsocketNetworkChannel::Connected() const {
  return m_WebSocket && m_WebSocket->GetState() == WebSocket::State::Open;
}

void WebsocketNetworkChannel::Connect(const std::string& url, Http::Headers handshakeHeaders) {
  const auto self = std::static_pointer_cast<WebsocketNetworkChannel>(shared_from_this());
  PrepareForConnecting();
  WebSocket::Listener listener{.onOpened = {self, &WebsocketNetworkChannel::OnOpened},
                               .onMessage = {self, &WebsocketNetworkChannel::OnMessage},
                               .onError = {self, &WebsocketNetworkChannel::OnTransportError},
                               .onClosed = {self, &WebsocketNetworkChannel::Close}};
  // onRead is set only when the helper makes a reader; the default helper makes none.
  if ((listener.read = Helper().MakeReader())) listener.onRead = {self, &WebsocketNetworkChannel::OnRead};
  try {
    m_WebSocket.emplace(url, std::move(handshakeHeaders), std::move(listener), InboxLimit());
  } catch (const std::exception&) {
    // The caller gets the exception itself, so the channel is only marked as ended and the error
    // listener is not called.
    MarkEnded();
    throw;
  }
}

std::shared_ptr<IPacketHeader> WebsocketNetworkChannel::ReadMessageHeader(std::string_view message) {
  if (message.empty()) {
    Close(0);
    return nullptr;
  }
  // A message too short for a header, say 3 bytes where 4 are needed, is skipped without an error
  // and the channel stays open.
  return message.size() < HeaderLength() ? nullptr : ReadHeader(message.substr(0, HeaderLength()));
}

void WebsocketNetworkChannel::OnMessage(std::string_view message) {
  if (const auto header = ReadMessageHeader(message)) {
    // The body runs to the end of the message: 12 bytes with a 4-byte header leave 8. PacketLength
    // only decides whether there is a body at all.
    ReadPacket(*header, header->PacketLength() == 0 ? "" : message.substr(HeaderLength()));
  }
}

void WebsocketNetworkChannel::OnRead(std::string_view message, std::unique_ptr<WebSocket::Reading>& reading) {
  if (const auto header = ReadMessageHeader(message)) {
    ReadPacket(*header, header->PacketLength() == 0 ? "" : message.substr(HeaderLength()), reading);
  }
}

void WebsocketNetworkChannel::OnTransportError(const std::string& message) {
  Fail(NetworkErrorCode::ConnectError, kGenericSocketError, message);
}

}  // namespace Framework
