#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "client/platform/platform_records.h"

namespace Engine {

// What the client needs of the operating system and the host layer. PlatformComponent owns the one back-end. A back-end
// overrides what its platform has: the rest does nothing, and answers nothing. Sizes are in pixels.
class PlatformBase {
 public:
  using SystemInfos = std::map<std::string, std::string>;

  // The back-end that the setting "platform" names.
  static std::shared_ptr<PlatformBase> Create();
  virtual ~PlatformBase() = default;

  virtual std::string Name() = 0;
  virtual void Init(const std::string& /*paramData*/) {}

  virtual void Login(const std::string& /*paramData*/) {}
  virtual bool IsLoggedIn() { return false; }
  virtual void Logout(const std::string& /*paramData*/) {}
  virtual std::string GetUserInfo() { return {}; }
  virtual std::shared_ptr<PlatformUserInfo> GetPlatformUserInfo() { return MyPlatformUserInfo; }
  // A ChannelInfo as JSON.
  virtual std::string GetPlatformChannelInfo() { return {}; }

  virtual void ChangeLanguage(const std::string& /*paramData*/) {}
  virtual void LocalizeString(const std::string& /*key*/, const std::string& /*value*/) {}

  virtual std::string GetDeviceUuid() = 0;
  virtual std::string GetPersistedDeviceUuid() { return {}; }
  virtual void PersistDeviceUuid(const std::string& /*uuid*/) {}

  virtual void RequestPushAuthorization() {}
  virtual void NotificationMessage(const std::string& /*message*/, int /*delaySeconds*/, bool /*isRepeatDay*/) {}
  virtual void CleanNotification() {}

  virtual SystemInfos GetSystemInfos() { return {}; }
  // One of those, or empty. They are asked for until there are some.
  std::string GetSystemInfo(const std::string& key);
  virtual std::string GetPlatformLocal() = 0;
  virtual std::string GetPlatformOSVersion() = 0;
  virtual std::string GetPlatformSystem() = 0;
  virtual std::string GetPlatformManufacturer() = 0;
  virtual std::string GetPlatformPhonebrand() = 0;
  virtual std::string GetSdkVersion() { return {}; }

  // As "1080_2400".
  virtual std::string GetScreen();
  virtual int GetNotchHeight();
  virtual int GetBottomHeight() { return 0; }
  virtual int GetKeyboardHeight() { return 0; }

  virtual void Copy(const std::string& /*value*/) {}
  virtual std::optional<std::string> Paste() { return ""; }

  virtual void RequestTrackingAuthorization() {}
  virtual int GetTrackingAuthorizationStatus() { return 0; }
  virtual void TrackEvent(const std::string& /*eventType*/, const std::string& /*eventName*/,
                          const std::string& /*eventInfoJson*/) {}

  SystemInfos SystemParams;
  std::shared_ptr<PlatformUserInfo> MyPlatformUserInfo;
};

}  // namespace Engine
