#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/net/http_message.h"

namespace Backend {

using Runtime::Bytes;

struct Request {
  std::string method;
  std::string path;  // decoded, without the query
  std::string query;
  Runtime::Http::Headers headers;
  Bytes body;
  bool secure = false;
};

struct Reply {
  int status = 200;
  Bytes body;
  Runtime::Http::Headers headers;
};

// The far end of an open WebSocket. Each call is queued in order, from any thread, and does nothing once it is closed.
class Peer {
 public:
  virtual ~Peer() = default;

  // One binary message, in fragments of that size when one is given.
  virtual void Send(Bytes message, size_t fragmentSize = 0) = 0;
  virtual void Ping() = 0;
  virtual void Close(int code) = 0;
  // Ends the connection without a closing handshake.
  virtual void Drop() = 0;
};

// What serves a WebSocket route. It is called on the server's thread.
class SocketService {
 public:
  virtual ~SocketService() = default;

  virtual void OnOpen(const std::shared_ptr<Peer>& peer, const Request& handshake) = 0;
  virtual void OnMessage(Peer& peer, Bytes message) = 0;
  virtual void OnPong(Peer& peer) = 0;
  virtual void OnClose(Peer& peer, int code) = 0;
};

// Keeps replies back until it is released or dropped.
class [[nodiscard]] HeldReplies {
 public:
  explicit HeldReplies(std::shared_ptr<void> hold) : m_Hold(std::move(hold)) {}
  void Release() { m_Hold.reset(); }

 private:
  std::shared_ptr<void> m_Hold;
};

struct ServerOptions {
  uint16_t port = 0;  // 0 picks a free one
  uint16_t securePort = 0;
  std::string certifiedNames = "DNS:localhost,IP:127.0.0.1";
  bool record = true;  // whether what is received is kept for inspection
};

// HTTP and WebSocket on two loopback ports, one plain and one with TLS under a certificate made at start. It serves on
// a thread of its own from construction to destruction, and may be steered from any thread.
//
// Wherever a `pattern` is taken, it is a path in which "*" stands for any run of characters.
class HttpServer {
 public:
  // Runs on the server's thread. An exception becomes a reply with status 500.
  using Handler = std::function<Reply(const Request&)>;

  static constexpr int kAlways = std::numeric_limits<int>::max();

  explicit HttpServer(const ServerOptions& options = {});
  ~HttpServer();

  uint16_t Port() const;
  uint16_t SecurePort() const;
  std::string Url(std::string_view path = {}) const;        // "http://127.0.0.1:<port><path>"
  std::string SecureUrl(std::string_view path = {}) const;  // "https://127.0.0.1:<secure port><path>"
  // In PEM. Clients trust it only when told to: AppSettings::Override("trustedCertificate", server.Certificate()).
  const std::string& Certificate() const;

  // The latest route that matches answers; without one the status is 404.
  void Route(std::string pattern, Handler handler);
  void Route(std::string pattern, Reply reply);
  void RouteSocket(std::string pattern, std::shared_ptr<SocketService> service);

  // In order of arrival, those that met a fault and the handshakes of WebSockets included.
  std::vector<Request> Received(std::string_view pattern = "*") const;
  void ForgetReceived();

  // Sends nothing at all, or the header and so many bytes of the body, until released.
  HeldReplies Hold(std::string pattern);
  HeldReplies HoldAfter(std::string pattern, size_t bodyBytes);
  // Each of these spoils the next `times` matching requests.
  void Cut(std::string pattern, size_t bodyBytes, int times = 1);  // hangs up after so many bytes of the body
  void Corrupt(std::string pattern, int times = 1);                // inverts the byte in the middle of the body
  void Refuse(std::string pattern, int status = 503, int times = 1);
  void ClearFaults();

 private:
  class Listener;

  std::unique_ptr<Listener> m_Listener;
};

}  // namespace Backend
