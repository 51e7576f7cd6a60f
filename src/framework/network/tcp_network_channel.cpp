/*
 * Turns a TCP byte stream into packets: PollConnection waits for the socket to open, Receive
 * appends new bytes, and ReadWholePackets cuts them into headers and bodies. An incomplete piece
 * waits in m_Unread, and a header whose body is still due in m_Header. Both belong to one
 * connection, so Connect clears them.
 */
#include "framework/network/tcp_network_channel.h"

namespace Framework {

using namespace Runtime;

constexpr size_t kMostBytesPerUpdate = size_t{1} << 20;

bool TcpNetworkChannel::Connected() const { return m_Socket && m_Socket->GetState() == TcpSocket::State::Open; }

void TcpNetworkChannel::Connect(const std::string& ipAddress, int port) {
  PrepareForConnecting();
  m_Unread.clear();
  m_Header.reset();
  try {
    m_Socket.emplace(ipAddress, port);
  } catch (const Error& error) {
    Fail(NetworkErrorCode::ConnectError, kGenericSocketError, error.what());
  }
}

void TcpNetworkChannel::PollConnection() {
  if (!m_Socket || m_Socket->GetState() != TcpSocket::State::Connecting) return;
  try {
    if (m_Socket->Poll() == TcpSocket::State::Connecting) return;
  } catch (const SocketError& error) {
    return Fail(NetworkErrorCode::ConnectError, error.Code(), error.what());
  }
  OnOpened();
}

void TcpNetworkChannel::Receive() {
  try {
    // First, so that what came before a hang-up has been dispatched in an earlier update.
    if (m_Socket->Poll() == TcpSocket::State::Closed) return Close(0);
    m_Unread += m_Socket->Receive(kMostBytesPerUpdate);
  } catch (const SocketError& error) {
    return Fail(NetworkErrorCode::ReceiveError, error.Code(), error.what());
  }
  ReadWholePackets();
}

void TcpNetworkChannel::ReadWholePackets() {
  // Taken out first: a listener may connect anew.
  const Bytes bytes = std::exchange(m_Unread, {});
  std::string_view rest = bytes;
  while (IsActive()) {
    // With a 4-byte header that names 8 bytes, 10 unread bytes give the header and leave 6 waiting
    // for 2 more. A length of 0 passes at once with an empty body.
    const size_t length = m_Header ? m_Header->PacketLength() : HeaderLength();
    if (rest.size() < length) break;
    const std::string_view piece = rest.substr(0, length);
    rest.remove_prefix(length);
    if (const auto header = std::exchange(m_Header, nullptr)) {
      ReadPacket(*header, piece);
    } else if (!(m_Header = ReadHeader(piece)) && IsActive()) {
      MarkEnded();  // there is no telling where the next packet begins
    }
  }
  // Once inactive, the rest is dropped, as it must not mix with a new connection's bytes.
  if (IsActive()) m_Unread = rest;
}

}  // namespace Framework
