#pragma once

#include <chrono>

#include "runtime/core/json.h"
#include "tools/backend/http_server.h"

// What the services put into their replies.
namespace Backend {

inline Reply JsonReply(const Runtime::Json& body, int status = 200) {
  return {status, Runtime::WriteJson(body), {{"Content-Type", "application/json"}}};
}

inline int64_t UnixMilliseconds() {
  return std::chrono::system_clock::now().time_since_epoch() / std::chrono::milliseconds(1);
}

}  // namespace Backend
