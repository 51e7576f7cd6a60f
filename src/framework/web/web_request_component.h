#pragma once

#include "framework/base/framework_component.h"
#include "framework/events/event_args.h"
#include "framework/web/web_request_queue.h"

namespace Framework {

// What every event of a web request says.
struct WebRequestReport {
  int serialId = 0;
  std::string webRequestUri;
  std::string method;
  int bodyLength = 0;
};

struct WebRequestStartEventArgs : EventArgsOf<WebRequestStartEventArgs>, WebRequestReport {};

struct WebRequestSuccessEventArgs : EventArgsOf<WebRequestSuccessEventArgs>, WebRequestReport {
  void Clear() override { responseBytes = Runtime::Bytes(); }

  Runtime::Bytes responseBytes;
};

struct WebRequestFailureEventArgs : EventArgsOf<WebRequestFailureEventArgs>, WebRequestReport {
  std::string errorMessage;
};

// Carries out web requests, and queues the events above for each: its start, and then its success or failure.
class WebRequestComponent final : public FrameworkComponent {
 public:
  // Answers the serial id that the events carry. Throws for an empty address, and without agents.
  int AddWebRequest(std::string uri, std::optional<Runtime::Bytes> body = {},
                    WebRequestContentType contentType = WebRequestContentType::Form, HeaderMap headers = {});
  // No event tells of their end.
  void RemoveAllWebRequests();

 private:
  REFLECTED(WebRequestComponent);

  void Awake() override;
  void OnModuleUpdate(float, float) override { m_Queue->Update(); }
  void OnShutdown() override { RemoveAllWebRequests(); }

  void OnStarted(int serialId, const WebRequest& request);
  void OnDone(int serialId, const WebRequest& request, const Runtime::Http::Response& response);

  int m_AgentCount = 4;
  float m_Timeout = 30;  // real seconds

  std::optional<WebRequestQueue> m_Queue;  // from the wake on
};

}  // namespace Framework
