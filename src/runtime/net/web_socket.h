#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "runtime/core/callback.h"
#include "runtime/net/http_message.h"

namespace Runtime {

// The client end of one WebSocket connection, "ws:" or "wss:", owned by whoever made it and used on the main thread.
// All waiting is done by a network thread. TLS is verified as for HTTP. A callback may close or destroy the socket.
class WebSocket {
 public:
  enum class State { Connecting, Open, Closed };

  // What a listener's `read` makes of a message on the network thread.
  class Reading {
   public:
    virtual ~Reading() = default;
  };
  using Reader = std::function<void(std::string_view message, std::unique_ptr<Reading>& reading)>;

  // Called on the main thread in a later frame. A failure is `onError` followed by `onClosed`; a peer that vanishes
  // from an open connection is `onClosed` alone.
  struct Listener {
    Action onOpened;
    Callback<void(std::string_view)> onMessage;  // from DispatchMessages only
    Callback<void(const std::string&)> onError;
    Callback<void(int)> onClosed;  // the peer's close code, or kAbnormalClosure
    // Optional, for work on each message that need not wait for the main thread. `read` is called on the network
    // thread as a message arrives, with an earlier message's reading to use again, or null; it must touch nothing of
    // the main thread's, and what it throws only leaves the reading null. `onRead` then has the message in place of
    // `onMessage`, with what `read` left; what `onRead` leaves is used again.
    Reader read;
    Callback<void(std::string_view, std::unique_ptr<Reading>&)> onRead;  // from DispatchMessages only
  };

  static constexpr int kAbnormalClosure = 1006;
  static constexpr size_t kLargestMessage = size_t{4} << 20;  // a longer one is a failure
  static constexpr size_t kDefaultInboxLimit = size_t{16} << 20;

  // Starts to connect. Throws for a URL that is not a WebSocket's. Once `inboxLimit` bytes have arrived that were not
  // dispatched, nothing more is read until they are: a peer that sends faster than they are handled is slowed down.
  WebSocket(std::string_view url, Http::Headers handshakeHeaders, Listener listener,
            size_t inboxLimit = kDefaultInboxLimit);
  WebSocket(const WebSocket&) = delete;
  ~WebSocket();

  State GetState() const;

  // One binary message. Messages leave in order. Throws unless the socket is open.
  void Send(Bytes message);
  // Hands the whole messages that have arrived to `onMessage`, in order, for as long as the socket stays open.
  void DispatchMessages();
  // Sends what is queued and a normal closure, without waiting for either. The listener is not called again.
  void Close();

 private:
  class Connection;
  struct Front;

  std::shared_ptr<Front> m_Front;
  std::shared_ptr<Connection> m_Connection;
};

}  // namespace Runtime
