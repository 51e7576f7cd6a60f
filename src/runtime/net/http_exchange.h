#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "runtime/net/http_message.h"

struct curl_slist;

namespace Runtime::Http {

// One request and its reply on the network thread: the inside of Transfer and BlockingClient, which share it with that
// thread. The public members are for any thread.
class Exchange {
 public:
  // Called once, on the network thread, also after an abort.
  using Completion = std::function<void(Response)>;

  static constexpr char kCancelled[] = "The request was cancelled.";

  static std::shared_ptr<Exchange> Start(Request request, std::string trustedCertificate, Completion completion);

  void Abort();
  void SetPaused(bool paused);
  uint64_t ReceivedBytes() const { return m_ReceivedBytes; }
  uint64_t ExpectedBytes() const { return m_ExpectedBytes; }  // 0 when unknown

 private:
  class Driver;
  using Clock = std::chrono::steady_clock;

  Exchange(Request request, std::string trustedCertificate, Completion completion);

  // False when the request may not be sent at all.
  bool Configure();
  void ConfigureHeaders();
  // Empty when the request may go to `to`: the first URL has no `from`.
  std::string RefuseHop(const Url* from, const std::string& to) const;
  bool ReceiveHeaderLine(std::string_view line);
  size_t ReceiveBody(std::string_view piece);
  bool UseSink(const std::function<void(BodySink&)>& use);
  void FollowPause();
  bool HasStalled();
  void Conclude(int outcome);
  std::string DescribeFailure(int outcome) const;

  Request m_Request;
  std::string m_TrustedCertificate;
  Completion m_Completion;
  const bool m_HasSink;
  const bool m_IsFile;

  std::mutex m_SinkMutex;  // guards m_Request.sink
  std::atomic<bool> m_Aborted = false;
  std::atomic<bool> m_Paused = false;
  std::atomic<uint64_t> m_ReceivedBytes = 0;
  std::atomic<uint64_t> m_ExpectedBytes = 0;

  // The network thread's own.
  void* m_Handle = nullptr;
  curl_slist* m_HeaderLines = nullptr;
  std::string m_FailureDetail;
  std::string m_StatusLine;
  Response m_Response;
  bool m_HoldingBack = false;
  int64_t m_SentBytes = 0;
  Clock::time_point m_LastActivity;
};

}  // namespace Runtime::Http
