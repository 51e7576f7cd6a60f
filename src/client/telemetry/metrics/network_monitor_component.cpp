#include "client/telemetry/metrics/network_monitor_component.h"

#include "client/shell/component_manager.h"
#include "client/shell/game_events.h"
#include "client/telemetry/metrics/network_metrics_uploader.h"
#include "client/telemetry/metrics/network_metrics_url_helper.h"
#include "framework/events/event_component.h"
#include "framework/web/web_request_component.h"
#include "runtime/core/text.h"
#include "runtime/net/reachability.h"
#include "runtime/reflect/reflect.h"
#include "runtime/scene/time.h"

namespace Engine {

using namespace Runtime;
using namespace NetworkMetricsFailureKindExtensions;
using namespace NetworkMetricsUrlHelper;
using Kind = NetworkMetricsFailureKind;

namespace {

const char* MapNetType(Reachability reachability) {
  switch (reachability) {
    case Reachability::NotReachable:
      return "0";
    case Reachability::Carrier:
      return "4";
    case Reachability::LocalNetwork:
      return "1";
  }
  return "-1";
}

std::string NotNegative(int64_t number) { return std::to_string(std::max<int64_t>(number, 0)); }

}  // namespace

Handle<NetworkMonitorComponent> NetworkMonitorComponent::GetInstance() {
  return ComponentManager::GetComponent<NetworkMonitorComponent>();
}

void NetworkMonitorComponent::BeginWsRequest(int msgId, std::string_view routerId, std::string_view actionPath,
                                             int requestSizeBytes) {
  Begin(m_ActiveWsRequests, msgId,
        {.url = BuildWsUrl(ResolveWsMetricsHost(), routerId, actionPath),
         .scheme = WsMetricsScheme,
         .op = NormalizeOp(routerId, actionPath),
         .requestSizeBytes = requestSizeBytes});
}

void NetworkMonitorComponent::EndWsRequest(int msgId, int code, int responseSizeBytes, std::string_view) {
  End(m_ActiveWsRequests, msgId, {.code = code, .responseSizeBytes = responseSizeBytes});
}

void NetworkMonitorComponent::EndWsRequestFailed(int msgId, Kind failureKind, std::string_view errorMessage) {
  EndWsRequestFailed(msgId, ToErrorCode(failureKind), errorMessage);
}

void NetworkMonitorComponent::EndWsRequestFailed(int msgId, std::string_view errCode, std::string_view errorMessage) {
  if (errCode.empty()) errCode = NetworkMetricsErrorCode::Other;
  End(m_ActiveWsRequests, msgId, {.errCode = errCode, .errorMessage = errorMessage});
}

void NetworkMonitorComponent::FlushAllActiveWsRequests(Kind failureKind, std::string_view errorMessage) {
  for (const auto& [msgId, request] : ActiveRequests(m_ActiveWsRequests)) {
    EndWsRequestFailed(msgId, failureKind, errorMessage);
  }
}

std::string NetworkMonitorComponent::GetWsMetricsHost() const { return ResolveWsMetricsHost(); }

void NetworkMonitorComponent::BeginHttpRequest(int serialId, std::string_view fullUrl, std::string_view method,
                                               int requestSizeBytes) {
  if (fullUrl.empty()) return;
  Begin(m_ActiveHttpRequests, serialId,
        {.url = ExtractMetricsUrlFromHttpUri(fullUrl),
         .scheme = ExtractSchemeFromHttpUri(fullUrl),
         .op = method.empty() ? "GET" : ToUpperAscii(method),
         .requestSizeBytes = requestSizeBytes});
}

void NetworkMonitorComponent::EndHttpRequest(int serialId, int httpCode, int responseSizeBytes, std::string_view) {
  End(m_ActiveHttpRequests, serialId, {.code = httpCode, .responseSizeBytes = responseSizeBytes});
}

void NetworkMonitorComponent::EndHttpRequestFailed(int serialId, Kind failureKind, std::string_view errorMessage) {
  End(m_ActiveHttpRequests, serialId, {.errCode = ToErrorCode(failureKind), .errorMessage = errorMessage});
}

void NetworkMonitorComponent::Awake() {
  FrameworkComponent::Awake();
  m_Uploader = NetworkMetricsUploaderFactory::Create();
}

// The handlers are bound to this component, and end with it.
void NetworkMonitorComponent::Start() {
  const auto events = ComponentManager::GetEventComponent();
  if (!events) return;
  events->Subscribe(this, &NetworkMonitorComponent::OnWebRequestStart);
  events->Subscribe(this, &NetworkMonitorComponent::OnWebRequestSuccess);
  events->Subscribe(this, &NetworkMonitorComponent::OnWebRequestFailure);
  const auto onDisconnected = [this](const auto&...) {
    FlushAllActiveWsRequests(Kind::NoNetwork, "Network disconnected");
  };
  events->Subscribe(static_cast<int>(GamePlay::EventId::NetworkDisconnected), {this, onDisconnected});
}

void NetworkMonitorComponent::OnWebRequestStart(const Framework::WebRequestStartEventArgs& start) {
  BeginHttpRequest(start.serialId, start.webRequestUri, start.method, start.bodyLength);
}

void NetworkMonitorComponent::OnWebRequestSuccess(const Framework::WebRequestSuccessEventArgs& success) {
  EndHttpRequest(success.serialId, 200, static_cast<int>(success.responseBytes.size()), "");
}

void NetworkMonitorComponent::OnWebRequestFailure(const Framework::WebRequestFailureEventArgs& failure) {
  const std::string message = failure.errorMessage.empty() ? "Unknown error" : failure.errorMessage;
  EndHttpRequestFailed(failure.serialId, FromErrorMessage(message), message);
}

void NetworkMonitorComponent::Begin(ActiveRequests& requests, int id, ActiveRequest request) const {
  if (!m_EnableMonitoring || id == 0) return;
  request.startTimeMs = Time::Wall();
  requests[id] = std::move(request);
}

void NetworkMonitorComponent::End(ActiveRequests& requests, int id, const Ending& ending) const {
  if (!m_EnableMonitoring) return;
  const auto ended = requests.extract(id);
  if (!ended || !m_Uploader) return;
  const ActiveRequest& request = ended.mapped();
  const NetworkMetricsPayload payload{.url = request.url,
                                      .scheme = request.scheme,
                                      .op = request.op,
                                      .ts = std::to_string(request.startTimeMs),
                                      .tAll = NotNegative(Time::Wall() - request.startTimeMs),
                                      .code = std::to_string(ending.code),
                                      .sUp = NotNegative(request.requestSizeBytes),
                                      .sDown = NotNegative(ending.responseSizeBytes),
                                      .net = MapNetType(CurrentReachability()),
                                      .errCode = std::string(ending.errCode),
                                      .errMsg = std::string(ending.errorMessage)};
  try {
    m_Uploader->Upload(payload.ToJsonLine());
  } catch (const std::exception&) {
    // A lost measurement is no concern of the request's, nor worth a line in the log for each.
  }
}

REFLECT(NetworkMonitorComponent, type) {
  using Monitor = NetworkMonitorComponent;
  type.Saved("m_EnableMonitoring", &Monitor::m_EnableMonitoring);
  type.Static("GetInstance", &Monitor::GetInstance);
  type.Method("BeginWsRequest", &Monitor::BeginWsRequest);
  type.Method("EndWsRequest", &Monitor::EndWsRequest, Defaults(""));
  type.Method("EndWsRequestFailed", Overloaded<int, Kind, std::string_view>(&Monitor::EndWsRequestFailed));
  type.Method("EndWsRequestFailed", Overloaded<int, std::string_view, std::string_view>(&Monitor::EndWsRequestFailed));
  type.Method("FlushAllActiveWsRequests", &Monitor::FlushAllActiveWsRequests);
  type.Method("GetWsMetricsHost", &Monitor::GetWsMetricsHost);
  type.Method("BeginHttpRequest", &Monitor::BeginHttpRequest);
  type.Method("EndHttpRequest", &Monitor::EndHttpRequest, Defaults(""));
  type.Method("EndHttpRequestFailed", &Monitor::EndHttpRequestFailed);
}

}  // namespace Engine
