#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "client/telemetry/metrics/network_metrics_failure.h"
#include "framework/base/framework_component.h"

namespace Framework {
struct WebRequestFailureEventArgs;
struct WebRequestStartEventArgs;
struct WebRequestSuccessEventArgs;
}  // namespace Framework

namespace Engine {

class INetworkMetricsUploader;

// Times every request, and hands the host layer one line of JSON for each that ends. It hears of web requests by their
// events; the gateway and the scripts tell it of theirs. The id 0 and an end without a beginning are ignored.
class NetworkMonitorComponent final : public Framework::FrameworkComponent {
 public:
  // False when the scene has none.
  static Runtime::Handle<NetworkMonitorComponent> GetInstance();

  void BeginWsRequest(int msgId, std::string_view routerId, std::string_view actionPath, int requestSizeBytes);
  // Any reply counts as an answer, whatever its code: the message is not reported.
  void EndWsRequest(int msgId, int code, int responseSizeBytes, std::string_view errorMessage);
  void EndWsRequestFailed(int msgId, NetworkMetricsFailureKind failureKind, std::string_view errorMessage);
  void EndWsRequestFailed(int msgId, std::string_view errCode, std::string_view errorMessage);
  void FlushAllActiveWsRequests(NetworkMetricsFailureKind failureKind, std::string_view errorMessage);
  std::string GetWsMetricsHost() const;

  void BeginHttpRequest(int serialId, std::string_view fullUrl, std::string_view method, int requestSizeBytes);
  void EndHttpRequest(int serialId, int httpCode, int responseSizeBytes, std::string_view errorMessage);
  void EndHttpRequestFailed(int serialId, NetworkMetricsFailureKind failureKind, std::string_view errorMessage);

  void SetUploader(std::shared_ptr<INetworkMetricsUploader> uploader) { m_Uploader = std::move(uploader); }

 private:
  REFLECTED(NetworkMonitorComponent);

  struct ActiveRequest {
    std::string url;
    std::string scheme;
    std::string op;
    int requestSizeBytes = 0;
    int64_t startTimeMs = 0;
  };
  using ActiveRequests = std::map<int, ActiveRequest>;

  struct Ending {
    int code = 0;
    int responseSizeBytes = 0;
    std::string_view errCode;  // empty for an answered request
    std::string_view errorMessage;
  };

  void Awake() override;
  void Start() override;

  void OnWebRequestStart(const Framework::WebRequestStartEventArgs& start);
  void OnWebRequestSuccess(const Framework::WebRequestSuccessEventArgs& success);
  void OnWebRequestFailure(const Framework::WebRequestFailureEventArgs& failure);

  void Begin(ActiveRequests& requests, int id, ActiveRequest request) const;
  void End(ActiveRequests& requests, int id, const Ending& ending) const;

  bool m_EnableMonitoring = true;
  ActiveRequests m_ActiveWsRequests;
  ActiveRequests m_ActiveHttpRequests;
  std::shared_ptr<INetworkMetricsUploader> m_Uploader;
};

}  // namespace Engine
