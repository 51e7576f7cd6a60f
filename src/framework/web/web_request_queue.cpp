/*
 * Moves requests from a waiting line into a map of running transfers, and out of it when they end.
 * Add only queues; Update starts as many as there are free agents, and Finish frees a place when a
 * transfer reports back. The listener is called in the midst of these steps and may change the
 * queue, so each step leaves the containers in order before it calls.
 */
#include "framework/web/web_request_queue.h"

#include "framework/base/log.h"
#include "runtime/core/console.h"
#include "runtime/core/error.h"
#include "runtime/core/scoped.h"

namespace Framework {
namespace {

using namespace Runtime;

// A provider that throws costs only its headers: the request goes out without them.
HeaderMap DefaultHeaders() {
  try {
    // The first pair of parentheses fetches the callback, the second calls it.
    if (const HeaderMap* headers = KilnWebRequestAgentHelper::DefaultHeadersProvider()()) return *headers;
  } catch (const std::exception& error) {
    Log::Warning("KilnWebRequestAgentHelper default headers provider threw: {}", error.what());
  }
  return {};
}

void SetFilled(Http::Headers& target, const HeaderMap& headers) {
  for (const auto& [name, value] : headers) {
    if (!name.empty() && !value.empty()) target.Set(name, value);
  }
}

// Headers are set from the weakest to the strongest: the content type, the defaults, then the
// request's own. An empty value is skipped, so it cannot blank out a default.
Http::Request ToHttp(const WebRequest& request, float timeout) {
  Http::Request http{
      .url = request.uri, .method = request.Method(), .body = request.body.value_or(""), .timeout = timeout};
  if (http.method == "POST") {
    const bool isJson = request.contentType == WebRequestContentType::Json;
    http.headers.Set("Content-Type", isJson ? "application/json" : "application/x-www-form-urlencoded");
  }
  SetFilled(http.headers, DefaultHeaders());
  SetFilled(http.headers, request.headers);
  return http;
}

}  // namespace

Callback<const HeaderMap*()>& KilnWebRequestAgentHelper::DefaultHeadersProvider() {
  return Immortal<Callback<const HeaderMap*()>, KilnWebRequestAgentHelper>();
}

int WebRequestQueue::Add(WebRequest request) {
  if (request.uri.empty()) throw Error("A web request needs an address.");
  if (m_AgentCount <= 0) throw Error("There is no agent to carry out a web request.");
  // The id is drawn after both checks, so a refused request uses none up; the first is 1.
  m_Waiting.push_back({.serialId = ++m_LastSerialId, .request = std::move(request)});
  return m_LastSerialId;
}

void WebRequestQueue::RemoveAll() {
  m_Waiting.clear();
  m_Running.clear();
}

void WebRequestQueue::Update() {
  // Counted beforehand: a request that cannot start may be added again by the listener, without end.
  for (size_t left = m_Waiting.size(); left > 0; --left) {
    // Tested on each round, because a listener may empty the queue meanwhile. With 4 agents, 3
    // running and 5 waiting, one request starts and the next round returns.
    if (m_Waiting.empty() || std::ssize(m_Running) >= m_AgentCount) return;
    Entry entry = std::move(m_Waiting.front());
    m_Waiting.pop_front();
    Start(std::move(entry));
  }
}

void WebRequestQueue::Start(Entry entry) {
  const int serialId = entry.serialId;
  // Guarded, so that a listener that throws does not keep the request from being sent.
  Guarded([&] { m_Listener.onStart(serialId, entry.request); });
  try {
    // The transfer belongs to this queue, and so cannot call back once that is gone.
    entry.transfer = Http::Transfer(ToHttp(entry.request, m_Timeout),
                                    [this, serialId](const Http::Response& response) { Finish(serialId, response); });
  } catch (const Error& error) {
    // A request that cannot start is reported as done at once and never takes up an agent.
    return m_Listener.onDone(serialId, entry.request, {.error = error.what()});
  }
  m_Running.emplace(serialId, std::move(entry));
}

void WebRequestQueue::Finish(int serialId, const Http::Response& response) {
  // Extracted before the listener is told: the place is already free, and the request stays valid
  // even if the listener removes everything.
  const auto node = m_Running.extract(serialId);
  m_Listener.onDone(serialId, node.mapped().request, response);
}

}  // namespace Framework
