#pragma once

#include "runtime/scene/task.h"

namespace Engine {

// One outside service, as SDKComponent drives it. It is a shared record, which scripts may hold on to.
class ISDKService {
 public:
  virtual ~ISDKService() = default;

  // Completes when the service is ready, or has given up.
  virtual Runtime::Task<> InitAsync() = 0;
  virtual void OnPause(bool /*paused*/) {}
  virtual void OnDestroy() {}
};

}  // namespace Engine
