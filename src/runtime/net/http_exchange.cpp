/*
 * Runs the exchanges on one network thread over a libcurl multi handle. Start passes an exchange
 * to Driver, whose loop admits, supervises and finishes it; libcurl calls back into
 * ReceiveHeaderLine and ReceiveBody on the way. Success, failure and abort all end in Conclude,
 * which fills in the response, frees the handles and calls the completion. Abort and SetPaused set
 * a flag and wake the thread to act on it, and a mutex guards the sink.
 */
#include "runtime/net/http_exchange.h"

#include <fmt/format.h>

#include <cstdlib>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <vector>

#include "runtime/core/numbers.h"
#include "runtime/core/scoped.h"
#include "runtime/net/curl_library.h"
#include "runtime/net/url.h"

namespace Runtime::Http {
namespace {

// 268,435,456 bytes. It limits replies kept in memory, not those written to a sink.
constexpr size_t kLargestBodyInMemory = size_t{256} << 20;
constexpr long kMostRedirects = 32;
constexpr long kLowestStatus = 100;
constexpr long kReceiveBufferSize = 256 << 10;
// The longest sleep of the network thread, and so the precision of the stall limit.
constexpr int kBusyPollMilliseconds = 50;
// The sleep can be this long because Add, Abort, SetPaused and Stop all wake the thread.
constexpr int kIdlePollMilliseconds = 60'000;

template <class T>
T Info(CURL* handle, CURLINFO which) {
  // T has to be the type that libcurl writes for `which`, such as long or curl_off_t, as it stores
  // through an untyped pointer.
  T value{};
  Curl().easyGetinfo(handle, which, &value);
  return value;
}

// A reference in a Location field, made absolute. Empty when it cannot be.
std::string Resolve(const char* base, std::string_view reference) {
  // Setting a second URL on the same handle resolves it against the first: the path "/x/y"
  // followed by "../z" gives "/z".
  CURLU* url = Curl().url();
  const ScopeExit release([&] { Curl().urlCleanup(url); });
  char* resolved = nullptr;
  constexpr unsigned kAnyScheme = CURLU_NON_SUPPORT_SCHEME;
  if (!base || Curl().urlSet(url, CURLUPART_URL, base, kAnyScheme) != CURLUE_OK ||
      Curl().urlSet(url, CURLUPART_URL, EncodeIllegalCharacters(reference).c_str(), kAnyScheme) != CURLUE_OK ||
      Curl().urlGet(url, CURLUPART_URL, &resolved, 0) != CURLUE_OK) {
    return "";
  }
  std::string absolute = resolved;
  Curl().free(resolved);
  return absolute;
}

}  // namespace

// The network thread. It starts with the first exchange and ends with the process.
class Exchange::Driver {
 public:
  Driver() {
    Curl().globalInit(CURL_GLOBAL_DEFAULT);
    m_Multi = Curl().multiInit();
    // Started last, because Run uses m_Multi at once.
    m_Thread = std::thread(&Driver::Run, this);
    // Registered after the TLS library's own clean-up, so that it runs before it.
    std::atexit([] { Immortal<Driver>().Stop(); });
  }

  void Add(std::shared_ptr<Exchange> exchange) {
    const std::scoped_lock lock(m_Mutex);
    m_Arrivals.push_back(std::move(exchange));
    Wake();
  }

  void Wake() { Curl().multiWakeup(m_Multi); }

 private:
  void Stop() {
    m_Stopping = true;
    Wake();
    m_Thread.join();
  }

  void Run() {
    while (!m_Stopping) {
      AdmitArrivals();
      Supervise();
      int running = 0;
      Curl().multiPerform(m_Multi, &running);
      CollectFinished();
      // A wake that comes while the thread is busy is not lost: libcurl makes the next poll return
      // at once.
      Curl().multiPoll(m_Multi, nullptr, 0, m_Running.empty() ? kIdlePollMilliseconds : kBusyPollMilliseconds, nullptr);
    }
    while (!m_Running.empty()) Finish(m_Running.begin()->first, CURLE_ABORTED_BY_CALLBACK);
  }

  void AdmitArrivals() {
    std::unique_lock lock(m_Mutex);
    // Taken out under the lock and handled without it, so a completion called below may start
    // another exchange without waiting on a mutex that its own thread holds.
    const auto arrivals = std::exchange(m_Arrivals, {});
    lock.unlock();
    for (const auto& exchange : arrivals) {
      if (!exchange->Configure()) {
        // A refused exchange never joins the multi handle or m_Running. Its error text is already
        // set, so this code does not replace it.
        exchange->Conclude(CURLE_UNSUPPORTED_PROTOCOL);
        continue;
      }
      m_Running.emplace(exchange->m_Handle, exchange);
      Curl().multiAddHandle(m_Multi, exchange->m_Handle);
    }
  }

  void Supervise() {
    for (auto next = m_Running.begin(); next != m_Running.end();) {
      // Moves on before Finish can erase the entry, which would leave the iterator dangling.
      Exchange& exchange = *(next++)->second;
      exchange.FollowPause();
      if (exchange.m_Aborted) {
        Finish(exchange.m_Handle, CURLE_ABORTED_BY_CALLBACK);
      } else if (exchange.m_Response.result == Result::SinkError) {
        Finish(exchange.m_Handle, CURLE_WRITE_ERROR);
      } else if (exchange.HasStalled()) {
        Finish(exchange.m_Handle, CURLE_OPERATION_TIMEDOUT);
      }
    }
  }

  void CollectFinished() {
    int left = 0;
    while (const CURLMsg* message = Curl().multiInfoRead(m_Multi, &left)) {
      // The handle and the result are passed by value, because the message does not survive the
      // removal of its handle.
      if (message->msg == CURLMSG_DONE) Finish(message->easy_handle, message->data.result);
    }
  }

  void Finish(CURL* handle, CURLcode outcome) {
    Curl().multiRemoveHandle(m_Multi, handle);
    // Extracting the entry keeps the exchange alive until Conclude returns, even if nobody else
    // holds it.
    m_Running.extract(handle).mapped()->Conclude(outcome);
  }

  CURLM* m_Multi = nullptr;
  std::thread m_Thread;
  std::atomic<bool> m_Stopping = false;
  std::mutex m_Mutex;
  std::vector<std::shared_ptr<Exchange>> m_Arrivals;
  std::unordered_map<CURL*, std::shared_ptr<Exchange>> m_Running;
};

// m_HasSink remembers that there was a sink, since Abort may drop the sink itself midway.
Exchange::Exchange(Request request, std::string trustedCertificate, Completion completion)
    : m_Request(std::move(request)),
      m_TrustedCertificate(std::move(trustedCertificate)),
      m_Completion(std::move(completion)),
      m_HasSink(m_Request.sink != nullptr),
      m_IsFile(ToLowerAscii(m_Request.url).starts_with("file:")) {}

std::shared_ptr<Exchange> Exchange::Start(Request request, std::string trustedCertificate, Completion completion) {
  std::shared_ptr<Exchange> exchange(
      new Exchange(std::move(request), std::move(trustedCertificate), std::move(completion)));
  Immortal<Driver>().Add(exchange);
  return exchange;
}

void Exchange::Abort() {
  // The flag is set before the wake, so that the woken thread sees it. Taking the mutex then waits
  // for a write in progress, after which UseSink finds no sink.
  m_Aborted = true;
  Immortal<Driver>().Wake();
  const std::scoped_lock lock(m_SinkMutex);
  m_Request.sink.reset();
}

void Exchange::SetPaused(bool paused) {
  m_Paused = paused && !m_IsFile;  // libcurl reads a file in one go
  Immortal<Driver>().Wake();
}

bool Exchange::Configure() {
  m_Handle = Curl().easyInit();
  m_LastActivity = Clock::now();
  m_FailureDetail.resize(CURL_ERROR_SIZE);
  // The first address goes through the same check as a redirect, with no hop before it. The handle
  // already exists, because Conclude queries and frees it on refusal too.
  m_Response.error = RefuseHop(nullptr, m_Request.url);
  if (!m_Response.error.empty()) return false;
  // libcurl copies the strings given to it here, so temporaries will do, but it keeps the error
  // buffer's address. The time limit is rounded up: 0.0002 seconds gives 1 millisecond, not 0,
  // which libcurl takes for no limit.
  const auto set = [this](CURLoption option, auto value) { Curl().easySetopt(m_Handle, option, value); };

  set(CURLOPT_URL, EncodeIllegalCharacters(m_Request.url).c_str());
  set(CURLOPT_PROTOCOLS_STR, m_Request.allowFile ? "http,https,file" : "http,https");
  set(CURLOPT_REDIR_PROTOCOLS_STR, ToLowerAscii(m_Request.url).starts_with("https:") ? "https" : "http,https");
  set(CURLOPT_FOLLOWLOCATION, 1L);
  set(CURLOPT_MAXREDIRS, kMostRedirects);
  set(CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
  set(CURLOPT_NOSIGNAL, 1L);
  set(CURLOPT_QUICK_EXIT, 1L);  // an abort does not wait for a name lookup
  set(CURLOPT_BUFFERSIZE, kReceiveBufferSize);
  set(CURLOPT_TIMEOUT_MS, long{std::max(0, CeilToInt(m_Request.timeout * 1000))});
  set(CURLOPT_ERRORBUFFER, m_FailureDetail.data());

  if (!m_TrustedCertificate.empty()) {
    // This takes the place of the system's bundle of roots; its folder of roots is still searched.
    curl_blob certificate{m_TrustedCertificate.data(), m_TrustedCertificate.size(), CURL_BLOB_COPY};
    set(CURLOPT_CAINFO_BLOB, &certificate);
  }

  // libcurl does not copy these bytes, so the body must stay unchanged in m_Request until the
  // handle is freed. Giving it a body also selects POST, and other methods then replace only the
  // word sent.
  if (m_Request.method != "GET") {
    set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(m_Request.body.size()));
    set(CURLOPT_POSTFIELDS, m_Request.body.data());
    if (m_Request.method != "POST") set(CURLOPT_CUSTOMREQUEST, PercentEncode(m_Request.method).c_str());
  }
  ConfigureHeaders();

  set(CURLOPT_HEADERDATA, this);
  set(
      CURLOPT_HEADERFUNCTION, +[](char* data, size_t, size_t size, void* self) {
        // Answering 0 makes libcurl fail the transfer, which is how a refused redirect is stopped.
        return static_cast<Exchange*>(self)->ReceiveHeaderLine(Trim({data, size})) ? size : 0;
      });
  set(CURLOPT_WRITEDATA, this);
  set(
      CURLOPT_WRITEFUNCTION, +[](char* data, size_t, size_t size, void* self) {
        return static_cast<Exchange*>(self)->ReceiveBody({data, size});
      });
  return true;
}

void Exchange::ConfigureHeaders() {
  // To libcurl "Name:" means to leave a header out, and "Name;" to send it empty.
  m_HeaderLines = Curl().slistAppend(nullptr, "Expect:");
  for (const auto& [name, value] : m_Request.headers) {
    m_HeaderLines = Curl().slistAppend(m_HeaderLines, (value.empty() ? name + ';' : name + ": " + value).c_str());
  }
  // libcurl keeps the list without copying it, so it is freed only in Conclude, after the handle.
  Curl().easySetopt(m_Handle, CURLOPT_HTTPHEADER, m_HeaderLines);
}

// A redirect is checked before libcurl follows it, so that a host that the request may not reach is never asked.
bool Exchange::ReceiveHeaderLine(std::string_view line) {
  m_LastActivity = Clock::now();
  if (line.starts_with("HTTP/")) {
    // Kept for Conclude, which uses it as the error text of a failed status.
    m_StatusLine = line;
    m_Response.headers = {};  // those of a redirect
  } else if (const size_t colon = line.find(':'); colon != line.npos) {
    const std::string_view name = line.substr(0, colon), value = Trim(line.substr(colon + 1));
    if (Headers::IsValid(name, value)) m_Response.headers.Set(std::string(name), std::string(value));
    const long status = Info<long>(m_Handle, CURLINFO_RESPONSE_CODE);
    // Only a 3xx status makes this a redirect; a 201 may carry a Location as well, and that is
    // just a header.
    if (EqualsIgnoreCase(name, "Location") && status >= 300 && status < 400) {
      const char* here = Info<const char*>(m_Handle, CURLINFO_EFFECTIVE_URL);
      const auto from = Url::Parse(here ? here : "");
      m_Response.error = RefuseHop(from ? &*from : nullptr, Resolve(here, value));
      return m_Response.error.empty();
    }
  }
  return true;
}

// Answers why a hop is refused, or an empty string when it is allowed. `from` is null for the
// request's own address.
std::string Exchange::RefuseHop(const Url* from, const std::string& to) const {
  const auto target = Url::Parse(to);
  const bool trusted = m_Request.origins == Origins::Trusted;
  if (!target) return trusted && !to.empty() ? kUntrustedOrigin : "";
  // Applies whatever the request's origins are, so relaxing them does not allow a step from https
  // down to http.
  if (from && from->scheme == "https" && target->scheme != "https") {
    return fmt::format("The redirect to {}:// was refused: once a request has gone over TLS it keeps to it.",
                       target->scheme);
  }
  // A file of this device is read only when the request allows it, and never by a redirect.
  if (!trusted || IsTrustedHop(from, *target) || (!from && target->scheme == "file")) return "";
  return from ? fmt::format("The redirect to {} was refused. {}", target->Authority(), kUntrustedOrigin)
              : kUntrustedOrigin;
}

size_t Exchange::ReceiveBody(std::string_view piece) {
  if (m_Aborted) return CURL_WRITEFUNC_ERROR;
  if (m_Paused) {
    // Noted so that FollowPause resumes only a transfer that libcurl has really paused. libcurl
    // hands over the same piece again afterwards, so it is neither stored nor counted here.
    m_HoldingBack = true;
    return CURL_WRITEFUNC_PAUSE;
  }
  // The sink gets only bodies with a status below 300, the same limit as in Conclude. The text of
  // an error reply is kept in memory instead.
  if (m_HasSink && Info<long>(m_Handle, CURLINFO_RESPONSE_CODE) < 300) {
    if (!UseSink([&](BodySink& sink) { sink.Write(piece); })) return CURL_WRITEFUNC_ERROR;
  } else if (m_Response.body.size() + piece.size() <= kLargestBodyInMemory) {
    m_Response.body += piece;
  } else {
    m_Response.error = "The reply is too large.";
    return CURL_WRITEFUNC_ERROR;
  }
  // libcurl answers -1 for an unknown length, which becomes 0.
  m_ExpectedBytes = std::max<curl_off_t>(0, Info<curl_off_t>(m_Handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T));
  m_ReceivedBytes += piece.size();
  m_LastActivity = Clock::now();
  return piece.size();
}

bool Exchange::UseSink(const std::function<void(BodySink&)>& use) {
  // Held throughout the use, so that Abort cannot drop the sink in the middle of a write.
  const std::scoped_lock lock(m_SinkMutex);
  if (!m_Request.sink) return false;
  try {
    use(*m_Request.sink);
    return true;
  } catch (const std::exception& error) {
    // The exception is turned into a result here, because it must not pass through libcurl's C
    // code. A sink that is merely gone also answers false, but leaves the result alone.
    m_Response.result = Result::SinkError;
    m_Response.error = error.what();
    return false;
  }
}

void Exchange::FollowPause() {
  // The mark is cleared before resuming, since libcurl may deliver data inside this call and
  // ReceiveBody may set it again.
  if (!m_Paused && std::exchange(m_HoldingBack, false)) Curl().easyPause(m_Handle, CURLPAUSE_CONT);
}

bool Exchange::HasStalled() {
  const auto sent = Info<curl_off_t>(m_Handle, CURLINFO_SIZE_UPLOAD_T);
  // The exchange stands first so that the count is updated each time. Bytes sent count as
  // activity, and so does a pause, which gives a resumed transfer its full limit again.
  if (std::exchange(m_SentBytes, sent) != sent || m_Paused) m_LastActivity = Clock::now();
  const std::chrono::duration<float> limit(m_Request.stallLimit);
  // A limit of 0 or less turns the check off.
  if (limit.count() <= 0 || Clock::now() - m_LastActivity < limit) return false;
  m_Response.error = fmt::format("Operation timed out: nothing arrived for {} seconds", limit.count());
  return true;
}

void Exchange::Conclude(int outcome) {
  Response& response = m_Response;
  // A file has no HTTP status, so reading one successfully is reported as 200.
  response.status = m_IsFile && outcome == CURLE_OK ? 200 : Info<long>(m_Handle, CURLINFO_RESPONSE_CODE);
  response.timedOut = outcome == CURLE_OPERATION_TIMEDOUT;
  if (outcome != CURLE_OK) {
    // A reason noted earlier, such as a refused redirect or a stall, says more than libcurl's code
    // and is kept.
    if (response.error.empty()) response.error = DescribeFailure(outcome);
  } else if (!m_IsFile && response.status < kLowestStatus) {
    // libcurl reads a status out of a line such as "HTTP/2 001", which no server may send.
    response.error = "The reply has no valid status line.";
  } else if (response.status >= (m_HasSink ? 300 : 400)) {
    // With a sink a 304 is an error, as its body never went there; without one it counts as
    // success.
    response.result = Result::StatusError;
    response.error = m_StatusLine;
  } else if (!m_HasSink || UseSink(&BodySink::Finish)) {
    response.result = Result::Success;
  }

  // Freed only now, because the status and the failure text above are read from the handle.
  Curl().easyCleanup(std::exchange(m_Handle, nullptr));
  Curl().slistFreeAll(std::exchange(m_HeaderLines, nullptr));
  {
    // The sink is released before the completion runs, and the lock is let go as well, so the
    // completion is not called with the mutex held.
    const std::scoped_lock lock(m_SinkMutex);
    m_Request.sink.reset();
  }
  // Moved out first, so that it is called once and what it holds is released after the call.
  std::exchange(m_Completion, nullptr)(std::move(response));
}

std::string Exchange::DescribeFailure(int outcome) const {
  if (m_Aborted) return kCancelled;
  // The buffer has a fixed size, so c_str cuts the text at its first null character.
  const std::string detail = m_FailureDetail.c_str();
  std::string text = detail.empty() ? Curl().easyStrerror(static_cast<CURLcode>(outcome)) : detail;
  // libcurl does not say why it could not connect.
  if (const long cause = Info<long>(m_Handle, CURLINFO_OS_ERRNO); cause != 0 && outcome == CURLE_COULDNT_CONNECT) {
    // Adds the system's own reason in brackets, such as a refused connection.
    text += fmt::format(" ({})", std::generic_category().message(static_cast<int>(cause)));
  }
  return text;
}

}  // namespace Runtime::Http
