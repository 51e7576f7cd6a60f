/*
 * Starts the social library and hands sign-in, sharing and events on to it. InitAsync reports the
 * activation itself when the library is already initialised, and otherwise leaves that to
 * InitCallback, which runs when the library has finished. The flag is shared by all instances, so
 * those made after a successful call skip the whole start. The results of a sign-in or a share go
 * from the library directly to the caller's callback.
 */
#include "client/platform/sdk/facebook_sdk_service.h"

#include "framework/base/log.h"
#include "runtime/reflect/reflect.h"

namespace Engine {

using namespace Runtime;

namespace {

ISocialSdk& Sdk() { return *VendorSdks::Current().social; }

void InitCallback() {
  // The library calls back after a failure as well, so its state has to be asked before the
  // activation is reported.
  if (Sdk().IsInitialized()) {
    Sdk().ReportActivation();
  } else {
    Framework::Log::Error("[Facebook] Failed to Initialize the Facebook SDK");
  }
}

}  // namespace

Task<> FacebookSDKService::InitAsync() {
  if (s_Initialized) co_return;
  Sdk().SilenceLog();
  if (Sdk().IsInitialized()) {
    Sdk().ReportActivation();
  } else {
    Sdk().Initialize(InitCallback);
  }
  // Says that the start was requested, not that it has finished. A throw above skips this line,
  // and a later call tries again.
  s_Initialized = true;
}

bool FacebookSDKService::IsLoggedIn() const { return Sdk().IsSignedIn(); }

void FacebookSDKService::FacebookLogin(ISocialSdk::ResultCallback loginCallback) const {
  Sdk().SignIn({"public_profile", "email"}, std::move(loginCallback));
}

void FacebookSDKService::ExpressFacebookLogin(ISocialSdk::ResultCallback loginCallback) const {
  Sdk().ResumeSignIn(std::move(loginCallback));
}

void FacebookSDKService::ShareToFacebook(const std::string& contentURL, const std::string& contentTitle,
                                         const std::string& contentDescription, const std::string& photoURL,
                                         ISocialSdk::ResultCallback callback) const {
  Sdk().Share({contentURL, contentTitle, contentDescription, photoURL}, std::move(callback));
}

void FacebookSDKService::LogEvent(const std::string& logEvent, std::optional<float> valueToSum,
                                  const ValueMap& parameters) const {
  Sdk().ReportEvent(logEvent, valueToSum, parameters);
}

REFLECT(FacebookSDKService, type) {
  type.Property("IsLoggedIn", &FacebookSDKService::IsLoggedIn);
  type.Method("FacebookLogin", &FacebookSDKService::FacebookLogin);
  type.Method("ExpressFacebookLogin", &FacebookSDKService::ExpressFacebookLogin);
  type.Method("ShareToFacebook", &FacebookSDKService::ShareToFacebook);
  type.Method("LogEvent", &FacebookSDKService::LogEvent, Defaults(nullptr, ValueMap()));
}

}  // namespace Engine
