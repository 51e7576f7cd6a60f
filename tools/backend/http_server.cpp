/*
 * Serves HTTP, HTTPS and WebSockets on loopback ports from a single thread that runs an
 * io_context. One coroutine per port accepts connections, and each connection gets a Session that
 * reads a request, asks the Router for a plan and carries it out: hold, cut, reply or upgrade.
 * Tests steer this from their own threads by adding routes, holds and faults to the Router. Calls
 * on a Peer are posted to the server's thread, so that it alone touches the sockets.
 */
#include "tools/backend/http_server.h"

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/beast/websocket/stream.hpp>
#include <fmt/format.h>

#include <deque>
#include <thread>

#include "runtime/net/optional_tls_stream.h"
#include "runtime/net/url.h"
#include "runtime/net/web_socket.h"
#include "tools/backend/certificate.h"
#include "tools/backend/router.h"

namespace Backend {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
using namespace std::chrono_literals;
using asio::awaitable;
using asio::use_awaitable;
using asio::ip::tcp;
using boost::system::error_code;
using Runtime::OptionalTlsStream;
using Message = beast::http::request<beast::http::string_body>;
using WebSocketStream = beast::websocket::stream<OptionalTlsStream, false>;

// 64 MiB, in place of Beast's much lower default for requests. Reading a larger body fails, which
// ends the connection.
constexpr uint64_t kLargestRequestBody = 64 << 20;

Request ToRequest(Message& message, bool secure) {
  const std::string target(message.target());
  // Split before decoding, so that an encoded question mark stays in the path: "/a%3Fb?x=%20"
  // gives the path "/a?b" and the query "x=%20", which is left encoded.
  const size_t question = target.find('?');
  Request request{.method = std::string(message.method_string()),
                  .path = Runtime::PercentDecode(target.substr(0, question)),
                  .query = question == target.npos ? "" : target.substr(question + 1),
                  .body = std::move(message.body()),
                  .secure = secure};
  for (const auto& field : message) request.headers.Set(std::string(field.name_string()), std::string(field.value()));
  return request;
}

std::string HeadOf(const Reply& reply) {
  const std::string reason(beast::http::obsolete_reason(beast::http::int_to_status(reply.status)));
  // The length is that of the whole body even when the plan cuts it, which is how a client can
  // tell that bytes are missing.
  std::string head = fmt::format("HTTP/1.1 {} {}\r\nContent-Length: {}\r\n", reply.status, reason, reply.body.size());
  for (const auto& [name, value] : reply.headers) head += fmt::format("{}: {}\r\n", name, value);
  return head + "\r\n";
}

// Polls, so that a hold needs no tie to the server and may outlive it.
awaitable<void> WaitForRelease(std::weak_ptr<void> holder) {
  asio::steady_timer timer(co_await asio::this_coro::executor);
  while (!holder.expired()) {
    timer.expires_after(2ms);
    co_await timer.async_wait(use_awaitable);
  }
}

// One accepted connection: a series of requests, of which the last may turn it into a WebSocket.
class Session final : public Peer, public std::enable_shared_from_this<Session> {
 public:
  Session(tcp::socket socket, Router& router) : m_Socket(std::move(socket)), m_Router(router) {}

  // An error ends the connection, and nothing else.
  static awaitable<void> Run(std::shared_ptr<Session> self, asio::ssl::context* tls) {
    // Head and body are written separately, and small pieces should not wait for the client's
    // acknowledgement.
    self->Stream().next_layer().set_option(tcp::no_delay(true));
    if (tls) co_await self->Stream().StartTls(*tls).async_handshake(asio::ssl::stream_base::server, use_awaitable);
    while (co_await self->ServeRequest(tls != nullptr)) continue;
  }

  void Send(Bytes message, size_t fragmentSize) override {
    // The step owns the message and stays at the front of m_Steps until its Continuation pops it,
    // so the buffer outlasts the write. It captures `this` and not a shared pointer, as a session
    // that owned itself through its queue would never be freed.
    Enqueue([this, message = std::move(message), fragmentSize] {
      // Set on each send, so that the fragments of one message do not carry over to the next.
      m_Socket.auto_fragment(fragmentSize != 0);
      // Beast accepts no write buffer under 8 bytes, so a size of 3 becomes 8.
      if (fragmentSize != 0) m_Socket.write_buffer_bytes(std::max<size_t>(fragmentSize, 8));
      m_Socket.async_write(asio::buffer(message), Continuation{shared_from_this()});
    });
  }

  void Ping() override {
    Enqueue([this] { m_Socket.async_ping({}, Continuation{shared_from_this()}); });
  }

  void Close(int code) override {
    Enqueue([this, code] {
      // Kept for ServeSocket, which reports this code instead of the one from the client.
      m_SentCloseCode = code;
      m_Socket.async_close(static_cast<uint16_t>(code), Continuation{shared_from_this()});
    });
  }

  void Drop() override {
    // Closes the transport without a closing handshake, and the pending read then fails. No
    // Continuation follows, so this step stays at the front and later ones never start.
    Enqueue([this] { Stream().Close(); });
  }

 private:
  // Starts the next queued step when one has ended. After a failure the queue stays blocked.
  struct Continuation {
    void operator()(error_code error, size_t = 0) const {
      if (error) return;
      // Destroys the finished step together with the message it owned, so this must not happen
      // before the operation has ended.
      session->m_Steps.pop_front();
      if (!session->m_Steps.empty() && session->m_Socket.is_open()) session->m_Steps.front()();
    }

    std::shared_ptr<Session> session;
  };

  OptionalTlsStream& Stream() { return m_Socket.next_layer(); }

  // May be called from any thread; the posted part runs on the server's thread, so m_Steps needs
  // no lock. Beast allows one write at a time: with a size of 1 nothing is under way and the step
  // starts at once, otherwise the Continuation of the step before it starts it.
  void Enqueue(std::function<void()> step) {
    asio::post(m_Executor, [self = shared_from_this(), step = std::move(step)]() mutable {
      self->m_Steps.push_back(std::move(step));
      if (self->m_Steps.size() == 1 && self->m_Socket.is_open()) self->m_Steps.front()();
    });
  }

  // Answers whether another request may follow.
  awaitable<bool> ServeRequest(bool secure) {
    beast::http::request_parser<beast::http::string_body> parser;
    parser.body_limit(kLargestRequestBody);
    // m_Buffer lives as long as the session, because a read may already take in the start of the
    // next request. The parser serves one message and is made anew.
    co_await beast::http::async_read(Stream(), m_Buffer, parser, use_awaitable);
    const Request request = ToRequest(parser.get(), secure);
    const Router::Plan plan = m_Router.Decide(request);

    // A hold without a byte count delays everything, the WebSocket upgrade included. One with a
    // count is left to WriteReply.
    if (plan.hold && !plan.hold->afterBytes) co_await WaitForRelease(plan.hold->holder);
    if (plan.socket) {
      // ToRequest moved only the body out; the upgrade headers needed here are still in the
      // message.
      co_await m_Socket.async_accept(parser.get(), use_awaitable);
      co_await ServeSocket(*plan.socket, request);
      co_return false;
    }
    co_await WriteReply(plan);
    // After a cut the connection has to end, or the client would go on waiting for the rest of the
    // announced length.
    co_return !plan.cutAfter && parser.keep_alive();
  }

  // With a body of 10 bytes, a cut after 6 and a hold after 4, the head announces 10, 4 bytes go
  // out, 2 more follow on release, and ServeRequest then ends the connection. Without a hold the
  // early part is all there is, and the last write is empty. A hold that ServeRequest has already
  // waited for passes at once.
  awaitable<void> WriteReply(const Router::Plan& plan) {
    const std::string head = HeadOf(plan.reply);
    const std::string_view body = std::string_view(plan.reply.body).substr(0, plan.cutAfter.value_or(Bytes::npos));
    const std::string_view early = body.substr(0, plan.hold ? plan.hold->afterBytes.value_or(0) : body.size());
    co_await Write(head);
    co_await Write(early);
    if (plan.hold) co_await WaitForRelease(plan.hold->holder);
    co_await Write(body.substr(early.size()));
  }

  awaitable<void> Write(std::string_view bytes) {
    if (!bytes.empty()) co_await asio::async_write(Stream(), asio::buffer(bytes), use_awaitable);
  }

  awaitable<void> ServeSocket(SocketService& service, const Request& handshake) {
    m_Socket.binary(true);
    // Runs inside async_read, so pongs are noticed only while the loop below is reading.
    m_Socket.control_callback([&](beast::websocket::frame_type type, beast::string_view) {
      if (type == beast::websocket::frame_type::pong) service.OnPong(*this);
    });
    // Comes before the first read, so that the service knows the peer when a message arrives.
    service.OnOpen(shared_from_this(), handshake);
    try {
      // Left only by an exception: a closing handshake, a lost connection and an error thrown by
      // the service all end in the handler below.
      while (true) {
        m_Buffer.clear();
        const size_t size = co_await m_Socket.async_read(m_Buffer, use_awaitable);
        service.OnMessage(*this, Bytes(static_cast<const char*>(m_Buffer.data().data()), size));
      }
    } catch (const std::exception&) {
      // The client's close code if it sent one, otherwise the code for an abnormal end. A code
      // that this side sent takes precedence over both.
      const int code = m_Socket.reason() ? m_Socket.reason().code : Runtime::WebSocket::kAbnormalClosure;
      service.OnClose(*this, m_SentCloseCode.value_or(code));
    }
  }

  // Plain HTTP goes through its next layer, so an upgrade can go on with the same connection.
  WebSocketStream m_Socket;
  // Copied once, so that Enqueue need not touch the socket from another thread.
  const asio::any_io_executor m_Executor = m_Socket.get_executor();
  Router& m_Router;
  beast::flat_buffer m_Buffer;
  std::deque<std::function<void()>> m_Steps;  // the first is under way
  std::optional<int> m_SentCloseCode;
};

}  // namespace

class HttpServer::Listener {
 public:
  explicit Listener(const ServerOptions& options) : m_Router(options.record) {
    const Backend::Certificate made = Backend::Certificate::Make(options.certifiedNames);
    m_Certificate = made.certificate;
    m_Tls.use_certificate_chain(asio::buffer(made.certificate));
    m_Tls.use_private_key(asio::buffer(made.key), asio::ssl::context::pem);
    // Both ports are bound before the thread starts, so they are known when the constructor
    // returns. The accepting coroutines also give the context work, without which run() would
    // return at once.
    m_Port = Listen(options.port, nullptr);
    m_SecurePort = Listen(options.securePort, &m_Tls);
    m_Thread = std::thread([this] { m_Context.run(); });
  }

  ~Listener() {
    // The thread must be over before the members it uses are destroyed. Coroutines that are still
    // suspended go with the context.
    m_Context.stop();
    m_Thread.join();
  }

 private:
  friend HttpServer;

  uint16_t Listen(uint16_t port, asio::ssl::context* tls) {
    tcp::acceptor acceptor(m_Context, {asio::ip::address_v4::loopback(), port});
    KeepFromChildProcesses(acceptor.native_handle());
    // Port 0 lets the system choose a free one, so the real number is read back.
    port = acceptor.local_endpoint().port();
    asio::co_spawn(m_Context, Accept(std::move(acceptor), tls), asio::detached);
    return port;
  }

  awaitable<void> Accept(tcp::acceptor acceptor, asio::ssl::context* tls) {
    while (true) {
      tcp::socket socket = co_await acceptor.async_accept(use_awaitable);
      KeepFromChildProcesses(socket.native_handle());
      // Spawned and not awaited, so that a held reply on one connection does not keep others from
      // being accepted.
      asio::co_spawn(m_Context, Session::Run(std::make_shared<Session>(std::move(socket), m_Router), tls),
                     asio::detached);
    }
  }

  // Tests start clients as children, whose copy of a socket would keep it from closing.
  static void KeepFromChildProcesses(int socket) { fcntl(socket, F_SETFD, FD_CLOEXEC); }

  // Declared before the context and so destroyed after it, as coroutines that die with the context
  // may still refer to it.
  asio::ssl::context m_Tls{asio::ssl::context::tls_server};
  asio::io_context m_Context{1};
  Router m_Router;  // after the context: its services hold sockets
  std::string m_Certificate;
  uint16_t m_Port = 0;
  uint16_t m_SecurePort = 0;
  std::thread m_Thread;
};

HttpServer::HttpServer(const ServerOptions& options) : m_Listener(std::make_unique<Listener>(options)) {}

HttpServer::~HttpServer() = default;

uint16_t HttpServer::Port() const { return m_Listener->m_Port; }

uint16_t HttpServer::SecurePort() const { return m_Listener->m_SecurePort; }

std::string HttpServer::Url(std::string_view path) const { return fmt::format("http://127.0.0.1:{}{}", Port(), path); }

std::string HttpServer::SecureUrl(std::string_view path) const {
  return fmt::format("https://127.0.0.1:{}{}", SecurePort(), path);
}

const std::string& HttpServer::Certificate() const { return m_Listener->m_Certificate; }

void HttpServer::Route(std::string pattern, Handler handler) {
  m_Listener->m_Router.Add(Router::Route{.pattern = std::move(pattern), .handler = std::move(handler)});
}

void HttpServer::Route(std::string pattern, Reply reply) {
  // Returns a copy for each request, so a fault that changes a plan's reply leaves the route's own
  // intact.
  Route(std::move(pattern), [reply = std::move(reply)](const Request&) { return reply; });
}

void HttpServer::RouteSocket(std::string pattern, std::shared_ptr<SocketService> service) {
  m_Listener->m_Router.Add(Router::Route{.pattern = std::move(pattern), .socket = std::move(service)});
}

std::vector<Request> HttpServer::Received(std::string_view pattern) const {
  return m_Listener->m_Router.Received(pattern);
}

void HttpServer::ForgetReceived() { m_Listener->m_Router.ForgetReceived(); }

// No byte count: not even the head is sent before the release. HoldAfter with 0 does send the
// head.
HeldReplies HttpServer::Hold(std::string pattern) { return m_Listener->m_Router.AddHold(std::move(pattern), {}); }

HeldReplies HttpServer::HoldAfter(std::string pattern, size_t bodyBytes) {
  return m_Listener->m_Router.AddHold(std::move(pattern), bodyBytes);
}

void HttpServer::Cut(std::string pattern, size_t bodyBytes, int times) {
  // The head still announces the full length. With 0 the client gets the head alone.
  const auto cut = [bodyBytes](Router::Plan& plan) { plan.cutAfter = bodyBytes; };
  m_Listener->m_Router.Add(Router::Fault{std::move(pattern), times, cut});
}

void HttpServer::Corrupt(std::string pattern, int times) {
  const auto corrupt = [](Router::Plan& plan) {
    // Flips all bits of the middle byte, index 2 in a body of 5. The length stays right, so only a
    // check of the content notices. An empty body stays as it is.
    if (Bytes& body = plan.reply.body; !body.empty()) body[body.size() / 2] ^= '\xFF';
  };
  m_Listener->m_Router.Add(Router::Fault{std::move(pattern), times, corrupt});
}

void HttpServer::Refuse(std::string pattern, int status, int times) {
  // Replaces the whole plan except its hold: the body, a cut set so far and the socket are gone,
  // so a WebSocket route answers with the plain status as well.
  const auto refuse = [status](Router::Plan& plan) { plan = {.reply = {.status = status}, .hold = plan.hold}; };
  m_Listener->m_Router.Add(Router::Fault{std::move(pattern), times, refuse});
}

void HttpServer::ClearFaults() { m_Listener->m_Router.ClearFaults(); }

}  // namespace Backend
