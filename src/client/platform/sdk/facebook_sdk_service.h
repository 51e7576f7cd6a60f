#pragma once

#include "client/platform/sdk/sdk_service.h"
#include "client/platform/sdk/vendor_sdks.h"

namespace Engine {

// Social sign-in, sharing and app events. The library is initialised once in a process.
class FacebookSDKService final : public ISDKService {
 public:
  // Does not wait for the library's own start-up, and fails when the library throws.
  Runtime::Task<> InitAsync() override;

  bool IsLoggedIn() const;
  void FacebookLogin(ISocialSdk::ResultCallback loginCallback) const;
  // Takes up a sign-in that the device already has.
  void ExpressFacebookLogin(ISocialSdk::ResultCallback loginCallback) const;
  void ShareToFacebook(const std::string& contentURL, const std::string& contentTitle,
                       const std::string& contentDescription, const std::string& photoURL,
                       ISocialSdk::ResultCallback callback) const;
  void LogEvent(const std::string& logEvent, std::optional<float> valueToSum,
                const Runtime::ValueMap& parameters) const;

 private:
  static inline bool s_Initialized = false;
};

}  // namespace Engine
