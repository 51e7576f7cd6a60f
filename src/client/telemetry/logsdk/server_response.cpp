#include "client/telemetry/logsdk/server_response.h"

#include <nlohmann/json.hpp>

#include "client/telemetry/logsdk/qx_log_kit.h"
#include "client/telemetry/logsdk/qx_pairs.h"

namespace Engine {

using namespace Runtime;

namespace {

// A null member counts as missing.
std::optional<JsonNode> Member(const JsonNode& object, std::string_view key) {
  const auto member = object.Find(key);
  return member && !member->IsNull() ? member : std::nullopt;
}

}  // namespace

ServerResponse ServerResponse::CreateInitResponse() { return {SERVER_OK, "ok", QXLogKit::Now(), 0}; }

ServerResponse ServerResponse::CreateIllegalResponse() {
  return {-1, "illegal response", QXLogKit::Now(), DEFAULT_SERVER_ERROR_WAITTIMEINSECONDS};
}

ServerResponse ServerResponse::Parse(std::string_view text) try {
  const JsonNode reply = JsonNode::Parse(text, "the log service's reply");
  ServerResponse response;
  if (const auto code = Member(reply, "ec")) response.ec = code->Int();
  if (const auto message = Member(reply, "em")) response.em = message->Text();
  if (const auto time = Member(reply, "timesec")) response.responseTime = time->Int64();
  if (!response.Successful()) response.coolTimeInSecond = DEFAULT_SERVER_ERROR_WAITTIMEINSECONDS;
  if (const auto data = Member(reply, "data"); data && response.ChannelCooled()) {
    if (const auto seconds = Member(*data, "ct")) response.coolTimeInSecond = seconds->Int();
  }
  return response;
} catch (const Error&) {
  return CreateIllegalResponse();
}

std::string ServerResponse::ToString() const {
  return ToQXText({{"ec", ec}, {"em", em}, {"timesec", responseTime}, {"coolTimeInSecond", coolTimeInSecond}});
}

}  // namespace Engine
