#pragma once

#include <deque>
#include <map>
#include <optional>
#include <string>

#include "runtime/core/callback.h"
#include "runtime/net/http_client.h"

namespace Framework {

enum class WebRequestContentType { Form, Json };

using HeaderMap = std::map<std::string, std::string>;

struct WebRequest {
  std::string uri;
  std::optional<Runtime::Bytes> body;
  WebRequestContentType contentType = WebRequestContentType::Form;
  HeaderMap headers;  // over the default ones; an entry with an empty name or value is skipped

  const char* Method() const { return body || contentType == WebRequestContentType::Json ? "POST" : "GET"; }
};

struct KilnWebRequestAgentHelper {
  // Asked for every web request as it starts, and may answer null. It belongs to the process.
  static Runtime::Callback<const HeaderMap*()>& DefaultHeadersProvider();
};

// Runs web requests in order, a few at a time. Its owner updates it; a listener may add requests.
class WebRequestQueue {
 public:
  struct Listener {
    Runtime::Callback<void(int serialId, const WebRequest&)> onStart;
    Runtime::Callback<void(int serialId, const WebRequest&, const Runtime::Http::Response&)> onDone;
  };

  // The time-out is in real seconds.
  WebRequestQueue(int agentCount, float timeout, Listener listener)
      : m_AgentCount(agentCount), m_Timeout(timeout), m_Listener(std::move(listener)) {}
  WebRequestQueue(const WebRequestQueue&) = delete;

  // Answers a serial id; the request starts in a later update. Throws for an empty address and without agents.
  int Add(WebRequest request);
  void RemoveAll();
  void Update();

 private:
  struct Entry {
    int serialId = 0;
    WebRequest request;
    Runtime::Http::Transfer transfer;
  };

  void Start(Entry entry);
  void Finish(int serialId, const Runtime::Http::Response& response);

  int m_AgentCount;
  float m_Timeout;
  Listener m_Listener;
  std::deque<Entry> m_Waiting;
  std::map<int, Entry> m_Running;
  int m_LastSerialId = 0;
};

}  // namespace Framework
