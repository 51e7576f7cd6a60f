/*
 * Starts the attribution library at most once in a process and passes its in-app responses on to
 * one event that all instances share. InitAsync subscribes the relay before it starts the library,
 * so a response that comes during the start is heard too. OnDestroy takes the relay away but
 * leaves the started flag set, so a later instance only subscribes. The remaining calls go
 * straight to the library.
 */
#include "client/platform/sdk/apps_flyer_sdk_service.h"

#include "client/platform/sdk/vendor_sdks.h"
#include "framework/base/log.h"
#include "runtime/core/scoped.h"
#include "runtime/os/app_settings.h"
#include "runtime/reflect/reflect.h"

namespace Engine {

using namespace Runtime;
namespace Log = Framework::Log;

namespace {

IAttributionSdk& Sdk() { return *VendorSdks::Current().attribution; }

void RelayResponse(const std::string& response) {
  Log::Info("[AppsFlyer] InAppResponse: {}", response);
  AppsFlyerSDKService::OnInAppResponse().Raise(response);
}

}  // namespace

Event<const std::string&>& AppsFlyerSDKService::OnInAppResponse() {
  return Immortal<Event<const std::string&>, AppsFlyerSDKService>();
}

Task<> AppsFlyerSDKService::InitAsync() {
  const std::string developerKey = AppSettings::Text("attribution.devKey");
  // Without a key nothing is subscribed or started, yet the task completes, so the services after
  // this one still get their turn.
  if (developerKey.empty()) {
    Log::Error("[AppsFlyer] devKey is empty, skipping initialization");
    return Task<>::Completed();
  }
  // A second call on the same instance finds the handler set. Subscribing twice would raise each
  // response twice.
  if (!m_ResponseHandler) {
    m_ResponseHandler = RelayResponse;
    Sdk().OnInAppResponse.Add(m_ResponseHandler);
  }
  if (!s_Initialized) StartSdk(developerKey);
  return Task<>::Completed();
}

void AppsFlyerSDKService::StartSdk(const std::string& developerKey) {
  try {
    Sdk().Initialize(developerKey, AppSettings::Text("attribution.appId"));
    Sdk().Start();
    // Set only after both calls have returned: a throw leaves it false, and the next InitAsync
    // tries again.
    s_Initialized = true;
  } catch (const std::exception& error) {
    Log::Error("[AppsFlyer] Initialize Failed: {}", error.what());
  }
}

// The exchange leaves the member empty, so a later InitAsync would subscribe anew.
void AppsFlyerSDKService::OnDestroy() { Sdk().OnInAppResponse.Remove(std::exchange(m_ResponseHandler, {})); }

void AppsFlyerSDKService::SetUserId(const std::string& userId) const { Sdk().SetCustomerId(userId); }

void AppsFlyerSDKService::SendEvent(const std::string& eventName,
                                    const std::map<std::string, std::string>& eventValues) const {
  Sdk().SendEvent(eventName, eventValues);
}

std::string AppsFlyerSDKService::GetAppsFlyerId() const { return Sdk().DeviceId(); }

REFLECT(AppsFlyerSDKService, type) {
  type.StaticField("OnInAppResponse", &AppsFlyerSDKService::OnInAppResponse());
  type.Method("SetUserId", &AppsFlyerSDKService::SetUserId);
  type.Method("SendEvent", &AppsFlyerSDKService::SendEvent, Defaults(IAttributionSdk::EventValues()));
  type.Method("GetAppsFlyerId", &AppsFlyerSDKService::GetAppsFlyerId);
}

}  // namespace Engine
