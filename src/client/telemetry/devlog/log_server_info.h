#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/scene/time.h"

namespace GamePlay {

// One developer's log server. The discovery, the connection and the scripts share the record.
struct LogServerInfo {
  static constexpr int SERVER_TIMEOUT = 30000;  // milliseconds

  std::string ToString() const { return Address + ':' + std::to_string(Port); }
  bool HasTimedOut() const { return Runtime::Time::Wall() - LastSeen > SERVER_TIMEOUT; }

  std::string Address;
  int Port = 0;
  int64_t LastSeen = Runtime::Time::Wall();
  bool IsOnline = false;
  int FailureCount = 0;
};

using LogServer = std::shared_ptr<LogServerInfo>;
using LogServers = std::vector<LogServer>;

}  // namespace GamePlay
