/*
 * Brings up the analytics library and reports events, user ids and crash log lines to it.
 * Initialize checks the dependencies, finds or makes the app, turns collection on and last of all
 * sets the flag that LogEvent and SetUserId ask for. Event parameters pass through ToParameter,
 * which fits each value to one of the types that the library takes. Exceptions in these steps are
 * caught and logged, so analytics does not interrupt its callers.
 */
#include "client/platform/sdk/firebase_sdk_service.h"

#include "client/platform/sdk/vendor_sdks.h"
#include "framework/base/log.h"
#include "runtime/reflect/reflect.h"

namespace Engine {

using namespace Runtime;
namespace Log = Framework::Log;

namespace {

IAnalyticsSdk& Sdk() { return *VendorSdks::Current().analytics; }

// Looks for an app first and creates one only if there is none. When creating fails and a second
// look finds nothing either, the first exception goes on to Initialize, which logs it.
std::string FindOrCreateApp() {
  if (const auto app = Sdk().FindDefaultApp()) return *app;
  try {
    return Sdk().CreateApp();
  } catch (const std::exception& error) {
    // The library may have made it on its own in the meantime.
    Log::Warning("[Firebase] Create failed, trying DefaultInstance: {}", error.what());
    if (const auto app = Sdk().FindDefaultApp()) return *app;
    throw;
  }
}

// The order of the tests decides the type: true becomes the integer 1, an int32 7 becomes an int64
// 7, 2.5 stays a double, and what is none of these goes as its text.
IAnalyticsSdk::Parameter ToParameter(const std::string& key, const Value& value) {
  if (const bool* flag = value.If<bool>()) return {key, int64_t{*flag}};
  // Asked before AsNumber, since a double cannot hold every integer beyond 2^53 exactly.
  if (value.If<int32_t>() || value.If<int64_t>()) return {key, *value.AsInteger()};
  if (const auto real = value.AsNumber()) return {key, *real};
  return {key, value.ToString()};
}

}  // namespace

Task<> FirebaseSDKService::Initialize() {
  if (s_Initialized) co_return;
  try {
    const std::string status = co_await Sdk().CheckDependencies();
    // The flag stays false here, so a later InitAsync checks the dependencies again.
    if (status != IAnalyticsSdk::Available) {
      Log::Warning("[Firebase] Lack Dependency: {}", status);
      co_return;
    }
    const std::string app = FindOrCreateApp();
    Sdk().EnableCollection();
    Sdk().TreatUncaughtErrorsAsFatal(false);
    // Set last, so that events are still dropped when any step above has thrown.
    s_Initialized = true;
    Log::Info("[Firebase] Initialized, App: {}", app);
  } catch (const std::exception& error) {
    Log::Error("[Firebase] Initilize Failed: {}", error.what());
  }
}

void FirebaseSDKService::LogEvent(const std::string& name, const ValueMap& parameters) const {
  if (!s_Initialized) return Log::Warning("[Firebase] Not initialized, ignore event: {}", name);
  if (name.empty()) return Log::Warning("[Firebase] Empty event name, skip report");
  std::vector<IAnalyticsSdk::Parameter> converted;
  for (const auto& [key, value] : parameters) converted.push_back(ToParameter(key, value));
  try {
    Sdk().ReportEvent(name, converted);
  } catch (const std::exception& error) {
    Log::Warning("[Firebase] Report event error: {}, {}", name, error.what());
  }
}

void FirebaseSDKService::LogEvent(const std::string& name, const std::string& key, const Value& value) const {
  // Goes through the other overload, so its checks for the flag and the name hold here too.
  LogEvent(name, key.empty() ? ValueMap() : ValueMap{{key, value}});
}

void FirebaseSDKService::LogError(const std::string& message) const {
  if (!message.empty()) Sdk().AppendToCrashLog(message);
}

void FirebaseSDKService::SetUserId(const std::string& userId) const {
  if (!s_Initialized) return Log::Warning("[Firebase] Not initialized, ignore SetUserId");
  try {
    Sdk().SetUserId(userId);
  } catch (const std::exception& error) {
    Log::Warning("[Firebase] SetUserId error: {}", error.what());
  }
}

REFLECT(FirebaseSDKService, type) {
  using Self = FirebaseSDKService;
  using Text = const std::string&;
  // Both overloads share a name, so the signature has to be spelled out to choose one.
  type.Method("LogEvent", Overloaded<Text, const ValueMap&>(&Self::LogEvent), Defaults(ValueMap()));
  type.Method("LogEvent", Overloaded<Text, Text, const Value&>(&Self::LogEvent));
  type.Method("LogError", &Self::LogError);
  type.Method("SetUserId", &Self::SetUserId);
}

}  // namespace Engine
