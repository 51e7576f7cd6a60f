#include "client/telemetry/logsdk/simple_common_info_fetcher.h"

#include <nlohmann/json.hpp>

#include "client/telemetry/logsdk/qx_log_kit.h"

namespace Engine {

Runtime::Json SimpleCommonInfoFetcher::GetAppCommonInfo() const {
  auto info = Runtime::Json::object();
  // Member by member, so that an answer which fails leaves those before it.
  QXLogKit::Guarded([&] {
    info["appID"] = QXLogKit::AppId();
    info["secret"] = QXLogKit::Secret();
    info["net"] = GetNetType();
    info["carrier"] = "";
    info["os"] = GetOs();
    info["rom"] = GetOs();
    info["brand"] = GetDeviceModel();
    info["mobile_type"] = GetDeviceModel();
    info["channel"] = GetChannel();
    info["userid"] = GetUserId();
    info["lat"] = GetLocationLatitude();
    info["lng"] = GetLocationLongitude();
    info["i_v"] = GetInnerVersionCode();
    info["o_v"] = GetOuterVersionCode();
    info["deviceId"] = GetDeviceId();
  });
  return info;
}

}  // namespace Engine
