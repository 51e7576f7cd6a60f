#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Engine {

// The log service's verdict on one batch.
struct ServerResponse {
  static constexpr int SERVER_OK = 0;
  static constexpr int SERVER_INTERVAL = 500;
  static constexpr int SERVER_CHANNEL_COOLED = 600;
  static constexpr int DEFAULT_SERVER_ERROR_WAITTIMEINSECONDS = 60;
  static constexpr char TEST_CHANNEL_COOLED_RESPONSE[] =
      R"({"ec": 600, "em": "Channel Cooled", "data": {"ct": 6}, "timesec": 1564564329337})";

  static ServerResponse CreateInitResponse();
  static ServerResponse CreateIllegalResponse();
  static ServerResponse MockChannelCooledResponse() { return Parse(TEST_CHANNEL_COOLED_RESPONSE); }
  // The illegal response for whatever cannot be read.
  static ServerResponse Parse(std::string_view text);

  bool Successful() const { return ec == SERVER_OK; }
  bool ChannelCooled() const { return ec == SERVER_CHANNEL_COOLED; }
  std::string ToString() const;

  int ec = -1;
  std::string em;
  int64_t responseTime = 0;  // Unix milliseconds
  int coolTimeInSecond = 0;
};

}  // namespace Engine
