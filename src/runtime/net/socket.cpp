#include "runtime/net/socket.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <system_error>

namespace Runtime {
namespace {

constexpr size_t kLargestDatagram = 65536;
constexpr size_t kMostUnsentBytes = size_t{8} << 20;

uint16_t CheckedPort(int port) {
  if (port < 0 || port > 65535) throw Error("The port {} is outside 0 to 65535.", port);
  return static_cast<uint16_t>(port);
}

bool MustTryLater() { return errno == EAGAIN || errno == EINTR; }

}  // namespace

SocketError::SocketError(int code) : Error(std::generic_category().message(code)), m_Code(code) {}

std::string SocketError::CodeName() const {
  const char* name = strerrorname_np(m_Code);
  return name ? name : std::to_string(m_Code);
}

bool IsIpAddress(const std::string& text) {
  in6_addr address;
  return inet_pton(AF_INET, text.c_str(), &address) == 1 || inet_pton(AF_INET6, text.c_str(), &address) == 1;
}

SocketHandle::SocketHandle(int family, int type) : m_Handle(socket(family, type | SOCK_NONBLOCK | SOCK_CLOEXEC, 0)) {
  if (m_Handle < 0) throw SocketError(errno);
}

SocketHandle::~SocketHandle() { close(m_Handle); }

void SocketHandle::Enable(int level, int option) const {
  const int on = 1;
  setsockopt(m_Handle, level, option, &on, sizeof on);
}

UdpSocket::UdpSocket(int port) : m_Handle(AF_INET, SOCK_DGRAM) {
  m_Handle.Enable(SOL_SOCKET, SO_BROADCAST);
  const sockaddr_in address{.sin_family = AF_INET, .sin_port = htons(CheckedPort(port)), .sin_addr = {INADDR_ANY}};
  if (bind(m_Handle.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) throw SocketError(errno);
}

int UdpSocket::Port() const {
  sockaddr_in address{};
  socklen_t size = sizeof address;
  getsockname(m_Handle.Get(), reinterpret_cast<sockaddr*>(&address), &size);
  return ntohs(address.sin_port);
}

std::optional<UdpSocket::Datagram> UdpSocket::Receive() {
  Bytes data(kLargestDatagram, '\0');
  sockaddr_in sender{};
  socklen_t size = sizeof sender;
  const ssize_t count =
      recvfrom(m_Handle.Get(), data.data(), data.size(), 0, reinterpret_cast<sockaddr*>(&sender), &size);
  if (count < 0 && MustTryLater()) return std::nullopt;
  if (count < 0) throw SocketError(errno);
  char address[INET_ADDRSTRLEN];
  return Datagram{data.substr(0, count), inet_ntop(AF_INET, &sender.sin_addr, address, sizeof address)};
}

// The addresses of a host, of which `next` is the first that has not been tried.
struct TcpSocket::Lookup {
  ~Lookup() {
    if (addresses) freeaddrinfo(addresses);
  }

  void Run(const std::string& host, uint16_t port) {
    const addrinfo hints{.ai_flags = AI_NUMERICSERV, .ai_socktype = SOCK_STREAM};
    if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &addresses) == 0) next = addresses;
    done = true;
  }

  addrinfo* addresses = nullptr;
  const addrinfo* next = nullptr;
  std::atomic<bool> done = false;
};

TcpSocket::TcpSocket(std::string host, int port) : m_Lookup(std::make_shared<Lookup>()) {
  const auto lookUp = [lookup = m_Lookup, host, port = CheckedPort(port)] { lookup->Run(host, port); };
  if (IsIpAddress(host)) {
    lookUp();
  } else {
    Workers::Run(lookUp);
  }
}

TcpSocket::State TcpSocket::Poll() {
  if (m_State == State::Connecting && m_Lookup->done) AdvanceConnection();
  if (m_State == State::Open) {
    Flush();
    DetectHangUp();
  }
  return m_State;
}

void TcpSocket::AdvanceConnection() {
  int failure = m_Handle ? 0 : EHOSTUNREACH;
  while (true) {
    if (failure != 0) {
      if (!m_Lookup->next) Fail(failure);
      if ((failure = StartNextAddress()) != 0) continue;
    }
    pollfd watch{.fd = m_Handle->Get(), .events = POLLOUT};
    if (poll(&watch, 1, 0) <= 0) return;
    socklen_t size = sizeof failure;
    getsockopt(m_Handle->Get(), SOL_SOCKET, SO_ERROR, &failure, &size);
    if (failure == 0) break;
  }
  m_State = State::Open;
  m_Awaited.reset();
}

// Answers why it failed at once, or 0.
int TcpSocket::StartNextAddress() {
  const addrinfo& address = *std::exchange(m_Lookup->next, m_Lookup->next->ai_next);
  try {
    m_Handle.emplace(address.ai_family, SOCK_STREAM);
  } catch (const SocketError& error) {
    return error.Code();
  }
  m_Handle->Enable(IPPROTO_TCP, TCP_NODELAY);
  return connect(m_Handle->Get(), address.ai_addr, address.ai_addrlen) == 0 || errno == EINPROGRESS ? 0 : errno;
}

void TcpSocket::Send(std::string_view data) {
  if (m_State != State::Open) throw SocketError(ENOTCONN);
  if (m_Unsent.size() > kMostUnsentBytes) Fail(ENOBUFS);
  m_Unsent += data;
  Flush();
}

void TcpSocket::Flush() {
  if (m_Unsent.empty()) return;
  const ssize_t count = send(m_Handle->Get(), m_Unsent.data(), m_Unsent.size(), MSG_NOSIGNAL);
  if (count < 0 && !MustTryLater()) Fail(errno);
  if (count > 0) m_Unsent.erase(0, count);
}

Bytes TcpSocket::Receive(size_t limit) {
  int waiting = 0;
  if (m_State != State::Open || ioctl(m_Handle->Get(), FIONREAD, &waiting) != 0 || waiting <= 0) return {};
  Bytes data(std::min<size_t>(waiting, limit), '\0');
  const ssize_t count = recv(m_Handle->Get(), data.data(), data.size(), 0);
  if (count < 0 && !MustTryLater()) Fail(errno);
  data.resize(std::max<ssize_t>(count, 0));
  return data;
}

void TcpSocket::DetectHangUp() {
  char byte;
  const ssize_t count = recv(m_Handle->Get(), &byte, 1, MSG_PEEK);
  if (count < 0 && !MustTryLater()) Fail(errno);
  if (count == 0) Close();
}

void TcpSocket::Close() {
  m_State = State::Closed;
  m_Handle.reset();
  m_Awaited.reset();
  m_Unsent.clear();
}

void TcpSocket::Fail(int code) {
  Close();
  throw SocketError(code);
}

}  // namespace Runtime
