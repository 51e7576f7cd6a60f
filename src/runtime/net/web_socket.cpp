#include "runtime/net/web_socket.h"

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/connect.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/redirect_error.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/websocket/stream.hpp>

#include <cstdlib>
#include <deque>
#include <mutex>
#include <thread>

#include "runtime/core/console.h"
#include "runtime/core/error.h"
#include "runtime/core/scoped.h"
#include "runtime/core/threads.h"
#include "runtime/net/optional_tls_stream.h"
#include "runtime/net/socket.h"
#include "runtime/net/trust.h"
#include "runtime/net/url.h"

namespace Runtime {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
using namespace std::chrono_literals;
using asio::awaitable;
using asio::use_awaitable;
using boost::system::error_code;

constexpr auto kConnectLimit = 60s;
constexpr auto kCloseLimit = 2s;
// Nothing tells whether a message will be answered. For this long after one has left, an answer counts as expected.
constexpr auto kAnswerPatience = 250ms;

// The thread of all WebSockets. It starts with the first and ends with the process, whatever it is waiting for.
class NetworkThread {
 public:
  NetworkThread() {
    // The TLS library registers its own clean-up now, which then runs after ours.
    OPENSSL_init_ssl(0, nullptr);
    std::atexit([] { Immortal<NetworkThread>().Stop(); });
  }

  asio::io_context& Context() { return m_Context; }

 private:
  void Stop() {
    m_Work.reset();
    // In the queue, so that a closure which was asked for just before still leaves.
    asio::post(m_Context, [this] { m_Context.stop(); });
    m_Thread.join();
  }

  asio::io_context m_Context{1};
  asio::executor_work_guard<asio::io_context::executor_type> m_Work = asio::make_work_guard(m_Context);
  std::thread m_Thread{[this] { m_Context.run(); }};
};

Url ParseSocketUrl(std::string_view text) {
  const std::optional<Url> url = Url::Parse(text);
  if (!url || (url->scheme != "ws" && url->scheme != "wss")) throw Error("'{}' is not the URL of a WebSocket.", text);
  return *url;
}

bool IsHangUp(error_code error) {
  return error == asio::error::eof || error == asio::error::connection_reset || error == asio::error::broken_pipe ||
         error == asio::ssl::error::stream_truncated;
}

// Whole messages back to back, as the network thread hands them over, with what a reader made of each. Their storage
// is used again, and so are the readings.
struct Inbox {
  static constexpr size_t kLargestKept = size_t{1} << 20;

  // Beyond the storage that is kept, it takes at once all that it may come to hold, rather than growing by copies.
  void Add(std::string_view message, size_t most, const WebSocket::Reader& read) {
    if (read) Read(message, read);
    if (bytes.size() + message.size() > std::max(bytes.capacity(), kLargestKept))
      bytes.reserve(std::max(most, bytes.size() + message.size()));
    bytes += message;
    ends.push_back(bytes.size());
  }
  void Clear() {
    if (bytes.capacity() > kLargestKept) Bytes().swap(bytes);
    bytes.clear();
    ends.clear();
  }

  Bytes bytes;
  std::vector<size_t> ends;
  // One for each message when there is a reader, and spares beyond them.
  std::vector<std::unique_ptr<WebSocket::Reading>> readings;

 private:
  void Read(std::string_view message, const WebSocket::Reader& read) {
    if (readings.size() <= ends.size()) readings.resize(ends.size() + 1);
    std::unique_ptr<WebSocket::Reading>& reading = readings[ends.size()];
    try {
      read(message, reading);
    } catch (const std::exception&) {
      reading.reset();
    }
  }
};

}  // namespace

// The main thread's half.
struct WebSocket::Front {
  void Opened() {
    if (state != State::Connecting) return;
    state = State::Open;
    connecting.reset();
    listener.onOpened();
  }

  void Ended(const std::string& failure, int code) {
    if (std::exchange(state, State::Closed) == State::Closed) return;
    connecting.reset();
    if (!failure.empty()) Guarded([&] { listener.onError(failure); });
    listener.onClosed(code);
  }

  Listener listener;
  Inbox arrived;  // storage for the next dispatch
  State state = State::Connecting;
  std::optional<BackgroundWork> connecting{std::in_place};
};

// The network thread's half, which lives until its last operation has ended. The public members are for the main
// thread.
class WebSocket::Connection : public std::enable_shared_from_this<Connection> {
 public:
  Connection(Url url, Http::Headers headers, std::weak_ptr<Front> front, Reader read, size_t inboxLimit)
      : m_Url(std::move(url)),
        m_Headers(std::move(headers)),
        m_TrustedCertificate(m_Url.IsSecure() ? TrustedCertificate() : ""),
        m_Front(std::move(front)),
        m_Read(std::move(read)),
        m_InboxLimit(inboxLimit) {}

  void Start() { asio::co_spawn(m_Context, Run(shared_from_this()), asio::detached); }

  void Send(Bytes message) {
    asio::post(m_Context, [self = shared_from_this(), message = std::move(message), work = BackgroundWork()]() mutable {
      self->m_Outbox.push_back(std::move(message));
      self->ExpectAnswer();
      self->WriteNext();
    });
  }

  void Close() {
    asio::post(m_Context, [self = shared_from_this()] { self->BeginClosing(); });
  }

  // Swaps the arrived messages into the empty `messages`, whose storage the next ones then use. They count against
  // the limit until they are dispatched.
  void TakeMessages(Inbox& messages) {
    const std::scoped_lock lock(m_InboxMutex);
    std::swap(m_Inbox, messages);
    m_Undispatched += messages.bytes.size();
  }

  void Dispatched(const Inbox& messages) {
    std::unique_lock lock(m_InboxMutex);
    const bool wasFull = IsFull();
    m_Undispatched -= messages.bytes.size();
    lock.unlock();
    if (wasFull) asio::post(m_Context, [self = shared_from_this()] { self->m_Drained.cancel(); });
  }

 private:
  static awaitable<void> Run(std::shared_ptr<Connection> self) {
    try {
      co_await self->Connect();
      co_await self->Read();
    } catch (const boost::system::system_error& error) {
      self->End(error.code());
    }
  }

  awaitable<void> Connect() {
    GiveUpAfter(kConnectLimit);
    const std::string host = m_Url.host.starts_with('[') ? m_Url.host.substr(1, m_Url.host.size() - 2) : m_Url.host;
    const auto addresses = co_await m_Resolver.async_resolve(host, std::to_string(m_Url.port), use_awaitable);
    if (m_Ended) co_return;
    OptionalTlsStream& stream = m_Socket.next_layer();
    co_await asio::async_connect(stream.next_layer(), addresses, use_awaitable);
    stream.next_layer().set_option(asio::ip::tcp::no_delay(true));
    if (m_Url.IsSecure()) co_await StartTls(host).async_handshake(asio::ssl::stream_base::client, use_awaitable);

    m_Socket.binary(true);
    m_Socket.auto_fragment(false);
    m_Socket.read_message_max(kLargestMessage);
    m_Socket.set_option(beast::websocket::stream_base::decorator([this](beast::websocket::request_type& request) {
      for (const auto& [name, value] : m_Headers) request.set(name, value);
    }));
    co_await m_Socket.async_handshake(m_Url.Authority(), m_Url.PathAndQuery(), use_awaitable);
    m_Deadline.cancel();
    m_Opened = true;
    Notify(&Front::Opened);
  }

  OptionalTlsStream::Tls& StartTls(const std::string& host) {
    m_TlsContext.emplace(asio::ssl::context::tls_client);
    m_TlsContext->set_default_verify_paths();
    m_TlsContext->set_verify_mode(asio::ssl::verify_peer);
    if (!m_TrustedCertificate.empty()) m_TlsContext->add_certificate_authority(asio::buffer(m_TrustedCertificate));

    OptionalTlsStream::Tls& tls = m_Socket.next_layer().StartTls(*m_TlsContext);
    SSL* session = tls.native_handle();
    const bool named = IsIpAddress(host)
                           ? X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(session), host.c_str())
                           : SSL_set1_host(session, host.c_str()) && SSL_set_tlsext_host_name(session, host.c_str());
    if (!named) throw boost::system::system_error(asio::error::host_not_found);
    return tls;
  }

  awaitable<void> Read() {
    beast::flat_buffer buffer;
    while (!m_Ended) {
      co_await RoomInTheInbox();
      if (m_Ended) break;
      const size_t size = co_await m_Socket.async_read(buffer, use_awaitable);
      if (!m_Closing) Queue({static_cast<const char*>(buffer.data().data()), size});
      buffer.clear();
    }
  }

  // A full inbox leaves what follows in the sockets, whose windows then hold the peer back.
  awaitable<void> RoomInTheInbox() {
    while (!m_Ended && !m_Closing && IsInboxFull()) {
      m_Drained.expires_at(asio::steady_timer::time_point::max());
      error_code drained;
      co_await m_Drained.async_wait(asio::redirect_error(use_awaitable, drained));
    }
  }

  bool IsInboxFull() {
    const std::scoped_lock lock(m_InboxMutex);
    return IsFull();
  }
  // Under the inbox's lock.
  bool IsFull() const { return m_Inbox.bytes.size() + m_Undispatched >= m_InboxLimit; }

  void Queue(std::string_view message) {
    std::unique_lock lock(m_InboxMutex);
    m_Inbox.Add(message, m_InboxLimit + kLargestMessage, m_Read);
    const bool isFirst = m_Inbox.ends.size() == 1;
    lock.unlock();
    // Wakes a main thread that is waiting for background work.
    if (isFirst) MainThread::Post([] {});
    m_Answer.reset();
  }

  void ExpectAnswer() {
    if (m_Ended) return;
    m_Answer.emplace();
    m_Patience.expires_after(kAnswerPatience);
    m_Patience.async_wait([self = shared_from_this()](error_code cancelled) {
      if (!cancelled) self->m_Answer.reset();
    });
  }

  // A failure to write shows in the reading as well, and is reported from there.
  void WriteNext() {
    if (m_Writing || m_Ended || (m_Outbox.empty() && !m_Closing)) return;
    m_Writing = true;
    if (m_Outbox.empty()) {
      m_Socket.async_close(beast::websocket::close_code::normal, [self = shared_from_this()](error_code) {});
      return;
    }
    m_Socket.async_write(asio::buffer(m_Outbox.front()), [self = shared_from_this()](error_code error, size_t) {
      if (error) return;
      self->m_Outbox.pop_front();
      self->m_Writing = false;
      self->WriteNext();
    });
  }

  void BeginClosing() {
    if (m_Ended) return;
    if (!m_Opened) return End(asio::error::operation_aborted);
    m_Closing = true;
    m_Answer.reset();
    m_Drained.cancel();  // what arrives now is read and dropped
    GiveUpAfter(kCloseLimit);
    WriteNext();
  }

  void GiveUpAfter(std::chrono::seconds limit) {
    m_Deadline.expires_after(limit);
    m_Deadline.async_wait([self = shared_from_this()](error_code cancelled) {
      if (!cancelled) self->End(asio::error::timed_out);
    });
  }

  void End(error_code cause) {
    if (std::exchange(m_Ended, true)) return;
    const bool orderly = cause == beast::websocket::error::closed;
    const int peerCode = m_Socket.reason() ? m_Socket.reason().code : int{beast::websocket::close_code::no_status};
    const int code = orderly ? peerCode : kAbnormalClosure;
    const std::string failure = orderly || (m_Opened && IsHangUp(cause)) ? "" : cause.message();
    Notify([failure, code](Front& front) { front.Ended(failure, code); });

    m_Answer.reset();
    m_Resolver.cancel();
    m_Deadline.cancel();
    m_Patience.cancel();
    m_Drained.cancel();
    m_Socket.next_layer().Close();
  }

  void Notify(std::function<void(Front&)> news) const {
    MainThread::Post([weak = m_Front, news = std::move(news)] {
      if (const auto front = weak.lock()) news(*front);
    });
  }

  const Url m_Url;
  const Http::Headers m_Headers;
  const std::string m_TrustedCertificate;
  const std::weak_ptr<Front> m_Front;
  const Reader m_Read;

  asio::io_context& m_Context = Immortal<NetworkThread>().Context();
  asio::ip::tcp::resolver m_Resolver{m_Context};
  asio::steady_timer m_Deadline{m_Context};
  asio::steady_timer m_Patience{m_Context};
  asio::steady_timer m_Drained{m_Context};  // waited on while the inbox is full
  std::optional<asio::ssl::context> m_TlsContext;
  beast::websocket::stream<OptionalTlsStream, false> m_Socket{OptionalTlsStream::Socket(m_Context)};
  std::deque<Bytes> m_Outbox;
  std::optional<BackgroundWork> m_Answer;
  bool m_Opened = false;
  bool m_Writing = false;
  bool m_Closing = false;
  bool m_Ended = false;

  const size_t m_InboxLimit;
  std::mutex m_InboxMutex;
  Inbox m_Inbox;
  size_t m_Undispatched = 0;  // taken by the main thread and still being handed out
};

WebSocket::WebSocket(std::string_view url, Http::Headers handshakeHeaders, Listener listener, size_t inboxLimit)
    : m_Front(std::make_shared<Front>(std::move(listener))),
      m_Connection(std::make_shared<Connection>(ParseSocketUrl(url), std::move(handshakeHeaders), m_Front,
                                                std::exchange(m_Front->listener.read, {}), inboxLimit)) {
  m_Connection->Start();
}

WebSocket::~WebSocket() { Close(); }

WebSocket::State WebSocket::GetState() const { return m_Front->state; }

void WebSocket::Send(Bytes message) {
  if (GetState() != State::Open) throw Error("The WebSocket is not open.");
  m_Connection->Send(std::move(message));
}

void WebSocket::DispatchMessages() {
  const std::shared_ptr<Front> front = m_Front;
  if (front->state != State::Open) return;
  // A listener may destroy this socket, or dispatch again.
  const std::shared_ptr<Connection> connection = m_Connection;
  Inbox messages = std::move(front->arrived);
  connection->TakeMessages(messages);
  size_t begin = 0;
  const bool isRead = messages.readings.size() >= messages.ends.size() && front->listener.onRead;
  for (size_t i = 0; i < messages.ends.size() && front->state == State::Open; ++i) {
    const std::string_view message = std::string_view(messages.bytes).substr(begin, messages.ends[i] - begin);
    Guarded(
        [&] { isRead ? front->listener.onRead(message, messages.readings[i]) : front->listener.onMessage(message); });
    begin = messages.ends[i];
  }
  connection->Dispatched(messages);
  messages.Clear();
  front->arrived = std::move(messages);
}

void WebSocket::Close() {
  if (std::exchange(m_Front->state, State::Closed) != State::Closed) m_Connection->Close();
  m_Front->connecting.reset();
  m_Front->listener = {};
}

}  // namespace Runtime
