#pragma once

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl/stream.hpp>
#include <boost/beast/core/bind_handler.hpp>
#include <boost/beast/core/role.hpp>

#include <optional>

namespace Runtime {

// A TCP stream that may have TLS laid over it. One type for both halves what Beast has to instantiate, which is most
// of the time that a file which includes this takes to compile: include it in as few as can be.
class OptionalTlsStream {
 public:
  using Socket = boost::asio::ip::tcp::socket;
  using Tls = boost::asio::ssl::stream<Socket&>;

  explicit OptionalTlsStream(Socket socket) : m_Socket(std::move(socket)) {}

  // The caller carries out the handshake.
  Tls& StartTls(boost::asio::ssl::context& context) { return m_Tls.emplace(m_Socket, context); }

  // Whatever is waiting on the stream fails.
  void Close() {
    boost::system::error_code ignored;
    m_Socket.close(ignored);
  }

  // What Asio and Beast ask of a stream, under their names.
  // NOLINTBEGIN(readability-identifier-naming)
  using executor_type = Socket::executor_type;
  executor_type get_executor() { return m_Socket.get_executor(); }
  Socket& next_layer() { return m_Socket; }

  template <class Buffers, class Handler>
  void async_read_some(const Buffers& buffers, Handler&& handler) {
    m_Tls ? m_Tls->async_read_some(buffers, std::forward<Handler>(handler))
          : m_Socket.async_read_some(buffers, std::forward<Handler>(handler));
  }

  template <class Buffers, class Handler>
  void async_write_some(const Buffers& buffers, Handler&& handler) {
    m_Tls ? m_Tls->async_write_some(buffers, std::forward<Handler>(handler))
          : m_Socket.async_write_some(buffers, std::forward<Handler>(handler));
  }

  // The close frames have told both sides that nothing is missing, so there is no need to wait for more.
  template <class Handler>
  friend void async_teardown(boost::beast::role_type, OptionalTlsStream& stream, Handler&& handler) {
    stream.Close();
    boost::asio::post(stream.get_executor(),
                      boost::beast::bind_front_handler(std::forward<Handler>(handler), boost::system::error_code()));
  }
  // NOLINTEND(readability-identifier-naming)

 private:
  Socket m_Socket;
  std::optional<Tls> m_Tls;
};

}  // namespace Runtime
