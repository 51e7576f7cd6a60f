#pragma once

#include <map>
#include <string>

#include "client/platform/sdk/sdk_service.h"
#include "runtime/core/event.h"

namespace Engine {

// Install attribution, with the key and id of the "attribution" settings. The library is started once in a process;
// each instance listens to it from InitAsync until OnDestroy.
class AppsFlyerSDKService final : public ISDKService {
 public:
  static Runtime::Event<const std::string&>& OnInAppResponse();

  // Never fails: what goes wrong is logged.
  Runtime::Task<> InitAsync() override;
  void OnDestroy() override;

  void SetUserId(const std::string& userId) const;
  void SendEvent(const std::string& eventName, const std::map<std::string, std::string>& eventValues) const;
  std::string GetAppsFlyerId() const;

 private:
  static void StartSdk(const std::string& developerKey);

  static inline bool s_Initialized = false;
  Runtime::Callback<void(const std::string&)> m_ResponseHandler;
};

}  // namespace Engine
