#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/core/error.h"
#include "runtime/core/text.h"
#include "runtime/core/threads.h"

// Sockets to be polled from the frame loop: no call blocks and none raises a signal. Each is closed by its destructor.
namespace Runtime {

class SocketError : public Error {
 public:
  explicit SocketError(int code);

  int Code() const { return m_Code; }  // a value of errno
  std::string CodeName() const;        // "ECONNREFUSED"

 private:
  int m_Code;
};

// Whether the text is an IPv4 or IPv6 address, as opposed to a name.
bool IsIpAddress(const std::string& text);

// Owns the system's handle of a socket.
class SocketHandle {
 public:
  SocketHandle(int family, int type);
  SocketHandle(const SocketHandle&) = delete;
  ~SocketHandle();

  int Get() const { return m_Handle; }
  void Enable(int level, int option) const;

 private:
  int m_Handle;
};

class UdpSocket {
 public:
  struct Datagram {
    Bytes data;
    std::string sender;  // its address
  };

  // Listens on that port of every local IPv4 address, also to broadcasts; 0 picks a free one. Throws for a port outside
  // 0 to 65535, and a SocketError when the system refuses.
  explicit UdpSocket(int port);

  int Port() const;
  // The next datagram that is waiting.
  std::optional<Datagram> Receive();

 private:
  SocketHandle m_Handle;
};

class TcpSocket {
 public:
  enum class State { Connecting, Open, Closed };

  // Starts to connect, with Nagle's delay off. A name is looked up on a worker. Throws for a port outside 0 to 65535.
  TcpSocket(std::string host, int port);

  // Carries the connection on, and sends what is queued. Closed once the peer has hung up and all that it sent has been
  // received, and after a failure. Like Send and Receive, it throws a failure once, as a SocketError.
  State Poll();
  State GetState() const { return m_State; }

  // What the system does not take at once is queued, up to a few megabytes; a peer that falls further behind has
  // failed.
  void Send(std::string_view data);
  // Up to `limit` of the bytes that are waiting.
  Bytes Receive(size_t limit);

 private:
  struct Lookup;

  void AdvanceConnection();
  int StartNextAddress();
  void Flush();
  void DetectHangUp();
  void Close();
  [[noreturn]] void Fail(int code);

  State m_State = State::Connecting;
  std::shared_ptr<Lookup> m_Lookup;
  std::optional<SocketHandle> m_Handle;
  std::optional<BackgroundWork> m_Awaited{std::in_place};
  Bytes m_Unsent;
};

}  // namespace Runtime
