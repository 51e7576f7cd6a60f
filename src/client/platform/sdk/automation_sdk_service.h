#pragma once

#include "client/platform/sdk/sdk_service.h"
#include "framework/base/log.h"

namespace Engine {

// The place of a UI automation server, which only a development build would carry.
class AutomationSDKService final : public ISDKService {
 public:
  static constexpr char LogTag[] = "[Automation]";

  Runtime::Task<> InitAsync() override {
    Framework::Log::Info("{} Skipped (not a development build)", LogTag);
    return Runtime::Task<>::Completed();
  }
};

}  // namespace Engine
