#include "client/telemetry/metrics/network_metrics_uploader.h"

#include <nlohmann/json.hpp>

#include "client/platform/platform_android.h"
#include "runtime/core/json.h"
#include "runtime/core/text.h"
#include "runtime/os/app_settings.h"
#include "runtime/os/java.h"

namespace Engine {

using namespace Runtime;

namespace {

constexpr size_t kLongestErrorMessage = 100;  // UTF-16 units

class NetworkMetricsUploaderAndroid final : public INetworkMetricsUploader {
 public:
  void Upload(const std::string& jsonLine) override {
    if (jsonLine.empty()) return;
    if (!m_GameManager) {
      const auto hostClass = Java::Reference::OfClass(PlatformAndroid::HostClassName);
      m_GameManager = hostClass.CallStatic<Java::Reference>("getInstance");
    }
    if (m_GameManager) m_GameManager.Call("reportNetworkMetricsWithMessage", {jsonLine});
  }

 private:
  Java::Reference m_GameManager;
};

struct NetworkMetricsUploaderNoOp final : INetworkMetricsUploader {
  void Upload(const std::string&) override {}
};

}  // namespace

std::string NetworkMetricsPayload::ToJsonLine() const {
  return WriteJson({{"url", url},
                    {"scheme", scheme},
                    {"op", op},
                    {"ts", ts},
                    {"t_all", tAll},
                    {"t_dns", "0"},
                    {"t_conn", "0"},
                    {"t_ssl", "0"},
                    {"t_start", "0"},
                    {"t_rsp", "0"},
                    {"code", code},
                    {"http_ver", ""},
                    {"tls_ver", ""},
                    {"rip", ""},
                    {"s_up", sUp},
                    {"s_down", sDown},
                    {"is_httpdns", "false"},
                    {"net", net},
                    {"err_code", errCode},
                    {"err_msg", FromUtf16(ToUtf16(errMsg).substr(0, kLongestErrorMessage))}});
}

std::shared_ptr<INetworkMetricsUploader> NetworkMetricsUploaderFactory::Create() {
  if (AppSettings::Text("platform") == "android") return std::make_shared<NetworkMetricsUploaderAndroid>();
  return std::make_shared<NetworkMetricsUploaderNoOp>();
}

}  // namespace Engine
