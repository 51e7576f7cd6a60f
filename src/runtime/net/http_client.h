#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "runtime/core/callback.h"
#include "runtime/net/http_message.h"

// The HTTP client. All exchanges share one network thread and its connections. Every TLS connection has its chain and
// host name verified, against the system's roots and the setting `trustedCertificate`. Redirects are followed, but a
// request that has gone over TLS keeps to it, and one under Origins::Trusted keeps to that rule on every hop.
namespace Runtime::Http {

class Exchange;

// One request in flight, owned by whoever holds this: dropping or replacing it aborts the request. Main thread only.
//
//   m_Transfer = Http::Transfer({.url = url, .timeout = 15}, {this, &Portrait::OnReply});
class Transfer {
 public:
  Transfer() = default;
  // `onDone` is called once, in a later frame, with success or failure. It may drop or replace the transfer.
  Transfer(Request request, Callback<void(Response)> onDone);

  // `onDone` will not be called, and once this returns the sink is not running and will not run again.
  void Abort() { m_State.reset(); }
  // A paused transfer receives nothing and does not count as background work.
  void SetPaused(bool paused);

  // From the start until `onDone` is called or the transfer is aborted.
  bool IsRunning() const;
  uint64_t ReceivedBytes() const;
  // From 0 to 1; 0 for as long as the length of the body is unknown.
  float Progress() const;

  Transfer(Transfer&&) = default;
  Transfer& operator=(Transfer&&) = default;

 private:
  struct State;

  std::shared_ptr<State> m_State;
};

// For threads that may wait for a reply. Made on the main thread, then used from any.
class BlockingClient {
 public:
  BlockingClient();

  Response Send(Request request);
  // Fails the calls of Send that are waiting, and all later ones, at once.
  void Abort();

 private:
  const std::string m_TrustedCertificate;
  const bool m_AllowsInsecureContent;
  std::mutex m_Mutex;
  std::vector<std::shared_ptr<Exchange>> m_Waiting;
  bool m_Aborted = false;
};

}  // namespace Runtime::Http
