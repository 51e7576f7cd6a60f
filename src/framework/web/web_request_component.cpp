/*
 * Connects the request queue to the event system. Requests go straight into the queue, which the
 * module update drives, and the queue calls back OnStarted and OnDone, which turn each step into
 * an event with the same report of the request. The queue exists only from Awake on, so the public
 * methods test for it.
 */
#include "framework/web/web_request_component.h"

#include "framework/events/event_component.h"
#include "runtime/core/error.h"
#include "runtime/reflect/reflect.h"

namespace Framework {

using namespace Runtime;

namespace {

// Takes an event from the pool and fills the part that all three kinds share; the caller adds the
// rest.
template <class Arguments>
std::shared_ptr<Arguments> About(int serialId, const WebRequest& request) {
  auto arguments = ReferencePool::Acquire<Arguments>();
  // An absent body and an empty one both give 0. The method tells them apart for a form, as an
  // empty body still makes it a POST.
  const int bodyLength = request.body ? static_cast<int>(request.body->size()) : 0;
  // The cast limits the assignment to the report, leaving the event's other base alone. All four
  // fields are replaced, so none keeps a value from an earlier use of the pooled object.
  static_cast<WebRequestReport&>(*arguments) = {serialId, request.uri, request.Method(), bodyLength};
  return arguments;
}

}  // namespace

int WebRequestComponent::AddWebRequest(std::string uri, std::optional<Bytes> body, WebRequestContentType contentType,
                                       HeaderMap headers) {
  // Unlike a sound played after shutdown, which answers -1, this throws.
  if (!m_Queue || IsShutDown()) throw Error("The web-request component is not running.");
  return m_Queue->Add({std::move(uri), std::move(body), contentType, std::move(headers)});
}

void WebRequestComponent::RemoveAllWebRequests() {
  // May be called before the component wakes, when there is no queue to empty.
  if (m_Queue) m_Queue->RemoveAll();
}

void WebRequestComponent::Awake() {
  FrameworkComponent::Awake();
  // Agent count and time-out are copied into the queue here, so changing the fields afterwards
  // does not affect it.
  m_Queue.emplace(
      m_AgentCount, m_Timeout,
      WebRequestQueue::Listener{{this, &WebRequestComponent::OnStarted}, {this, &WebRequestComponent::OnDone}});
}

void WebRequestComponent::OnStarted(int serialId, const WebRequest& request) {
  FireEvent(this, About<WebRequestStartEventArgs>(serialId, request));
}

void WebRequestComponent::OnDone(int serialId, const WebRequest& request, const Http::Response& response) {
  // The error text alone decides: an empty one means success.
  if (response.error.empty()) {
    const auto success = About<WebRequestSuccessEventArgs>(serialId, request);
    success->responseBytes = response.body;
    return FireEvent(this, success);
  }
  const auto failure = About<WebRequestFailureEventArgs>(serialId, request);
  failure->errorMessage = response.error;
  FireEvent(this, failure);
}

REFLECT_ENUM(WebRequestContentType, Form, Json)

REFLECT(WebRequestReport, type) {
  type.ReadOnly("SerialId", &WebRequestReport::serialId);
  type.ReadOnly("WebRequestUri", &WebRequestReport::webRequestUri);
  type.ReadOnly("Method", &WebRequestReport::method);
  type.ReadOnly("BodyLength", &WebRequestReport::bodyLength);
}

REFLECT(WebRequestStartEventArgs, type) { type.StaticProperty("EventId", &WebRequestStartEventArgs::EventId); }

REFLECT(WebRequestSuccessEventArgs, type) {
  type.StaticProperty("EventId", &WebRequestSuccessEventArgs::EventId);
  type.ReadOnly("ResponseBytes", &WebRequestSuccessEventArgs::responseBytes);
}

REFLECT(WebRequestFailureEventArgs, type) {
  type.StaticProperty("EventId", &WebRequestFailureEventArgs::EventId);
  type.ReadOnly("ErrorMessage", &WebRequestFailureEventArgs::errorMessage);
}

REFLECT(WebRequestComponent, type) {
  type.Saved("m_AgentCount", &WebRequestComponent::m_AgentCount);
  type.Saved("m_Timeout", &WebRequestComponent::m_Timeout);
  // The null default stands for a request without a body, which as a form is sent as a GET.
  type.Method("AddWebRequest", &WebRequestComponent::AddWebRequest,
              Defaults(nullptr, WebRequestContentType::Form, HeaderMap()));
  type.Method("RemoveAllWebRequests", &WebRequestComponent::RemoveAllWebRequests);
}

}  // namespace Framework
