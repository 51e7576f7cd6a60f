#include "client/platform/platform_android.h"

#include "framework/base/log.h"
#include "runtime/core/error.h"
#include "runtime/core/text.h"
#include "runtime/net/url.h"
#include "runtime/os/app_settings.h"
#include "runtime/os/device.h"

namespace Engine {

using namespace Runtime;
namespace Log = Framework::Log;

PlatformAndroid::PlatformAndroid() {
  try {
    Java::Start();
    m_JavaObject = Java::Reference::OfClass(HostClassName).CallStatic<Java::Reference>("getInstance");
  } catch (const Error& error) {
    LogFailure("getInstance", error);
  }
}

std::string PlatformAndroid::GetDeviceUuid() {
  std::string id = Call<Java::Text>("getDeviceUuid").value_or("");
  if (id.empty()) id = Device::Machine().uniqueId;
  if (id.empty()) Log::Warning("Failed to get android device id");
  return id;
}

void PlatformAndroid::RequestPushAuthorization() {
  Log::Info("[Push] PlatformAndroid RequestPushAuthorization");
  Call("requestPushAuthorization", {"{}"});
}

void PlatformAndroid::NotificationMessage(const std::string& message, int delaySeconds, bool) {
  const std::string application = AppSettings::Text("identifier", "com.corvanmills.zuvihaven");
  CallStatic("NotificationMessage", {0, message, delaySeconds, 0, application, false});
}

PlatformBase::SystemInfos PlatformAndroid::GetSystemInfos() {
  return ParseSystemInfos(CallStatic<Java::Text>("getSystemInfo").value_or(""));
}

PlatformBase::SystemInfos PlatformAndroid::ParseSystemInfos(std::string_view text) {
  SystemInfos infos;
  for (const std::string& pair : Split(text, '&')) {
    const auto parts = Split(pair, '=');
    if (parts.size() == 2) infos[parts[0]] = PercentDecode(parts[1]);
  }
  return infos;
}

void PlatformAndroid::LogFailure(const std::string& methodName, const std::exception& error) {
  const auto* thrown = dynamic_cast<const Java::Exception*>(&error);
  Log::Error("PlatformAndroid Call {} Fail for {}", methodName, thrown ? thrown->Message() : error.what());
}

void PlatformAndroid::NotSupported(std::string_view operation) {
  throw Error("{} is not supported on Android.", operation);
}

}  // namespace Engine
