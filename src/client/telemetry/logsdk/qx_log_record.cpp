#include "client/telemetry/logsdk/qx_log_record.h"

#include <nlohmann/json.hpp>

#include "client/telemetry/logsdk/log_request.h"
#include "client/telemetry/logsdk/qx_log_kit.h"

namespace Engine {

using namespace Runtime;

Json QXLogRecord::ToJObject() const {
  Json object = Json::object();
  QXLogKit::Guarded([&] {
    object = {{"bz_1", bz_1}, {"bz_2", bz_2}, {"bz_3", bz_3}, {"json_body", body.ToJson()}, {"extra", extra.ToJson()}};
  });
  return object;
}

std::string QXLogRecord::ToString() const { return ToQXText(ToJObject()); }

QXLogRecord DataUtils::Request2BaseRecord(const LogRequest& request) {
  return {request.Business(), request.GetSecondLBusiness(), request.GetThirdLBusiness(), request.QXBodyPairs(),
          request.QXExtraPairs()};
}

Json DataUtils::MakeUpUploadParams(const std::vector<QXLogRecord>& records) {
  Json document = CreateCommonInfoObj();
  document["list"] = CreateLogArray(records);
  return document;
}

Json DataUtils::CreateCommonInfoObj() {
  const auto fetcher = QXLogKit::GetCommonInfoFetcher();
  Json info = fetcher ? fetcher->GetAppCommonInfo() : Json::object();
  info["log_t"] = QXLogKit::Now();
  return info;
}

Json DataUtils::CreateLogArray(const std::vector<QXLogRecord>& records) {
  Json list = Json::array();
  for (const QXLogRecord& record : records) list.push_back(record.ToJObject());
  return list;
}

}  // namespace Engine
