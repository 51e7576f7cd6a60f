#pragma once

#include "client/platform/platform_base.h"
#include "runtime/os/java.h"

namespace Engine {

// The back-end that calls the host layer's Java singleton. Its late answers come to NativeComponent.
class PlatformAndroid final : public PlatformBase {
 public:
  static constexpr char HostClassName[] = "com.corvanmills.zuvihaven.GameManager";

  // Starts Java. When that or the host class cannot be had, it logs why and goes on without a host.
  PlatformAndroid();

  // Neither throws: without a host they answer the Result's default, and after a failure, which is logged, too.
  template <class Result = void>
  Result Call(const std::string& methodName, const Runtime::Java::Arguments& arguments = {}) const {
    return Guard<Result>(methodName, [&] { return m_JavaObject.Call<Result>(methodName, arguments); });
  }
  template <class Result = void>
  Result CallStatic(const std::string& methodName, const Runtime::Java::Arguments& arguments = {}) const {
    return Guard<Result>(methodName, [&] { return m_JavaObject.CallStatic<Result>(methodName, arguments); });
  }

  std::string Name() override { return "Android"; }
  void Init(const std::string& paramData) override { Call("initSdk", {paramData}); }

  void Login(const std::string& paramData) override { Call("login", {paramData}); }
  bool IsLoggedIn() override { return Call<bool>("isLoggedIn"); }
  void Logout(const std::string& paramData) override { Call("logout", {paramData}); }
  std::string GetUserInfo() override { NotSupported("GetUserInfo"); }
  std::shared_ptr<PlatformUserInfo> GetPlatformUserInfo() override { NotSupported("GetPlatformUserInfo"); }
  std::string GetPlatformChannelInfo() override { NotSupported("GetPlatformChannelInfo"); }

  void ChangeLanguage(const std::string& paramData) override { Call("onLanguageChanged", {paramData}); }
  void LocalizeString(const std::string& key, const std::string& value) override { Call("localize", {key, value}); }

  std::string GetDeviceUuid() override;
  void RequestPushAuthorization() override;
  // It never repeats.
  void NotificationMessage(const std::string& message, int delaySeconds, bool isRepeatDay) override;

  SystemInfos GetSystemInfos() override;
  // The host's "key=value&key=value", each value percent-encoded. A pair without exactly one "=" is left out.
  static SystemInfos ParseSystemInfos(std::string_view text);
  std::string GetPlatformLocal() override { return GetSystemInfo("lang"); }
  std::string GetPlatformOSVersion() override { return GetSystemInfo("os_version"); }
  std::string GetPlatformSystem() override { return "android"; }
  std::string GetPlatformManufacturer() override { return GetSystemInfo("MANUFACTURER"); }
  std::string GetPlatformPhonebrand() override { return GetSystemInfo("BRAND"); }
  std::string GetSdkVersion() override { return CallStatic<Runtime::Java::Text>("getSdkVersion").value_or(""); }

  int GetNotchHeight() override { return Call<int32_t>("getNotchHeight"); }
  int GetBottomHeight() override { return Call<int32_t>("getBottomHeight"); }
  int GetKeyboardHeight() override { return CallStatic<int32_t>("getKeyboardHeight"); }

  void Copy(const std::string& value) override { Call("copyToClipboard", {value}); }
  std::optional<std::string> Paste() override { return Call<Runtime::Java::Text>("getClipboardText"); }

  void TrackEvent(const std::string& eventType, const std::string& eventName,
                  const std::string& eventInfoJson) override {
    Call("onTrackEvent", {eventType, eventName, eventInfoJson});
  }

 private:
  template <class Result>
  Result Guard(const std::string& methodName, auto call) const {
    try {
      if (m_JavaObject) return call();
    } catch (const std::exception& error) {
      LogFailure(methodName, error);
    }
    return Result();
  }
  static void LogFailure(const std::string& methodName, const std::exception& error);
  [[noreturn]] static void NotSupported(std::string_view operation);

  Runtime::Java::Reference m_JavaObject;
};

}  // namespace Engine
