#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/core/text.h"
#include "runtime/net/url.h"

// What is asked of an HTTP server and what comes back. Plain values, for any thread.
namespace Runtime::Http {

// Header fields in the order they were set. Names are compared without regard to case.
class Headers {
 public:
  using Field = std::pair<std::string, std::string>;

  Headers() = default;
  Headers(std::initializer_list<Field> fields);

  // Replaces a field of that name. Throws for a name that is not a token and for a value with CR, LF or NUL, which
  // could forge further fields. The error never quotes the value: it may be a secret.
  void Set(std::string name, std::string value);
  static bool IsValid(std::string_view name, std::string_view value);
  std::optional<std::string> Find(std::string_view name) const;

  auto begin() const { return m_Fields.begin(); }
  auto end() const { return m_Fields.end(); }

 private:
  std::vector<Field> m_Fields;
};

// Takes the body of a successful reply piece by piece, on the network thread. An exception fails the transfer with
// its text. It may be released on either thread, so it holds nothing that belongs to the main thread.
class BodySink {
 public:
  virtual ~BodySink() = default;

  virtual void Write(std::string_view piece) = 0;
  // The body is complete. Not called after a failure or an abort.
  virtual void Finish() {}
};

// Where the replies to a request may come from. The rule is checked on the request's URL, and on every redirect before
// the next host is asked. Whatever the rule, once a request has gone over TLS it keeps to it.
enum class Origins {
  Any,
  // For what is run or shown as the application's own: https, or plain http from this device to this device and on
  // between such hosts (localhost, 127.0.0.1, [::1]). The setting `allowInsecureContent` lifts the rule.
  Trusted,
};

// Whether a request under Origins::Trusted may go on to `to`; `from` is null for its first URL, asked from this device.
bool IsTrustedHop(const Url* from, const Url& to);
inline constexpr char kUntrustedOrigin[] = "Resources must come over https, or from this device.";

struct Request {
  std::string url;
  std::string method = "GET";
  Headers headers;
  Bytes body;
  float timeout = 0;       // real seconds for the whole exchange; 0 for no limit
  float stallLimit = 0;    // real seconds without a byte in either direction, pauses aside; 0 for no limit
  bool allowFile = false;  // "file:" beside "http:" and "https:", but never as the target of a redirect
  Origins origins = Origins::Any;
  std::shared_ptr<BodySink> sink;  // takes the place of Response::body when the status is 2xx
};

enum class Result {
  Success,       // a whole reply with a status below 400
  NetworkError,  // no whole reply: a bad URL, no connection, a time-out, a refused certificate, a cut body, an abort
  StatusError,   // a whole reply with a status of 400 or more, or of 300 or more when there is a sink
  SinkError,
};

struct Response {
  Result result = Result::NetworkError;
  bool timedOut = false;  // the NetworkError is that of the time-out or the stall limit
  std::string error;      // empty on success; the status line for a StatusError
  int status = 0;         // 0 without a reply; 200 for a file
  Headers headers;
  Bytes body;

  bool Succeeded() const { return result == Result::Success; }
};

}  // namespace Runtime::Http
